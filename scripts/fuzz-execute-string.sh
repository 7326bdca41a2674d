#!/usr/bin/env bash
# Fuzzes the readers of quoted names and execute strings (the single-instance hand-off) for a while:
#   scripts/fuzz-execute-string.sh [seconds]   (default 120)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
out=build/fuzz
mkdir -p "$out/corpus"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
    debugger/app/frame/fuzz/ExecuteStringFuzz.cpp debugger/app/frame/DStartupCommandLine.cpp grlib/GrExecuteString.cpp grlib/GrParser.cpp \
    -o "$out/execute_string_fuzz"
printf '[open("/u/a""b.hex")][go]' > "$out/corpus/seed"
"$out/execute_string_fuzz" -max_total_time="$seconds" -max_len=4096 "$out/corpus"
