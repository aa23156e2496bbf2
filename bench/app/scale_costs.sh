#!/usr/bin/env bash
# How the real program grows with a bigger level: Level1 with 10 and 100 times its hoops, coins
# and tiles (its own kit repeated down a track 10 and 100 times as long, written by
# tools/make_levels.py's functions into a copy of the content folder), played headless by the bot.
# Instructions (callgrind) of the level's load, of tearing it down at exit, and of 300 racing
# frames (frames 300 to 600) against Bullet's stepping inside them. Linear loads and teardowns
# grow 10 times a step; a frame may grow by what Bullet's own step grows, no more.
# Usage: bench/app/scale_costs.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/release}"
game="$build/src/app/hoophop"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for k in 1 10 100; do
    mkdir -p "$work/c$k"
    cp -r "$root/prefabs" "$root/assets" "$root/scenes" "$work/c$k/"
    python3 - "$root" "$k" "$work/c$k/scenes/Level1.scene.json" <<'PY'
import copy, sys
sys.path.insert(0, sys.argv[1] + "/tools")
import make_levels
k = int(sys.argv[2])
table = copy.deepcopy(make_levels.LEVELS[0])
span = table["finish"]
table["finish"] = span * k
for key in ("hoops", "coins", "hurdles"):
    table[key] = [z + span * i for i in range(k) for z in table[key]]
open(sys.argv[3], "w").write(make_levels.level(1, table))
PY
done

run() {  # run K FRAMES
    valgrind --tool=callgrind --callgrind-out-file="$work/cg-$1-$2" "$game" --headless \
        --content "$work/c$1" --scene Level1 --autoplay win --seed 1 \
        --data-dir "$work/data-$1-$2" --frames "$2" >"$work/out-$1-$2" 2>&1 || true
}
inclusive() {  # inclusive instructions of the function $3 in the run K=$1, FRAMES=$2
    callgrind_annotate --inclusive=yes "$work/cg-$1-$2" 2>/dev/null | grep -F "$3" | head -1 |
        awk '{gsub(",", "", $1); printf "%.0f\n", $1} END {if (NR == 0) print 0}'
}

for k in 1 10 100; do
    run "$k" 300 &
    run "$k" 600 &
done
wait
printf "%-6s %10s %12s %12s %12s %12s\n" scale objects load teardown "frame" "bullet step"
for k in 1 10 100; do
    load=$(inclusive "$k" 300 'engine::World::LoadSceneNow')
    teardown=$(inclusive "$k" 300 'engine::Scene::DestroyAll()')
    frame=$(($(inclusive "$k" 600 'engine::World::Frame(float)') - $(inclusive "$k" 300 'engine::World::Frame(float)')))
    step=$(($(inclusive "$k" 600 'btDiscreteDynamicsWorld::stepSimulation') - $(inclusive "$k" 300 'btDiscreteDynamicsWorld::stepSimulation')))
    objects=$(grep -c '"prefab"' "$work/c$k/scenes/Level1.scene.json")
    printf "%-6s %10s %12d %12d %12d %12d\n" "${k}x" "$objects" "$load" "$teardown" $((frame / 300)) $((step / 300))
done
