#!/usr/bin/env bash
# Installs what is missing, builds the suite and starts the debugger on its simulated 8051.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
bin=build/default/bin
if [ -x "$bin/Debrix51" ]; then
    exec "$bin/Debrix51" "$@"
fi

# No windows yet: the debugger runs headless. Build a C program with sdcc, turn its debug file into
# a command file with CDB2DBR, and play a short session on the simulated 8051 with dbrplay.
demo=build/demo
mkdir -p "$demo"
# The program is the one the simulator's tests run against s51.
cp front51/tests/data/records.c front51/tests/data/console.h scripts/demo/demo.dbr "$demo/"
cd "$demo"
sdcc -mmcs51 --debug records.c
"../../$bin/CDB2DBR" records.cdb
exec "../../$bin/dbrplay" --front 8051 demo.dbr
