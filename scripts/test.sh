#!/usr/bin/env bash
# Installs what is missing, builds everything with the default preset and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# DEBRIX_BUILD_BENCH=OFF in the environment leaves the benchmarks out (CI measures nothing).
cmake --preset default ${DEBRIX_BUILD_BENCH:+-DDEBRIX_BUILD_BENCH=$DEBRIX_BUILD_BENCH}
cmake --build --preset default
ctest --preset default
