#!/usr/bin/env bash
# Builds the chain fuzzer (clang, AddressSanitizer and UndefinedBehaviorSanitizer, and with
# DELACER_BUILD_FUZZ coverage instrumentation on every target) in build-fuzz/ and runs it
# on the seed corpus.
#
#   bash fuzz/run-fuzz.sh [SECONDS]      default 60
#
# Exits non-zero when the fuzzer finds anything; the input that did it is kept in
# build-fuzz/findings/ (reproduce with: build-fuzz/fuzz/delacer_chain_fuzzer FILE).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$top/build-fuzz
findings=$build/findings

bash "$top/scripts/install-packages.sh"
cmake -S "$top" -B "$build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDELACER_SANITIZE=ON -DDELACER_BUILD_FUZZ=ON \
  -DDELACER_BUILD_TESTS=OFF -DDELACER_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target delacer_chain_fuzzer

# The run grows its own copy of the corpus; the seeds in the repository stay as they are.
# The fuzzer's private directory lands under TMPDIR, removed with the copy.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/tmp" "$findings"
cp "$top"/fuzz/corpus/* "$top"/examples/*.htm "$work/corpus/"

TMPDIR="$work/tmp" \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/delacer_chain_fuzzer" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$findings/" "$work/corpus"
