#!/usr/bin/env python3
"""Where a run's peak resident memory is: the run is stopped by gdb at its exit_group (the peak,
VmHWM, is reached at the end: the scene after the level is built while the level is still up),
and /proc/PID/smaps is summed per mapping: our program's code and data, the heap, anonymous
maps (the physics pool's region is the largest), stacks, and each library's code, read-only
pages (relocated pages included) and data. Two runs side by side: the bot's Level1 and the
program printing its help (what loading the libraries alone costs).

Usage: bench/app/peak_memory.py [BUILD_DIR]   (default build/release; needs gdb)
"""
import collections
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GDB_SCRIPT = """set pagination off
catch syscall exit_group
run
python
import gdb
pid = gdb.selected_inferior().pid
open(OUT + ".smaps", "w").write(open(f"/proc/{pid}/smaps").read())
open(OUT + ".status", "w").write(open(f"/proc/{pid}/status").read())
end
kill
quit
"""


def snapshot(args, out):
    script = out + ".gdb"
    with open(script, "w") as f:
        f.write(GDB_SCRIPT.replace("OUT", repr(out)))
    subprocess.run(["gdb", "-q", "-batch", "-x", script, "--args"] + args,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return open(out + ".smaps").read(), open(out + ".status").read()


def groups(smaps):
    rss = collections.Counter()
    name = None
    for line in smaps.splitlines():
        m = re.match(r"^[0-9a-f]+-[0-9a-f]+ (\S+) \S+ \S+ \S+\s*(.*)$", line)
        if m:
            perms, path = m.group(1), m.group(2).strip()
            if not path:
                name = "anonymous maps"
            elif path.startswith("["):
                name = path
            else:
                base = re.sub(r"\.so[.0-9]*$", "", os.path.basename(path))
                kind = "code" if "x" in perms else ("data" if "w" in perms else "read-only")
                name = f"{base} {kind}"
            continue
        m = re.match(r"^Rss:\s+(\d+)", line)
        if m and name:
            rss[name] += int(m.group(1))
    return rss


def hwm(status):
    return int(re.search(r"VmHWM:\s+(\d+)", status).group(1))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/release")
    game = os.path.join(build, "src/app/hoophop")
    with tempfile.TemporaryDirectory() as work:
        help_maps, help_status = snapshot([game, "--help"], os.path.join(work, "help"))
        run_maps, run_status = snapshot(
            [game, "--headless", "--autoplay", "win", "--seed", "1", "--seconds", "120",
             "--data-dir", os.path.join(work, "data")], os.path.join(work, "run"))
    h, r = groups(help_maps), groups(run_maps)
    print(f"peak (VmHWM): help {hwm(help_status) / 1024:.1f} MB, "
          f"bot's Level1 {hwm(run_status) / 1024:.1f} MB")
    print(f"{'kB':>22} {'help':>7} {'Level1':>7}")
    rows = sorted(set(h) | set(r), key=lambda k: -r[k])
    shown = [k for k in rows if r[k] >= 100 or abs(r[k] - h[k]) >= 100]
    for k in shown:
        print(f"{k:>40.40} {h[k]:7d} {r[k]:7d}")
    rest_h = sum(h[k] for k in rows if k not in shown)
    rest_r = sum(r[k] for k in rows if k not in shown)
    print(f"{'everything else':>40} {rest_h:7d} {rest_r:7d}")
    print(f"{'total':>40} {sum(h.values()):7d} {sum(r.values()):7d}")


if __name__ == "__main__":
    main()
