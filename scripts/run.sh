#!/usr/bin/env bash
# Installs what is missing, builds the suite, builds the demo program with sdcc and starts the
# debugger Debrix51 on its simulated 8051 with the demo loaded. Arguments go to Debrix51 in place
# of the demo (a program file or a command file). Without a display the demo session is played
# headless by dbrplay instead.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
bin="$root/build/default/bin"

# The demo: a C program built with sdcc, its debug file turned into a command file by CDB2DBR
# (records.dbr loads the symbols, the line information and the image).
demo="$root/build/demo"
mkdir -p "$demo"
cp front51/tests/data/records.c front51/tests/data/console.h scripts/demo/demo.dbr "$demo/"
cd "$demo"
sdcc -mmcs51 --debug records.c
"$bin/CDB2DBR" records.cdb

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display; playing the demo session headless" >&2
    exec "$bin/dbrplay" --front 8051 demo.dbr
fi
if [ $# -gt 0 ]; then
    exec "$bin/Debrix51" "$@"
fi
exec "$bin/Debrix51" records.dbr
