#!/usr/bin/env bash
# Builds the libFuzzer harnesses (preset "fuzz": clang with the address and undefined-behaviour
# sanitizers) and runs each for SECONDS seconds (default 120), seeded with the files that ship.
# A failing input is kept as build/fuzz/findings/<harness>/crash-*; the corpora grow in
# build/fuzz/corpus/<harness>. Usage: scripts/fuzz.sh [SECONDS] [HARNESS...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-120}"
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    harnesses=(IniTextFuzz LexerFileFuzz ProjectFileFuzz ToolLineFuzz)
fi
for harness in "${harnesses[@]}"; do
    corpus="build/fuzz/corpus/$harness"
    findings="build/fuzz/findings/$harness"
    mkdir -p "$corpus" "$findings"
    # Seeds: the shipped lexers and tool file serve every reader of ini files.
    cp -n workbench/ini/*.ini workbench/ini/*.tdf "$corpus"/ 2>/dev/null || true
    echo "== $harness for ${seconds}s"
    "build/fuzz/bin/$harness" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus"
done
