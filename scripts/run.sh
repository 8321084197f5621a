#!/usr/bin/env bash
# Builds Delacer and starts it, passing the arguments on: an HTML file to convert at start
# and, optionally, a file that receives every finished conversion. Without arguments it
# converts the sample page in examples/, so a first start shows what the program does.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-packages.sh"
bash "$top/scripts/build.sh" "$top/build"
if [ "$#" -eq 0 ]; then
    set -- "$top/examples/sample.htm"
fi
exec "$top/build/delacer" "$@"
