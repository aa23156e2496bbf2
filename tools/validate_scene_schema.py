#!/usr/bin/env python3
"""Validates scene and prefab files against the schema `hoophop --print-schema` writes.

    validate_scene_schema.py SCHEMA FILE...

Scene files are JSON with // and /* */ comments; they are taken out (strings left whole) before
the schema judges a file. Prints `file: path in the file: message` for every problem and exits 1
when there is any.
"""
import json
import sys

from jsonschema import Draft202012Validator


def strip_comments(text):
    """The text with its comments blanked out, so line numbers stay where they were."""
    out = []
    i, n = 0, len(text)
    in_string = False
    while i < n:
        c = text[i]
        if in_string:
            out.append(c)
            if c == "\\" and i + 1 < n:
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:end]))
            i = end
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    Draft202012Validator.check_schema(schema)
    validator = Draft202012Validator(schema)
    problems = 0
    for name in argv[2:]:
        with open(name, encoding="utf-8") as f:
            document = json.loads(strip_comments(f.read()))
        for error in sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path)):
            where = "/".join(str(p) for p in error.absolute_path) or "(the file)"
            print(f"{name}: {where}: {error.message}")
            problems += 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
