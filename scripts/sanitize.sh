#!/usr/bin/env bash
# Builds the engine (no windows, no benchmarks) and runs its tests under the address/undefined
# sanitizers, then the engine's threaded tests (label "threads", target thread_tests) under
# ThreadSanitizer. Both carry line tables only (-g1): enough for their reports, and quicker to build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
# ThreadSanitizer: only the test programs that run threads are built and run.
cmake --preset tsan
cmake --build --preset tsan --target thread_tests
ctest --preset tsan
