#!/usr/bin/env bash
# Runs TEST on an X server of its own (Xvfb) with a window manager (twm) that decorates
# and places windows where they ask. Exit status 77 (skipped) when a tool is missing.
#   decorated_frame_test.sh TEST
set -euo pipefail
if [[ -z "${DECORATED_SESSION:-}" ]]; then
  for tool in xvfb-run twm; do
    command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 77; }
  done
  export DECORATED_SESSION=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
printf 'RandomPlacement\nUsePPosition "on"\n' > "$work/twmrc"
twm -f "$work/twmrc" >/dev/null 2>&1 & wm=$!
trap 'kill "$wm" 2>/dev/null || true; rm -rf "$work"' EXIT
"$1"
