#!/usr/bin/env bash
# Records the golden Level1 run anew, for a change that is meant to alter how the game plays:
# the bot wins Level1 from a fresh install through the power bar, and the state hashes of its
# replay, frame by frame, become the expected ones. Commit both files with the change.
#   tools/record-golden.sh [BUILD_DIR]     (default: build/debug)
set -euo pipefail
cd "$(dirname "$0")/.."

bin="${1:-build/debug}/src/app/hoophop"
golden=tests/app/golden
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$bin" --headless --autoplay win --power 0.75 --seed 3 --seconds 120 \
    --data-dir "$scratch/played" --record "$golden/level1-win.rec"
"$bin" --headless --input "$golden/level1-win.rec" --data-dir "$scratch/replayed" \
    --state-hashes "$golden/level1-win.hashes"
echo "record-golden: $golden/level1-win.rec ($(wc -l <"$golden/level1-win.hashes") frames)," \
    "final $(tail -1 "$golden/level1-win.hashes")"
