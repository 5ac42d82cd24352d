#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for the given seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scripts/setup.sh --test
CXX=clang++ cmake -S . -B build-fuzz -DLUMASTRAND_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)"

shopt -s nullglob
for target in build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=build-fuzz/corpus/$name
    mkdir -p "$corpus"
    seeds=()
    [ -d "fuzz/seeds/$name" ] && seeds+=("fuzz/seeds/$name")
    # The reader's test files seed it too; fuzz/seeds keeps only inputs they do not cover.
    [ "$name" = fuzz_load_sequence ] && seeds+=(tests/data)
    echo "Fuzzing $name for ${seconds}s"
    # Inputs as long as the longest seed from the start, so lines past the reader's 4095-byte
    # buffer are tried at once rather than after a slow growth from short inputs.
    "$target" -max_total_time="$seconds" -len_control=0 -print_final_stats=1 "$corpus" "${seeds[@]}"
done
