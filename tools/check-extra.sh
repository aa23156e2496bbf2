#!/usr/bin/env bash
# The checks that follow the unit tests: the scene checker over every scene and prefab, then
# every libFuzzer target for a short, fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "scene check: every scene and prefab"
build/debug/src/app/hoophop --check-scenes

seconds=${HOOP_FUZZ_SECONDS:-20}
if command -v clang++ >/dev/null 2>&1; then
    cmake --preset fuzz >/dev/null
    # Only the fuzz targets and what they link: the rest of the tree is built by the test run.
    mapfile -t targets < <(sed -n 's/.*hoop_add_fuzzer(\([A-Za-z0-9_]*\).*/\1/p' fuzz/*/CMakeLists.txt)
    cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"
    shopt -s nullglob
    for fuzzer in build/fuzz/fuzzers/*; do
        name=$(basename "$fuzzer")
        corpus=build/fuzz/corpus/$name
        mkdir -p "$corpus"
        seeds=()
        [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
        echo "fuzz: $name for ${seconds}s"
        "$fuzzer" -max_total_time="$seconds" -print_final_stats=0 "$corpus" "${seeds[@]}" \
            >"build/fuzz/$name.log" 2>&1 || { tail -50 "build/fuzz/$name.log"; exit 1; }
    done
else
    echo "fuzz: clang++ not found, skipped"
fi
