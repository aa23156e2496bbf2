#!/usr/bin/env python3
"""tools/function_length.py over small source trees: which functions it counts, and how long."""

import unittest
from pathlib import Path

from source_tree import run_over

TOOL = Path(__file__).resolve().parents[2] / "tools" / "function_length.py"


def lines(n, text="    x += 1;\n"):
    return text * n


# Each case: {file under src/: text}, the lines the tool must print (none: it passes).
CASES = {
    "a function at the limit passes, one line more fails from its first line": (
        {
            "game/a.cpp": "int Short() {\n" + lines(78) + "}\n\n"
            "static int\nLong(int a,\n     int b) {\n" + lines(77) + "}\n",
        },
        ["game/a.cpp:82: Long is 81 lines (limit 80)"],
    ),
    "a lambda and a local class count as part of their function": (
        {
            "game/a.cpp": "void Outer() {\n    auto f = [] {\n" + lines(40) + "    };\n"
            "    struct Local {\n        void Inner() {\n" + lines(40) + "        }\n    };\n}\n",
        },
        ["game/a.cpp:1: Outer is 88 lines (limit 80)"],
    ),
    "a member defined in its class, after an access label, is named and counted": (
        {
            "game/a.h": "namespace g {\nclass A : public B {\npublic:\n    A() : m_X{1}, m_Y{2} {\n"
            + lines(80) + "    }\n    int m_X{0};\n};\n}  // namespace g\n",
        },
        ["game/a.h:4: A is 82 lines (limit 80)"],
    ),
    "a long table, and braces in comments, strings and macros, are no function": (
        {
            "game/a.cpp": "const int kTable[] = {\n" + lines(90, "    1,\n") + "};\n"
            "#define OPEN {\n"
            "int F() {  // }\n    const char* s = \"}\";\n    /* } */\n" + lines(79) + "}\n",
        },
        ["game/a.cpp:94: F is 83 lines (limit 80)"],
    ),
    "a braced default argument does not end the declaration": (
        {
            "game/a.cpp": "void F(std::function<void()> f = {}) {\n" + lines(80) + "}\n",
        },
        ["game/a.cpp:1: F is 82 lines (limit 80)"],
    ),
    "the engine's folders are left out": (
        {"engine/a.cpp": "void F() {\n" + lines(100) + "}\n"},
        [],
    ),
}


class FunctionLength(unittest.TestCase):
    def test_cases(self):
        for name, (files, expected) in CASES.items():
            with self.subTest(name):
                run = run_over(TOOL, files)
                self.assertEqual(run.stdout.splitlines(), expected)
                self.assertEqual(run.returncode, 1 if expected else 0)


if __name__ == "__main__":
    unittest.main()
