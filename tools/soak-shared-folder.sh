#!/usr/bin/env bash
# Two games on one data folder, round after round: both bots win a level at the same time while
# a reader watches the save. Prints how often the save read empty or torn, and how many wins of
# the games that held the folder are missing from it.
#   tools/soak-shared-folder.sh [ROUNDS] [HOOPHOP]
set -euo pipefail
rounds=${1:-100}
bin=${2:-build/release/src/app/hoophop}
dir=$(mktemp -d)
data=$dir/data
trap 'rm -rf "$dir"' EXIT
mkdir -p "$data"

# A save this game writes is exactly 152 bytes and ends with the end record 0x0B.
level_of() { od -An -tu4 -j142 -N4 "$1" | tr -d ' '; }
whole() {
    [[ -f $1 ]] || return 1
    [[ $(stat -c %s "$1") == 152 ]] || return 1
    [[ $(od -An -tx1 -j151 -N1 "$1" | tr -d ' ') == 0b ]]
}

bad_reads=0 reads=0 lost=0 refused=0 level=1
for ((round = 1; round <= rounds; ++round)); do
    "$bin" --headless --autoplay win --seed "$round" --data-dir "$data" >"$dir/a.log" 2>&1 &
    a=$!
    "$bin" --headless --autoplay win --seed "$((round + 1000))" --data-dir "$data" \
        >"$dir/b.log" 2>&1 &
    b=$!
    while kill -0 "$a" 2>/dev/null || kill -0 "$b" 2>/dev/null; do
        if [[ -e $data/playerinfo.dat ]]; then
            reads=$((reads + 1))
            whole "$data/playerinfo.dat" || bad_reads=$((bad_reads + 1))
        fi
    done
    wait "$a" || echo "round $round: first game exited $?"
    wait "$b" || echo "round $round: second game exited $?"
    holders=0
    for log in "$dir/a.log" "$dir/b.log"; do
        if grep -q "in use by another Hoop Hop" "$log"; then
            refused=$((refused + 1))
        else
            holders=$((holders + 1))
        fi
    done
    if ! whole "$data/playerinfo.dat"; then
        echo "round $round: the save is not whole"
        bad_reads=$((bad_reads + 1))
        continue
    fi
    now=$(level_of "$data/playerinfo.dat")
    lost=$((lost + level + holders - now))
    level=$now
done
echo "rounds: $rounds; save reads during the rounds: $reads, empty or torn: $bad_reads;" \
    "games refused the folder: $refused; wins of the holders lost: $lost; level reached: $level"
