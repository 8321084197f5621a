#!/usr/bin/env bash
# Runs the built program as a user would: on the X server of tests/support/x_session.sh it
# converts a page named on the command line into an output file, then Alt+X ends it. Checks
# the output file's bytes, the exit status and that the temporary file "__tmp2__" is gone.
#
# Usage: convert_and_exit.sh PATH-TO-DELACER
set -uo pipefail

program=$1
work=$(mktemp -d)
delacer_pid=
cleanup() {
    [ -n "$delacer_pid" ] && kill "$delacer_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
    local limit=$1
    shift
    local tenths=$((limit * 10))
    while ! "$@" >/dev/null 2>&1; do
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || return 1
        sleep 0.1
    done
}

# A heading, a paragraph with named, decimal and hexadecimal references, and a list.
printf '%s\n' \
    '<HTML><BODY>' \
    '<H1>Delacer</H1>' \
    '<P>Fish &amp; chips, caf&eacute;, &#65;&#x42;C</P>' \
    '<UL><LI>one<LI>two</UL>' \
    '</BODY></HTML>' >"$work/page.htm"
# The text with CR LF line ends, at most one empty line in a row, one more line end at the
# end, and the end-of-file byte 0x1A of an exported text file. &eacute; is byte 130.
printf 'Delacer\r\n\r\nFish & chips, caf\202, ABC\r\n\r\none\r\ntwo\r\n\r\n\r\n\032' \
    >"$work/expected.txt"

# Alt+X ends the program through exit, which destroys no window: what Qt's caches hold then
# is not a leak of the program, but LeakSanitizer would fail the exit status.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# No settings profile: the program runs with its built-in defaults.
cd "$work"
env -u DELACER QT_QPA_PLATFORM=xcb "$program" page.htm out.txt >"$work/delacer.log" 2>&1 &
delacer_pid=$!

wait_for 60 test -s out.txt || fail "no output file appeared: $(cat "$work/delacer.log")"
cmp expected.txt out.txt || fail "output differs: $(od -c out.txt | head -20)"

wait_for 30 xdotool search --onlyvisible --pid "$delacer_pid" || \
    fail "the program's window was not found"
window=$(xdotool search --onlyvisible --pid "$delacer_pid" | head -1)
xdotool windowfocus --sync "$window" || fail "could not focus the window"
xdotool key --clearmodifiers alt+x

# A watchdog ends a program that ignores the key, so the wait below always returns.
(sleep 30 && kill "$delacer_pid") >/dev/null 2>&1 &
watchdog=$!
wait "$delacer_pid"
status=$?
delacer_pid=
kill "$watchdog" 2>/dev/null
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/delacer.log")"
[ ! -e __tmp2__ ] || fail "__tmp2__ is still there"
echo "PASS"
