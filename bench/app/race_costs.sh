#!/usr/bin/env bash
# What the real program costs while the bot plays Level1, each figure a ratio from one run of
# this script (release build):
#   frame/physics   instructions of a headless frame against those of its physics step,
#                   frames 300 to 1,300 of the bot's run (callgrind: the difference of a
#                   300-frame and a 1,300-frame run, which cancels start-up; counts repeat)
#   physics/bullet  instructions of the physics step against Bullet's own stepping inside it
#                   (stepSimulation), over the same frames
#   level/bullet    the whole headless bot level, start-up, loads and exit included, against
#                   Bullet's stepping in it
#   allocs/frame    heap allocations per frame over the same frames (alloc_count preloaded)
#   peak headless   peak resident memory of the bot's whole run, against the same program
#                   printing its help (the libraries alone); bench/app/peak_memory.py says
#                   which mappings it is made of
#   peak drawing    the same for drawing every frame offscreen at 540 x 960 (--screenshot,
#                   --at SECONDS), and how many times real time that run goes: the start
#                   screen left alone, then the bot racing
# Usage: bench/app/race_costs.sh [BUILD_DIR] [SECONDS]   (defaults: build/release, 20)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/release}"
seconds="${2:-20}"
game="$build/src/app/hoophop"
preload="$build/tests/support/libhoop_alloc_count.so"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bot=(--headless --autoplay win --seed 1)

run_callgrind() {  # frames, or "level" for the whole level
    local frames=(--frames "$1")
    [ "$1" = level ] && frames=()
    valgrind --tool=callgrind --callgrind-out-file="$work/cg-$1" "$game" "${bot[@]}" \
        --data-dir "$work/cg-data-$1" "${frames[@]}" >/dev/null 2>&1
}
total() {  # every instruction of the callgrind run $1
    callgrind_annotate "$work/cg-$1" 2>/dev/null | grep -F 'PROGRAM TOTALS' |
        awk '{gsub(",", "", $1); print $1}'
}
inclusive() {  # inclusive instructions of the function $2 in the callgrind run $1
    callgrind_annotate --inclusive=yes "$work/cg-$1" 2>/dev/null | grep -F "$2" | head -1 |
        awk '{gsub(",", "", $1); print $1}'
}
run_allocs() {
    HOOP_ALLOC_COUNT_FILE="$work/allocs-$1" LD_PRELOAD="$preload" "$game" "${bot[@]}" \
        --data-dir "$work/alloc-data-$1" --frames "$1" >/dev/null 2>&1
    awk '{print $2}' "$work/allocs-$1"
}
peak_kb() {  # peak resident memory of the command, kilobytes
    /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>&1 || true
    tail -1 "$work/time"
}

run_callgrind 300 &
run_callgrind 1300 &
run_callgrind level &
wait
step='btDiscreteDynamicsWorld::stepSimulation'
frame=$(($(inclusive 1300 'engine::World::Frame(float)') - $(inclusive 300 'engine::World::Frame(float)')))
physics=$(($(inclusive 1300 'PhysicsSystem::PhysicsStep') - $(inclusive 300 'PhysicsSystem::PhysicsStep')))
bullet=$(($(inclusive 1300 "$step") - $(inclusive 300 "$step")))
level=$(total level)
levelBullet=$(inclusive level "$step")
allocs=$(($(run_allocs 1300) - $(run_allocs 300)))

libraries=$(peak_kb "$game" --help)
headless=$(peak_kb "$game" "${bot[@]}" --data-dir "$work/peak-data" --seconds 120)
start=$(date +%s.%N)
drawing=$(SDL_VIDEODRIVER=offscreen peak_kb "$game" --data-dir "$work/draw-data" \
    --screenshot "$work/shot.png" --at "$seconds")
elapsed=$(echo "$(date +%s.%N) - $start" | bc)
start=$(date +%s.%N)
racing=$(SDL_VIDEODRIVER=offscreen peak_kb "$game" --autoplay win --seed 1 \
    --data-dir "$work/race-data" --screenshot "$work/race.png" --at "$seconds")
raced=$(echo "$(date +%s.%N) - $start" | bc)

awk -v f="$frame" -v p="$physics" -v b="$bullet" -v lv="$level" -v lb="$levelBullet" -v a="$allocs" -v l="$libraries" -v h="$headless" \
    -v d="$drawing" -v s="$seconds" -v e="$elapsed" -v r="$racing" -v rt="$raced" 'BEGIN {
    printf "frame/physics   %.0f / %.0f instructions per frame = %.3f\n", f / 1000, p / 1000, f / p
    printf "physics/bullet  %.0f / %.0f instructions per frame = %.3f\n", p / 1000, b / 1000, p / b
    printf "level/bullet    %.1f / %.1f million instructions = %.3f\n", lv / 1e6, lb / 1e6, lv / lb
    printf "allocs/frame    %d allocations in 1000 frames = %.3f\n", a, a / 1000
    printf "peak headless   %.1f MB (libraries alone %.1f MB) = %.2fx\n", h / 1024, l / 1024, h / l
    printf "peak drawing    %.1f MB = %.2fx the libraries; %.0f s of game in %.1f s = %.2fx real time\n", d / 1024, d / l, s, e, s / e
    printf "  bot racing    %.1f MB; %.0f s of game in %.1f s = %.2fx real time\n", r / 1024, s, rt, s / rt
}'
