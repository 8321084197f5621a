#!/usr/bin/env bash
# Runs COMMAND on an X server of its own (Xvfb on a display it picks itself, so parallel
# tests never collide) and, with --wm, under a window manager (twm) that decorates windows
# and places them where they ask. It waits until the window manager really manages windows
# and fails with a clear message when it does not. COMMAND's exit status is the result.
#
#   x_session.sh --check WINDOW_MANAGER_CHECK [--wm] [--screen WxHxD] [--need TOOL]... -- COMMAND...
#
# WINDOW_MANAGER_CHECK is tests/support/window_manager_check: it tells whether the server
# can be reached and whether a window manager manages its windows.
#
# A missing tool is a skip (exit status 77) with its reason, except under CI (the variable
# CI set): there the packages were installed by scripts/install-packages.sh, so a missing
# tool means a broken install step and fails the test.
set -uo pipefail

check=
wm=
screen=1024x768x24
tools=(Xvfb)
while [[ $# -gt 0 ]]; do
    case "$1" in
        --check) check=$2; shift 2 ;;
        --wm) wm=yes; tools+=(twm); shift ;;
        --screen) screen=$2; shift 2 ;;
        --need) tools+=("$2"); shift 2 ;;
        --) shift; break ;;
        *) echo "x_session.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
[[ $# -gt 0 ]] || { echo "x_session.sh: no command given" >&2; exit 2; }
[[ -x "$check" ]] || { echo "x_session.sh: --check names no program" >&2; exit 2; }

for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        if [[ -n "${CI:-}" ]]; then
            echo "FAIL: $tool is not installed (scripts/install-packages.sh should have installed it)"
            exit 1
        fi
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

session=$(mktemp -d)
xvfb=
twm=
cleanup() {
    [[ -n "$twm" ]] && kill "$twm" 2>/dev/null
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$session"
}
trap cleanup EXIT

# Each attempt takes a display number of its own at random, far from the usual ones, so that
# no test reuses the number of a server that another test is just shutting down (its exit
# removes the socket of that number). A server that cannot start or be reached is replaced.
start_server() {
    local number=$(( (RANDOM * 32768 + RANDOM) % 30000 + 1000 ))
    rm -f "$session/display"
    mkfifo "$session/display"
    Xvfb ":$number" -displayfd 3 -nolisten tcp -screen 0 "$screen" 3>"$session/display" \
        >"$session/xvfb.log" 2>&1 &
    xvfb=$!
    local display reached
    if read -r -t 30 display <"$session/display"; then
        DISPLAY=":$display" "$check" 2>/dev/null
        reached=$?
        if [[ $reached -ne 2 ]]; then
            export DISPLAY=":$display"
            return 0
        fi
    fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=
    return 1
}
for _ in $(seq 10); do
    start_server && break
done
if [[ -z "$xvfb" ]]; then
    echo "FAIL: Xvfb did not start: $(cat "$session/xvfb.log")"
    exit 1
fi

if [[ -n "$wm" ]]; then
    # Place new windows at once, where they ask to be, instead of waiting for a click; give
    # dialogs their title bar, as desktops do.
    printf 'RandomPlacement\nUsePPosition "on"\nDecorateTransients\n' >"$session/twmrc"
    twm -f "$session/twmrc" >"$session/twm.log" 2>&1 &
    twm=$!
    for _ in $(seq 100); do
        if ! kill -0 "$twm" 2>/dev/null; then
            echo "FAIL: the window manager twm exited at once: $(cat "$session/twm.log")"
            echo "(twm needs the X core fonts of Debian's xfonts-base under a UTF-8 locale)"
            exit 1
        fi
        "$check" && break
        sleep 0.1
    done
    if ! "$check"; then
        echo "FAIL: twm runs but manages no windows after 10 s: $(cat "$session/twm.log")"
        exit 1
    fi
fi

"$@"
