#!/usr/bin/env bash
# The checks that follow the unit tests: the scene checker over every scene and prefab, then
# every libFuzzer target for a short, fixed time, each held to the coverage floor in
# fuzz/coverage-floors.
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
        floor=$(awk -v n="$name" '$1 == n { print $2 }' fuzz/coverage-floors)
        if [ -z "$floor" ]; then
            echo "fuzz: $name has no coverage floor in fuzz/coverage-floors"
            exit 1
        fi
        corpus=build/fuzz/corpus/$name
        mkdir -p "$corpus"
        seeds=()
        [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
        echo "fuzz: $name for ${seconds}s"
        log=build/fuzz/$name.log
        "$fuzzer" -max_total_time="$seconds" -print_final_stats=0 "$corpus" "${seeds[@]}" \
            >"$log" 2>&1 || { tail -50 "$log"; exit 1; }
        # The coverage the run reached; a fuzzer that cannot see into the code it drives stays
        # far below its floor.
        cov=$(grep -o 'cov: [0-9]*' "$log" | awk '{ print $2 }' | sort -n | tail -1)
        echo "fuzz: $name reached ${cov:-0} coverage points (floor $floor)"
        if [ "${cov:-0}" -lt "$floor" ]; then
            echo "fuzz: $name is below its coverage floor: its code is not instrumented, or it" \
                "no longer reaches what it used to"
            exit 1
        fi
    done
else
    echo "fuzz: clang++ not found, skipped"
fi
