"""Runs a tool of tools/ over a small source tree written for the test."""

import subprocess
import sys
import tempfile
from pathlib import Path


def run_over(tool, files):
    """Writes {path under src/: text} to a fresh folder and runs `tool` on it."""
    with tempfile.TemporaryDirectory() as root:
        src = Path(root)
        for path, text in files.items():
            (src / path).parent.mkdir(parents=True, exist_ok=True)
            (src / path).write_text(text)
        return subprocess.run([sys.executable, str(tool), str(src)], capture_output=True,
                              text=True)
