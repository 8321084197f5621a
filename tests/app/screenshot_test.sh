#!/usr/bin/env bash
# Starts the program on an X server of its own (Xvfb, with a window manager so the frame
# has its title bar), waits for its window, saves a picture of the screen as
# PICTURE and checks that it is not blank; then leaves the program with Alt+X and checks
# that it ended with status 0. Exit status 77 (skipped) when Xvfb is missing.
#   screenshot_test.sh DELACER GRAB_SCREEN PICTURE
set -euo pipefail
if [[ -z "${SCREENSHOT_SESSION:-}" ]]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 77; }
  done
  export SCREENSHOT_SESSION=1
  # -n: start looking for a free display away from the other X tests, which start at 99.
  exec xvfb-run -a -n 170 -s "-screen 0 800x600x24" bash "$0" "$@"
fi

delacer=$1 grab=$2 picture=$3
# The program must talk to this X server, whatever the test run's platform is.
unset QT_QPA_PLATFORM
# Alt+X ends the program through exit, which destroys no window: what Qt's font cache holds
# then is not a leak of the program, but LeakSanitizer would fail the exit status.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'kill "$wm" "$program" 2>/dev/null || true; rm -rf "$work"' EXIT

if command -v twm >/dev/null; then
  # Place new windows at once, where they ask to be, instead of waiting for a click.
  printf 'RandomPlacement\nUsePPosition "on"\n' > "$work/twmrc"
  twm -f "$work/twmrc" >/dev/null 2>&1 & wm=$!
else
  wm=
fi
touch "$work/__tmp2__"
(cd "$work" && exec "$delacer") & program=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name "Delacer version 1.20" | head -n 1)
[[ -n "$window" ]] || { echo "the program's window did not appear"; exit 1; }
name=$(xdotool getwindowname "$window")
[[ "$name" == " Delacer version 1.20 - turns saved web pages into plain text" ]] ||
  { echo "unexpected title \"$name\""; exit 1; }
echo "window $window: \"$name\""

# The window is mapped before it is painted: take pictures until one shows its texts
# (anti-aliased text brings many shades; an unpainted screen has a handful of colours).
mkdir -p "$(dirname "$picture")"
for _ in $(seq 50); do
  if "$grab" "$picture" 32 >/dev/null; then break; fi
  sleep 0.2
done
"$grab" "$picture" 32
echo "picture saved in $picture"

# Real key presses (XTEST) to the focused frame; twm gives the focus to the window under
# the pointer.
xdotool mousemove --window "$window" 100 100
xdotool windowfocus --sync "$window"
xdotool key alt+x
status=0
timeout 30 tail --pid="$program" -f /dev/null || { echo "Alt+X did not end the program"; exit 1; }
wait "$program" || status=$?
[[ $status -eq 0 ]] || { echo "the program ended with status $status"; exit 1; }
[[ ! -e "$work/__tmp2__" ]] || { echo "__tmp2__ is still there"; exit 1; }
echo "Alt+X removed __tmp2__ and ended the program with status 0"
