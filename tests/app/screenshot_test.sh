#!/usr/bin/env bash
# Run by tests/support/x_session.sh under a window manager: starts the program, waits for its
# window, checks that the window manager decorated it (the frame around the client is larger
# than the client), saves a picture of the screen as PICTURE and checks that it is not blank;
# then leaves the program with Alt+X and checks that it ended with status 0.
#   screenshot_test.sh DELACER GRAB_SCREEN PICTURE
set -euo pipefail

delacer=$1 grab=$2 picture=$3
# The program must talk to this X server, whatever the test run's platform is.
unset QT_QPA_PLATFORM
# Alt+X ends the program through exit, which destroys no window: what Qt's font cache holds
# then is not a leak of the program, but LeakSanitizer would fail the exit status.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
program=
trap 'kill "$program" 2>/dev/null || true; rm -rf "$work"' EXIT

touch "$work/__tmp2__"
(cd "$work" && exec "$delacer") & program=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name "Delacer version 1.20" | head -n 1)
[[ -n "$window" ]] || { echo "the program's window did not appear"; exit 1; }
name=$(xdotool getwindowname "$window")
[[ "$name" == " Delacer version 1.20 - turns saved web pages into plain text" ]] ||
  { echo "unexpected title \"$name\""; exit 1; }
echo "window $window: \"$name\""

# The window manager puts each client into a frame window of its own, with the title bar.
height_of() { xwininfo -id "$1" | awk '/^ *Height:/ { print $2 }'; }
tree=$(xwininfo -id "$window" -tree)
root=$(awk '/Root window id:/ { print $4 }' <<<"$tree")
frame=$(awk '/Parent window id:/ { print $4 }' <<<"$tree")
[[ -n "$frame" && "$frame" != "$root" ]] || { echo "the window manager did not frame the window"; exit 1; }
(( $(height_of "$frame") > $(height_of "$window") )) ||
  { echo "the frame $frame has no title bar: $(height_of "$frame") px high, client $(height_of "$window") px"; exit 1; }
echo "decorated: frame $frame is $(height_of "$frame") px high, the client $(height_of "$window") px"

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
