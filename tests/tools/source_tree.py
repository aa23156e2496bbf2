"""Runs a tool of tools/ over a small source tree written for the test."""

import subprocess
import sys
import tempfile
from pathlib import Path


def run_over(tool, files, args=()):
    """Writes {path under src/: text} to a fresh folder and runs `tool` on it, after `args`, in
    which {root} stands for that folder."""
    with tempfile.TemporaryDirectory() as root:
        src = Path(root)
        for path, text in files.items():
            (src / path).parent.mkdir(parents=True, exist_ok=True)
            (src / path).write_text(text)
        given = [a.replace("{root}", root) for a in args]
        return subprocess.run([sys.executable, str(tool), *given, str(src)], capture_output=True,
                              text=True)
