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
echo "The debugger program Debrix51 is not built yet. Built so far in $bin:"
ls -1 "$bin" 2>/dev/null || true
