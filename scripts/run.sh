#!/usr/bin/env bash
# Builds Delacer and starts it. Until the program has its window this runs the engine's
# benchmark, which converts generated pages through the whole chain.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-packages.sh"
bash "$top/scripts/build.sh" "$top/build"
exec "$top/build/bench/delacer_bench" "$@"
