#!/usr/bin/env python3
"""Races every level headless as four kinds of player and prints the outcomes with their margins,
in the form the level table of tools/make_levels.py keeps them.

  upright  never leans
  timid    one slide of 0.2 of the screen's width at the start, then hands off
  medium   one slide of 0.3 at the start, then hands off
  good     the autoplay bot (--autoplay win)

Each is raced with seeds 1 to 3 (the opponent's leans come from the seed). A margin is seconds
of race: +2.4 won by 2.4 s, -3.1 lost by 3.1 s.

  python3 tools/measure_levels.py [--game build/debug/src/app/hoophop] [--levels 1,2,...]
                                  [--write]

With --write the figures replace each level's "measured" entry in the table.
"""
import argparse
import concurrent.futures
import json
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
PLAYERS = {"upright": None, "timid": 0.2, "medium": 0.3, "good": "bot"}
SEEDS = (1, 2, 3)
# Where the play button sits on a portrait screen, and where the finger goes down to slide.
PLAY_AT = [0.5, 520.0 / 1920.0]
SLIDE_FROM = [0.3, 0.4]
RESULT = re.compile(r"race: (won|lost) by ([0-9.]+) s after ([0-9.]+) s")


def script(slide):
    events = [{"t": 1.0, "tap": {"at": PLAY_AT}}]
    if slide:
        events.append({"t": 1.6, "drag": {"from": SLIDE_FROM,
                                          "to": [SLIDE_FROM[0] + slide, SLIDE_FROM[1]],
                                          "seconds": 0.3}})
    return {"comment": f"play, then one slide of {slide or 0} widths", "events": events}


def race(game, level, player, seed, work):
    slide = PLAYERS[player]
    data = work / f"data-{level}-{player}-{seed}"
    cmd = [str(game), "--headless", "--scene", f"Level{level}", "--seed", str(seed),
           "--data-dir", str(data)]
    if slide == "bot":
        cmd += ["--autoplay", "win"]
    else:
        path = work / f"input-{level}-{player.replace(' ', '-')}-{seed}.json"
        path.write_text(json.dumps(script(slide)))
        cmd += ["--input", str(path), "--seconds", "150"]
    out = subprocess.run(cmd, capture_output=True, text=True, check=False)
    m = RESULT.search(out.stdout + out.stderr)
    if not m:
        return None
    margin = float(m.group(2))
    return (margin if m.group(1) == "won" else -margin), float(m.group(3))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=str(ROOT / "build/debug/src/app/hoophop"))
    parser.add_argument("--levels", default="1,2,3,4,5,6,7,8,9,10")
    parser.add_argument("--slides", default="",
                        help="also race one slide of each of these widths, e.g. 0.4,0.45")
    parser.add_argument("--jobs", type=int, default=4, help="races run at once")
    parser.add_argument("--write", action="store_true",
                        help="keep the figures in tools/make_levels.py's table")
    args = parser.parse_args()
    levels = [int(n) for n in args.levels.split(",")]
    for w in filter(None, args.slides.split(",")):
        PLAYERS[f"slide {w}"] = float(w)
    bot_wins = bot_runs = 0
    measured = {}
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        for level in levels:
            cells = []
            with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
                runs = {p: [pool.submit(race, args.game, level, p, s, work) for s in SEEDS]
                        for p in PLAYERS}
            for player in PLAYERS:
                results = [f.result() for f in runs[player]]
                if player == "good":
                    bot_runs += len(results)
                    bot_wins += sum(1 for r in results if r and r[0] > 0)
                text = " ".join("never" if r is None else f"{r[0]:+.1f}" for r in results)
                cells.append(f'"{player}": "{text}"')
            measured[level] = "{" + ", ".join(cells) + "}"
            print(f"Level{level}: {measured[level]}")
            sys.stdout.flush()
    print(f"the bot won {bot_wins} of {bot_runs}")
    if args.write:
        write(measured)


def write(measured):
    """Replaces the "measured" line of each measured level in the table, in table order."""
    table = ROOT / "tools" / "make_levels.py"
    lines = table.read_text().split("\n")
    level = 0
    for i, line in enumerate(lines):
        if line.startswith('        "finish":'):
            level += 1
        elif line.startswith('        "measured":') and level in measured:
            lines[i] = f'        "measured": {measured[level]},'
    table.write_text("\n".join(lines))


if __name__ == "__main__":
    main()
