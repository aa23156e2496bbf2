#!/usr/bin/env python3
"""The committed level scenes are what tools/make_levels.py writes from its table, so a scene
edited by hand (and lost at the next run of the script) fails here; --out and --level write
where and what they are asked to."""
import filecmp
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
SCRIPT = ROOT / "tools" / "make_levels.py"


def run(*args):
    return subprocess.run([sys.executable, str(SCRIPT), *args], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        every = pathlib.Path(tmp) / "every"
        result = run("--out", str(every))
        if result.returncode != 0:
            failures.append(f"the script failed: {result.stderr}")
        written = sorted(p.name for p in every.glob("*.scene.json"))
        committed = sorted(p.name for p in (ROOT / "scenes").glob("Level*.scene.json"))
        if written != committed:
            failures.append(f"the script writes {written}, scenes/ has {committed}")
        for name in written:
            if not filecmp.cmp(every / name, ROOT / "scenes" / name, shallow=False):
                failures.append(f"scenes/{name} differs from what tools/make_levels.py writes: "
                                "edit the table and run the script")

        one = pathlib.Path(tmp) / "one"
        result = run("--out", str(one), "--level", "2")
        if result.returncode != 0 or [p.name for p in one.iterdir()] != ["Level2.scene.json"]:
            failures.append(f"--level 2 wrote {sorted(p.name for p in one.iterdir())}")

        for bad in ("0", str(len(committed) + 1)):
            result = run("--out", str(pathlib.Path(tmp) / "bad"), "--level", bad)
            if result.returncode != 2 or "--level" not in result.stderr:
                failures.append(f"--level {bad}: exit {result.returncode}, {result.stderr!r}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
