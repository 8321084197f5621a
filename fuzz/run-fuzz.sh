#!/usr/bin/env bash
# Builds a fuzzer (clang, AddressSanitizer and UndefinedBehaviorSanitizer, and with
# DELACER_BUILD_FUZZ coverage instrumentation on every target) in build-fuzz/ and runs it
# on its seed corpus.
#
#   bash fuzz/run-fuzz.sh [SECONDS] [TARGET]      default 60 and chain
#
# TARGET chain: the conversion chain on pages (seeds fuzz/corpus/ and examples/);
# TARGET profile: the profile reader on profile files (seeds fuzz/profile_corpus/).
#
# Exits non-zero when the fuzzer finds anything; the input that did it is kept in
# build-fuzz/findings/ (reproduce with: build-fuzz/fuzz/delacer_TARGET_fuzzer FILE).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
target=${2:-chain}
build=$top/build-fuzz
findings=$build/findings

case "$target" in
  chain) seeds=("$top"/fuzz/corpus/* "$top"/examples/*.htm) ;;
  profile) seeds=("$top"/fuzz/profile_corpus/*) ;;
  *) echo "run-fuzz.sh: unknown target $target (chain or profile)" >&2; exit 2 ;;
esac
fuzzer=delacer_${target}_fuzzer

bash "$top/scripts/install-packages.sh"
cmake -S "$top" -B "$build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDELACER_SANITIZE=ON -DDELACER_BUILD_FUZZ=ON \
  -DDELACER_BUILD_TESTS=OFF -DDELACER_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "$fuzzer"

# The run grows its own copy of the corpus; the seeds in the repository stay as they are.
# The fuzzer's private directory lands under TMPDIR, removed with the copy.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/tmp" "$findings"
cp "${seeds[@]}" "$work/corpus/"

TMPDIR="$work/tmp" \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/$fuzzer" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$findings/" "$work/corpus"
