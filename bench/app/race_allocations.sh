#!/usr/bin/env bash
# Heap allocations of the real program over the whole race of every shipped level, won and lost
# by the bot (release build, the allocation counter preloaded). A level's race runs from its
# start to the frame the player crosses the finish (the frame before the bot first reports the
# state Endgame or Fail); the figures are the allocations of frames FIRST to the frame before the
# crossing, and of the crossing frame itself, each the difference of two runs stopped there
# (start-up and exit cancel out; a list that grows only while the program exits can still add
# one: check a count with gdb, breaking on malloc once the first frame is past).
# Usage: bench/app/race_allocations.sh [BUILD_DIR] [SEED] [FIRST]
#   (defaults: build/release, 1, 60: a second into the race)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/release}"
seed="${2:-1}"
first="${3:-60}"
game="$build/src/app/hoophop"
preload="$build/tests/support/libhoop_alloc_count.so"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {  # run LEVEL MODE FRAMES: prints "ALLOCATIONS LAST-STATE"
    local dir
    dir="$(mktemp -d "$work/run.XXXXXX")"
    HOOP_ALLOC_COUNT_FILE="$dir/count" LD_PRELOAD="$preload" "$game" --headless --autoplay "$2" \
        --seed "$seed" --scene "$1" --data-dir "$dir/data" --frames "$3" >"$dir/out" 2>&1 || true
    echo "$(awk '{print $2}' "$dir/count") $(grep -o 'state [A-Za-z]* -> [A-Za-z]*' "$dir/out" |
        tail -1 | awk '{print $4}')"
    rm -rf "$dir"
}

race() {  # race LEVEL MODE
    local lo=$first hi=20000 mid crossing before at start
    while ((hi - lo > 1)); do
        mid=$(((lo + hi) / 2))
        case "$(run "$1" "$2" "$mid" | awk '{print $2}')" in
            Endgame | Fail | Win) hi=$mid ;;
            *) lo=$mid ;;
        esac
    done
    crossing=$((hi - 1))
    start=$(run "$1" "$2" "$first" | awk '{print $1}')
    before=$(run "$1" "$2" $((crossing - 1)) | awk '{print $1}')
    at=$(run "$1" "$2" "$crossing" | awk '{print $1}')
    printf "%-8s %-5s crossing at frame %5d  frames %d-%d: %3d  crossing frame: %3d\n" \
        "$1" "$2" "$crossing" "$first" $((crossing - 1)) $((before - start)) $((at - before))
}

export -f run race
export game preload work seed first
for level in 1 2 3 4 5 6 7 8 9 10; do
    for mode in win lose; do echo "Level$level $mode"; done
done | xargs -P 6 -L 1 bash -c 'race "$0" "$1"' | sort -V
