#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
#   tools/test.sh              the formatting of changed files; the debug build's unit,
#                              integration and end-to-end tests, scene check and fuzzing; the
#                              Debian package built from the release build and checked; then
#                              the browser build in headless Chromium
#   tools/test.sh --sanitize   the same tests in the address+undefined sanitizer build
set -euo pipefail
cd "$(dirname "$0")/.."

preset=debug
if [ "${1:-}" = "--sanitize" ]; then
    preset=sanitize
fi

tools/setup.sh
jobs=$(nproc)

# First: it takes a second, and a file left unformatted is the commonest slip.
if [ "$preset" = debug ]; then
    tools/check-format.sh
fi

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"

if [ "$preset" = debug ]; then
    tools/check-extra.sh
    tools/check-package.sh
fi

# The browser build, played in headless Chromium as a phone (tests/web/). It compares its start
# screen with the debug build's picture, so it runs after that build.
if [ "$preset" = debug ]; then
    tools/web.sh
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error && node --test game.test.mjs)
fi
