#!/usr/bin/env bash
# Starts each program of the suite under a virtual X server, lets it tour its own windows and
# dialogs, and collects one PNG per window in build/screenshots/ with index.txt naming what each
# shows. Every piece in scripts/screenshots.d/ covers one program: a new program adds a piece.
#
#   scripts/screenshots.sh [--check] [--bin <program folder>] [--out <folder>]
#
# --check also verifies that every picture of the index was written and is not blank (one colour).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/default/bin"
out="$root/build/screenshots"
check=0
while [ $# -gt 0 ]; do
    case "$1" in
    --check) check=1 ;;
    --bin) bin="$2"; shift ;;
    --out) out="$2"; shift ;;
    *) echo "usage: $0 [--check] [--bin <program folder>] [--out <folder>]" >&2; exit 2 ;;
    esac
    shift
done

if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing: run scripts/install-deps.sh" >&2
    exit 1
fi

rm -rf "$out"
mkdir -p "$out"

# run_tour <program> [arguments...]: runs a program of $bin on a fresh virtual screen with the
# tour variable set; the program writes its pictures and index lines, then quits.
# Each run has a runtime folder of its own: a program started by another tour, test or user at the
# same time is then no first instance that this one hands its start over to.
run_tour() {
    local program="$1"
    shift
    local runtime
    runtime="$(mktemp -d)"
    chmod 700 "$runtime"
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        env QT_QPA_PLATFORM=xcb DEBRIX_SCREENSHOTS="$SCREENSHOT_OUT" XDG_RUNTIME_DIR="$runtime" \
        LSAN_OPTIONS="suppressions=$SCREENSHOT_LSAN${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
        timeout 120 "$SCREENSHOT_BIN/$program" "$@"
    local status=$?
    rm -rf "$runtime"
    return $status
}
export -f run_tour
# Under the address sanitizer: leaks of the desktop's system libraries are not reported.
export SCREENSHOT_BIN="$bin" SCREENSHOT_OUT="$out" SCREENSHOT_LSAN="$root/scripts/lsan-desktop.supp"

status=0
for piece in "$root"/scripts/screenshots.d/*.sh; do
    echo "== $(basename "$piece")"
    if ! bash "$piece"; then
        echo "screenshots: $(basename "$piece") failed" >&2
        status=1
    fi
done

if [ ! -s "$out/index.txt" ]; then
    echo "screenshots: no picture was written" >&2
    exit 1
fi
echo "pictures in $out:"
cat "$out/index.txt"

if [ "$check" = 1 ]; then
    "$bin/screenshot_check" "$out" || status=1
fi
exit $status
