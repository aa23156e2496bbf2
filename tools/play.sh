#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it. Extra arguments go to hoophop.
# Without a display it plays Level1 headless with the autoplay bot instead, prints what happened
# and leaves a screenshot of every screen it passed in shots/.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target hoophop

game=build/release/src/app/hoophop
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
    echo "play: no display here; the bot plays Level1 headless (screenshots in shots/)"
    # A fresh install each time, so the bot always starts at Level1.
    rm -rf shots
    mkdir -p shots
    exec "$game" --headless --autoplay win --seed 1 --shots shots --data-dir shots/data --seconds 120
fi
exec "$game" "$@"
