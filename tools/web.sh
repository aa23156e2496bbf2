#!/usr/bin/env bash
# Builds Hoop Hop for the browser into build/web/ (index.html, hoophop.js, .wasm and .data, the
# manifest, the service worker and the icons).
#   tools/web.sh                          install what is missing, build the libraries (once, into
#                                         a cache outside the tree) and the game
#   tools/web.sh --serve [--port N]       ... then serve it on http://127.0.0.1:N/ (8080)
#   tools/web.sh --serve --host ADDRESS   ... on ADDRESS instead, e.g. 0.0.0.0 for a phone on the
#                                         same network
# The libraries' cache is ${HOOPHOP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hoophop-web}.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0
host=127.0.0.1
port=8080
while [ $# -gt 0 ]; do
    case "$1" in
        --serve) serve=1 ;;
        --host)
            host=${2:?--host needs an address}
            shift
            ;;
        --port)
            port=${2:?--port needs a number}
            shift
            ;;
        *)
            echo "web.sh: unknown argument $1 (see the top of tools/web.sh)" >&2
            exit 2
            ;;
    esac
    shift
done

tools/setup.sh
# Debian's emcc runs its JavaScript tools with node, which does not look in Debian's own module
# folder unless told.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
HOOPHOP_WEB_SYSROOT=$(tools/web-libs.sh)
export HOOPHOP_WEB_SYSROOT

cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
echo "web: the game is in build/web/"

if [ $serve = 1 ]; then
    exec node tools/web_serve.mjs --host "$host" --port "$port"
fi
