#!/usr/bin/env bash
# Installs what is missing, builds everything with the default preset and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
options=()
# DEBRIX_BUILD_BENCH=OFF in the environment leaves the benchmarks out (CI measures nothing).
if [ -n "${DEBRIX_BUILD_BENCH:-}" ]; then
    options+=("-DDEBRIX_BUILD_BENCH=$DEBRIX_BUILD_BENCH")
fi
# DEBRIX_DEBUG_INFO=OFF builds the same optimised code without debug information, in about a third
# less time (CI debugs nothing it builds); anything else keeps it.
if [ "${DEBRIX_DEBUG_INFO:-ON}" = OFF ]; then
    options+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
else
    options+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g -DNDEBUG")
fi
cmake --preset default "${options[@]}"
cmake --build --preset default
ctest --preset default
