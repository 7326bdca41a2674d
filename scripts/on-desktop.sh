#!/usr/bin/env bash
# Runs a command on a desktop of its own: a virtual X screen with a window manager, so that windows
# get frames, focus moves between programs on a click and a window can lose the focus to another
# program's window, none of which the offscreen platform does.
#
#   scripts/on-desktop.sh <command> [arguments...]
#
# Exits 77 (a skipped test for CTest) when Xvfb, openbox or xdotool is missing; else the command's
# exit status. The screen, the window manager and the runtime folder go when the command ends.
set -uo pipefail

for tool in Xvfb openbox xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "on-desktop.sh: $tool is not installed (scripts/install-deps.sh installs it); skipped" >&2
        exit 77
    fi
done

work="$(mktemp -d)"
chmod 700 "$work"
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Hang guards only: on a loaded machine the screen and the window manager may take a while.
wait_for() {  # wait_for <seconds> <test command...>
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

# The server picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
if ! wait_for 60 test -s "$work/display"; then
    echo "on-desktop.sh: the X server did not start" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

# openbox runs its start-up command once it manages the screen.
openbox --sm-disable --startup "touch $work/wm-ready" >/dev/null 2>&1 &
wm_pid=$!
if ! wait_for 60 test -e "$work/wm-ready"; then
    echo "on-desktop.sh: the window manager did not start" >&2
    exit 1
fi

mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" "$@"
