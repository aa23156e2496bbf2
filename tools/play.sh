#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it. Extra arguments go to hoophop.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target hoophop
exec build/release/src/app/hoophop "$@"
