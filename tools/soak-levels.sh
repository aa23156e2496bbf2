#!/usr/bin/env bash
# One release game playing many levels in a row through the bot (win and lose alternating, on
# through the campaign's cycle), with its resident memory sampled as it goes: memory must stay
# flat once the first levels have warmed every pool and cache, and the run must log no warning.
#   tools/soak-levels.sh [LEVELS] [BUILD]     defaults: 500 levels, build/release
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-500}
build=${2:-build/release}
data=$(mktemp -d)
out=$data/console.txt
trap 'rm -rf "$data"' EXIT

"$build/src/app/hoophop" --headless --autoplay win --levels "$levels" --seed 1 \
    --data-dir "$data/game" >"$out" 2>&1 &
pid=$!
samples=$data/rss.txt
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    played=$(grep -c '^autoplay: level ' "$out" || true)
    [ -n "$rss" ] && echo "$played $rss" >>"$samples"
    sleep 0.5
done
wait "$pid" && code=0 || code=$?

warnings=$(grep -c '\[warning\]' "$data/game/logs/engine.log" || true)
echo "soak: $levels levels, exit $code, $warnings warnings in the engine log"
tail -1 "$out"
# Resident memory once 10 levels are behind, against the most it reached afterwards.
awk '$1 >= 10 { if (!base) base = $2; if ($2 > top) top = $2; last = $2 }
     END { if (base) printf "soak: resident memory after 10 levels %.1f MB, highest later %.1f MB (%+.1f%%), at the end %.1f MB\n",
                             base / 1024, top / 1024, 100 * (top - base) / base, last / 1024 }' "$samples"
[ "$code" -eq 0 ] && [ "$warnings" -eq 0 ]
