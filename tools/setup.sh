#!/usr/bin/env bash
# Installs the Debian packages Hoop Hop builds, runs and packages with. Idempotent: installs only
# what is missing and touches nothing when everything is there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git python3 clang clang-format libclang-rt-14-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libbullet-dev libglm-dev
    nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libtweeny-dev libstb-dev
    libgl-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core xvfb xauth xdotool python3-jsonschema
    dpkg-dev file
    emscripten nodejs chromium
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
# npm comes with some builds of nodejs and is Debian's own package beside Debian's.
if ! command -v npm >/dev/null; then
    missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
