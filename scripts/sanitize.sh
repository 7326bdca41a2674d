#!/usr/bin/env bash
# Builds and runs the whole test suite under the address/undefined sanitizers,
# and the threaded tests (label "threads") under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
for preset in asan tsan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset" --no-tests=ignore
done
