#!/usr/bin/env bash
# Builds Delacer and starts it, passing the arguments on: an HTML file to convert at start
# and, optionally, a file that receives every finished conversion.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-packages.sh"
bash "$top/scripts/build.sh" "$top/build"
exec "$top/build/delacer" "$@"
