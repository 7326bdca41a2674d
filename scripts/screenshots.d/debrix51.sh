# Debrix51 on the simulated 8051 with the demo program: its start-up command file loads the sdcc
# program's debug information and image and runs to a breakpoint, so every pane shows real content.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/front51/tests/data/records.c" "$root/front51/tests/data/console.h" "$work/"
mkdir -p "$work/config"
cat > "$work/Debrix51.DBR" <<'DBR'
REM The tour's start-up: the demo program loaded and run to the end of main.
PLAY records.dbr
BREAKPOINT finish
GO
WAITFORSTOP 60
ECHO Stopped at the end of the program:
VALUE PC
DUMP totalSides 1
DUMP shapes 1B
DBR
(cd "$work" && sdcc -mmcs51 --debug records.c >/dev/null && "$SCREENSHOT_BIN/CDB2DBR" records.cdb >/dev/null)
# The profile names the default interface, so the first-start dialogs stay closed.
mkdir -p "$work/config/Debrix"
cat > "$work/config/Debrix/Debrix51.conf" <<'CONF'
[Target]
CommunicationsDLL=
Interface=0
CONF
# A failed step or check ends the program with status 1: the piece fails with it.
status=0
(cd "$work" && XDG_CONFIG_HOME="$work/config" run_tour Debrix51) || status=1
# Once more under a dark palette: every window again, its pictures named Debrix51-dark-*. Both runs
# end with the check that every pane's and dialog's text reads on its background.
(cd "$work" && XDG_CONFIG_HOME="$work/config" DEBRIX_SCREENSHOTS_DARK=1 run_tour Debrix51) || status=1
# A Debrix51 that ended before its tour (a start-up that failed or went to another instance) writes
# no picture and says nothing: that is a failed piece.
index="$SCREENSHOT_OUT/index.txt"
if ! grep '^Debrix51-' "$index" 2>/dev/null | grep -qv '^Debrix51-dark-'; then
    echo "debrix51: the program wrote no picture" >&2
    exit 1
fi
if ! grep -q '^Debrix51-dark-' "$index"; then
    echo "debrix51: the dark run wrote no picture" >&2
    exit 1
fi
exit $status
