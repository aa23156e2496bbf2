#!/usr/bin/env bash
# What the game's sound costs the real program, each figure a ratio from one run of this script
# (release build), the bot winning Level1 headless with seed 1:
#   audio-out/plain   the whole run with --audio-out against the same run without it (which
#                     makes no sound and mixes nothing): callgrind instructions, and CPU time
#                     (user + system, best of three)
#   first picture     CPU time of a drawn run that renders its first frame offscreen and exits
#                     (--screenshot at 0 s, the software renderer): start-up, the sounds made
#                     at start, the scene and the picture
#   where it goes     the audio-out run's instructions making sounds (the effects at start,
#                     the music as it plays) and mixing
# Usage: bench/app/sound_costs.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/release}"
game="$build/src/app/hoophop"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bot=(--headless --autoplay win --seed 1)

instructions() {  # total instructions of a callgrind run named $1 of the game with args $2...
    local name="$1"
    shift
    valgrind --tool=callgrind --callgrind-out-file="$work/cg-$name" "$game" "$@" \
        >/dev/null 2>"$work/cg-$name.log"
    grep -o 'refs: *[0-9,]*' "$work/cg-$name.log" | tr -d ', ' | cut -d: -f2
}
inclusive() {  # inclusive instructions of the function $2 in the callgrind run $1 (0: absent)
    local n
    n=$(callgrind_annotate --inclusive=yes "$work/cg-$1" 2>/dev/null | grep -F "$2" | head -1 |
        awk '{gsub(",", "", $1); print $1}')
    echo "${n:-0}"
}
cpu() {  # best of three whole-process CPU seconds (user + system) of the game with args $@
    local best=""
    for _ in 1 2 3; do
        rm -rf "$work/cpu-data"
        /usr/bin/time -f "%U %S" -o "$work/time" "$game" "$@" --data-dir "$work/cpu-data" \
            >/dev/null 2>&1 || true
        local t
        t=$(awk '{print $1 + $2}' "$work/time")
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}

plain=$(instructions plain "${bot[@]}" --data-dir "$work/plain-data")
audio=$(instructions audio "${bot[@]}" --data-dir "$work/audio-data" --audio-out "$work/mix.wav")
effects=$(inclusive audio 'game::MakeEffectSounds()')
composed=$(inclusive audio 'game::MakeMusicTracks()')
music=$(inclusive audio 'engine::audio::ScorePlayer::Add(')
mixing=$(inclusive audio 'engine::audio::Audio::MixUntil(')
plainCpu=$(cpu "${bot[@]}")
audioCpu=$(cpu "${bot[@]}" --audio-out "$work/mix.wav")
export SDL_VIDEODRIVER=offscreen
shotCpu=$(cpu --screenshot "$work/shot.png" --at 0)

awk -v p="$plain" -v a="$audio" -v e="$effects" -v c="$composed" -v m="$music" -v x="$mixing" \
    -v pc="$plainCpu" -v ac="$audioCpu" -v s="$shotCpu" 'BEGIN {
    printf "audio-out/plain  %.0fM / %.0fM instructions = %.2fx; CPU %.2f / %.2f s = %.2fx\n", a / 1e6, p / 1e6, a / p, ac, pc, ac / pc
    printf "  of which       effects made at start %.0fM, music composed at start %.0fM, music made as it plays %.0fM, mixing (that included) %.0fM\n", e / 1e6, c / 1e6, m / 1e6, x / 1e6
    printf "first picture    %.2f s CPU\n", s
}'
