#!/usr/bin/env bash
# The frame rate of a window on the software renderer while the bot plays Level1: a private X
# server (Xvfb, Mesa's llvmpipe draws), the game at 540 x 960 with --fps, and the per-second lines
# of the race (from the start to the bonus throw) summed up:
#   fps             lowest, median and mean frame rate of the race's seconds
#   longest frame   the race's longest frame, and the median of each second's longest
#   outside         the share of the busy frame time spent outside drawing (mean of the seconds)
#   cpu/frame       CPU time of all the game's threads per frame, the driver's included, and of
#                   the game's own thread alone (its work cannot spread over the other cores)
#   load            the machine's load average before and after, to read the figures against
# Usage: bench/app/window_fps.sh [GAME] [SIZE] [GAME FLAGS...]
#   (defaults: build/release's game, 540x960; e.g. --samples 0 for no anti-aliasing)
# Extra environment (LP_NUM_THREADS=...) passes through to the game; GAME_LOG=FILE keeps the
# game's log there.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
game="${1:-$root/build/release/src/app/hoophop}"
size="${2:-540x960}"
work="$(mktemp -d)"
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    [ -n "${GAME_LOG:-}" ] && [ -f "$work/game.log" ] && cp "$work/game.log" "$GAME_LOG"
    rm -rf "$work"
}
trap cleanup EXIT

exec 3<> "$work/display"
# A screen the window fits on, so no part of it is clipped away.
width=${size%x*}
height=${size#*x}
screen="$((width > 1180 ? width + 100 : 1280))x$((height > 924 ? height + 100 : 1024))"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
display=":$(head -1 "$work/display")"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
DISPLAY="$display" SDL_VIDEODRIVER=x11 timeout 300 "$game" --autoplay win --seed 1 --size "$size" \
    --fps --data-dir "$work/data" "${@:3}" >"$work/game.log" 2>&1 || true
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

grep -q "state PreStart -> Started" "$work/game.log" ||
    { echo "the race never started:"; tail -20 "$work/game.log"; exit 1; }
grep -m1 "window:" "$work/game.log" | sed 's/^\[[^]]*\] \[info\] //'
# The fps lines between the race's start and the bonus throw. The first line after the start is
# left out: its second began on the start screen (with the program's first frame in it).
awk '/state PreStart -> Started/ {race = 1; straddling = 1; next}
     /state Started -> Endgame/ {race = 0}
     race && /\] fps / {if (straddling) straddling = 0; else print}' "$work/game.log" >"$work/race"
[ -s "$work/race" ] || { echo "no fps lines in the race"; exit 1; }
# Lines without the field (a build older than it) give nothing.
field() { sed -nE "s/.*$1.*/\\1/p" "$work/race"; }
field 'fps ([0-9.]+):' | sort -n >"$work/fps"
field '\(([0-9]+)%\)' >"$work/outside"
field 'CPU ([0-9.]+) ms' >"$work/cpu"
field 'game thread ([0-9.]+) ms' >"$work/thread"
field 'longest ([0-9.]+) ms' | sort -n >"$work/longest"
[ -s "$work/longest" ] || echo "-" >"$work/longest"
mean() { awk '{s += $1} END {printf "%.1f", s / NR}' "$1"; }
n=$(wc -l <"$work/fps")
echo "race seconds    $n"
echo "fps             lowest $(head -1 "$work/fps"), median $(sed -n "$(((n + 1) / 2))p" "$work/fps"), mean $(mean "$work/fps")"
m=$(wc -l <"$work/longest")
echo "longest frame   $(tail -1 "$work/longest") ms (the longest of each second: median $(sed -n "$(((m + 1) / 2))p" "$work/longest") ms)"
echo "outside         $(mean "$work/outside")% of the busy frame time"
echo "cpu/frame       $(mean "$work/cpu") ms (all threads), $(mean "$work/thread") ms the game thread"
echo "load            $load_before before, $load_after after"
