#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, Bullet, freetype, SDL2_ttf) with emscripten
# from Debian's own source packages, once per source version, into a cache outside the tree:
#   ${HOOPHOP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hoophop-web}/<package>-<version>/
# Prints the sysroot folder the game's build points at (its include/ and lib/ hold all four).
#
# The sources come through an apt configuration of our own (deb-src lines for the same archive
# the system installs from), so the system's apt lists and sources stay untouched.
set -euo pipefail

cache=${HOOPHOP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hoophop-web}
jobs=${HOOPHOP_WEB_JOBS:-$(nproc)}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
log() { echo "web-libs: $*" >&2; }

# Debian's emcc runs its JavaScript tools with node, which does not look in Debian's own module
# folder unless told.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EM_NODE_JS=/usr/bin/node

apt_dir=$cache/apt
apt_opts=(-o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$apt_dir/sources"
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
    -o Dir::State::status=/var/lib/dpkg/status -o APT::Sandbox::User=root -qq)

write_sources() {
    mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    local out=$apt_dir/sources/debian-src.sources
    : >"$out.new"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        # Only the Debian archive's stanzas, each turned into its source twin.
        awk 'BEGIN{RS=""; ORS="\n\n"} /debian/ && /Types:/ {sub(/Types:[^\n]*/, "Types: deb-src"); print}' \
            "$f" >>"$out.new"
    done
    if [ -r /etc/apt/sources.list ]; then
        grep -E '^deb[[:space:]]' /etc/apt/sources.list | grep debian |
            sed -E 's/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?/Types: deb-src\nURIs: /' |
            awk '{ if ($1 == "URIs:") { print "URIs: " $2; print "Suites: " $3; printf "Components:"; for (i = 4; i <= NF; i++) printf " %s", $i; print "\n" } else print }' \
                >>"$out.new" || true
    fi
    if ! grep -q 'deb-src' "$out.new"; then
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\n' >"$out.new"
    fi
    mv "$out.new" "$out"
}

apt_updated=0
source_version() { # PACKAGE -> the newest source version the archive offers
    if [ $apt_updated = 0 ]; then
        write_sources
        apt-get "${apt_opts[@]}" update >&2
        apt_updated=1
    fi
    apt-cache "${apt_opts[@]}" showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

fetch_source() { # PACKAGE VERSION DIR: unpacks the source into DIR/src
    local pkg=$1 version=$2 dir=$3
    rm -rf "$dir/fetch" "$dir/src"
    mkdir -p "$dir/fetch"
    (cd "$dir/fetch" && apt-get "${apt_opts[@]}" source "$pkg=$version" >&2)
    local unpacked
    unpacked=$(find "$dir/fetch" -mindepth 1 -maxdepth 1 -type d | head -1)
    mv "$unpacked" "$dir/src"
    rm -rf "$dir/fetch"
}

# The one prefix the game links from: each library installs into its own folder and is linked
# in here, so a new version of one leaves the others' builds alone.
sysroot=$cache/sysroot
stamp_of() { echo "$cache/$1/.built"; }

built=()
build_one() { # PACKAGE BUILDER
    local pkg=$1 builder=$2 version dir
    # A cached library is used without asking the archive again, so a build runs offline once
    # everything is built; HOOPHOP_WEB_REFRESH=1 looks for newer sources.
    version=$(cat "$cache/$pkg.version" 2>/dev/null || true)
    if [ -z "$version" ] || [ "${HOOPHOP_WEB_REFRESH:-0}" = 1 ]; then
        version=$(source_version "$pkg")
        [ -n "$version" ] || { log "no source package $pkg in the archive"; exit 1; }
    fi
    dir=$cache/$pkg-$version
    if [ ! -e "$dir/.built" ]; then
        log "building $pkg $version (once; kept in $dir)"
        # What it builds against: the libraries before it.
        link_all
        [ $apt_updated = 1 ] || source_version "$pkg" >/dev/null
        fetch_source "$pkg" "$version" "$dir"
        rm -rf "$dir/build" "$dir/prefix"
        mkdir -p "$dir/build" "$dir/prefix"
        (cd "$dir/build" && "$builder" "$dir/src" "$dir/prefix") >"$dir/build.log" 2>&1 ||
            { log "$pkg failed; its log: $dir/build.log"; tail -30 "$dir/build.log" >&2; exit 1; }
        rm -rf "$dir/src" "$dir/build"
        touch "$dir/.built"
    fi
    echo "$version" >"$cache/$pkg.version"
    built+=("$pkg-$version")
}

cmake_lib() { # SRC PREFIX CMAKE-ARGS...
    local src=$1 prefix=$2
    shift 2
    emcmake cmake -G Ninja "$src" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$sysroot" -DCMAKE_FIND_ROOT_PATH="$sysroot" "$@"
    cmake --build . -j "$jobs"
    cmake --install .
}

build_sdl2() {
    # SDL's emscripten backend lives in its tree; threads stay off, as in the game's build.
    cmake_lib "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
        -DSDL_PTHREADS=OFF
}

build_bullet() {
    cmake_lib "$1" "$2" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
        -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
        -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON \
        -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DINSTALL_CMAKE_FILES=OFF
}

build_freetype() {
    cmake_lib "$1" "$2" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
    cmake_lib "$1" "$2" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
}

# The libraries are built in this order, each against those before it in the sysroot (SDL2_ttf
# finds SDL2 and freetype there). The sysroot is laid anew only when something changed, so the
# game's build sees the same files from run to run.
link_all() {
    rm -rf "$sysroot"
    mkdir -p "$sysroot"
    local one
    for one in "${built[@]}"; do
        cp -a "$cache/$one/prefix/." "$sysroot/"
    done
}
build_one libsdl2 build_sdl2
build_one bullet build_bullet
build_one freetype build_freetype
build_one libsdl2-ttf build_sdl2_ttf
if [ "$(cat "$sysroot/.versions" 2>/dev/null)" != "${built[*]}" ]; then
    link_all
    echo "${built[*]}" >"$sysroot/.versions"
fi
echo "$sysroot"
