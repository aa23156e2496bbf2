#!/usr/bin/env python3
"""tools/folder_graph.py over small source trees: what it must refuse and what it must pass."""

import unittest
from pathlib import Path

from source_tree import run_over

TOOL = Path(__file__).resolve().parents[2] / "tools" / "folder_graph.py"


def lib(name, deps=""):
    return f"hoop_add_library({name}\n    SOURCES x.cpp\n    DEPS {deps}\n)\n"


def doc(*rows):
    return "# Notes\n\n## Folder order\n\nText.\n\n```\n" + "\n".join(rows) + "\n```\n"


LAYERED = {
    "low/CMakeLists.txt": lib("hoop_low"),
    "low/a.h": "",
    "mid/CMakeLists.txt": lib("hoop_mid"),
    "mid/m.h": "",
    "high/CMakeLists.txt": lib("hoop_high", "hoop_low"),
    "high/b.cpp": '#include "low/a.h"\n',
}

# Each case: {file under src/: text}, whether the tool must pass, a line its output must hold,
# and the doc checked with --doc (none: no --doc).
CASES = {
    "a layering passes and prints lowest first": (
        {
            "low/CMakeLists.txt": lib("hoop_low", "hoop_engine_x"),
            "low/a.h": "#pragma once\n",
            "high/CMakeLists.txt": lib("hoop_high", "hoop_low"),
            "high/b.cpp": '#include "low/a.h"\n#include <vector>\n',
        },
        True,
        "high: low",
    ),
    "a cycle through a source file fails and names the file": (
        {
            "low/CMakeLists.txt": lib("hoop_low", "hoop_high"),
            "low/a.cpp": '#include "high/b.h"\n',
            "high/CMakeLists.txt": lib("hoop_high", "hoop_low"),
            "high/b.h": '#include "low/a.h"\n',
            "low/a.h": "",
        },
        False,
        "low -> high: low/a.cpp includes high/b.h",
    ),
    "an include the link line lacks fails": (
        {
            "low/CMakeLists.txt": lib("hoop_low"),
            "low/a.h": "",
            "high/CMakeLists.txt": lib("hoop_high"),
            "high/b.cpp": '#include "low/a.h"\n',
        },
        False,
        "hoop_high includes hoop_low's headers but does not link it",
    ),
    "a linked folder nothing includes fails": (
        {
            "low/CMakeLists.txt": lib("hoop_low"),
            "low/a.h": "",
            "high/CMakeLists.txt": lib("hoop_high", "hoop_low # what for?"),
            "high/b.cpp": "",
        },
        False,
        "hoop_high links hoop_low but includes none of its headers",
    ),
    "a nested folder with its own build file is a folder of its own": (
        {
            "eng/CMakeLists.txt": lib("hoop_eng"),
            "eng/core/a.h": '#include "eng/ui/b.h"\n',
            "eng/ui/CMakeLists.txt": lib("hoop_eng_ui", "hoop_eng"),
            "eng/ui/b.h": '#include "eng/core/a.h"\n',
        },
        False,
        "cycle between eng, eng/ui",
    ),
    "a documented order with rows and notes passes": (
        {**LAYERED, "doc.md": doc("low, mid      the bottom", "high          low")},
        True,
        "high: low",
    ),
    "a folder listed in the row of one it includes fails": (
        {**LAYERED, "doc.md": doc("low, high", "mid")},
        False,
        "doc.md: high includes low, which is not listed before it",
    ),
    "a folder the doc leaves out fails": (
        {**LAYERED, "doc.md": doc("low", "high    and")},
        False,
        "doc.md: mid is missing from the folder order",
    ),
}


class FolderGraph(unittest.TestCase):
    def test_cases(self):
        for name, (files, passes, expected) in CASES.items():
            with self.subTest(name):
                args = ["--doc", "{root}/doc.md"] if "doc.md" in files else []
                run = run_over(TOOL, files, args)
                self.assertEqual(run.returncode == 0, passes, run.stdout)
                self.assertIn(expected, run.stdout)


if __name__ == "__main__":
    unittest.main()
