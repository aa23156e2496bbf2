#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
#   tools/test.sh              debug build: unit, integration and end-to-end tests, scene check, fuzzing,
#                              then the browser build in headless Chromium
#   tools/test.sh --sanitize   the same tests in the address+undefined sanitizer build
set -euo pipefail
cd "$(dirname "$0")/.."

preset=debug
if [ "${1:-}" = "--sanitize" ]; then
    preset=sanitize
fi

tools/setup.sh
jobs=$(nproc)

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"

if [ "$preset" = debug ] && [ -x tools/check-extra.sh ]; then
    tools/check-extra.sh
fi

# The browser build, played in headless Chromium as a phone (tests/web/). It compares its start
# screen with the debug build's picture, so it runs after that build.
if [ "$preset" = debug ]; then
    tools/web.sh
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error && node --test game.test.mjs)
fi
