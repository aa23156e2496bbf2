#!/usr/bin/env python3
"""Fails when a function of the game or the app runs over the line limit.

A function that does several jobs hides each of them; past a screenful it is hard to see what
it does at all. The engine's folders are left out: their long functions are tables (the field
kinds, the renderer's passes) that read best whole.

    tools/function_length.py [--limit N] [--skip FOLDER]... SRC

prints `file:line: NAME is N lines (limit L)` for each function over the limit, counted from the
first line of its declaration to its closing brace, and exits 1 if there is any. Lambdas and
local classes count as part of the function they are in. The reading is a brace count over the
text with comments, strings and preprocessor lines blanked, which is all the code here needs.
"""

import argparse
import re
import sys
from pathlib import Path

SOURCES = (".h", ".hpp", ".cpp")
CLASS = re.compile(r"\b(class|struct|union|enum)\b[^()]*$")
NAMESPACE = re.compile(r"\b(namespace|extern)\b[^()]*$")
ACCESS = re.compile(r"^\s*(public|private|protected)\s*:(?!:)")
NAME = re.compile(r"((?:[~\w:]*)operator\s*(?:\(\)|[^\s(]+)|[~\w:]+(?:<[^()]*>)?)\s*\(")


def blank(text):
    """The text with comments, string and character literals and preprocessor lines turned to
    spaces, newlines kept, so brace counts and line numbers stay true."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and not (text[i] == "\n" and text[i - 1] != "\\"):
                out.append("\n" if text[i] == "\n" else " ")
                i += 1
            continue
        if c == "/" and text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
            continue
        if c == "/" and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.extend("\n" if ch == "\n" else " " for ch in text[i:end])
            i = end
            continue
        raw = re.match(r'R"([^(\s]*)\(', text[i:i + 20]) if c == "R" else None
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + raw.group(1) + '"', i)
            end = n if end < 0 else end + len(raw.group(1)) + 2
            out.extend("\n" if ch == "\n" else " " for ch in text[i:end])
            i = end
            continue
        if c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            # A digit separator (1'000) is not a character literal.
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (min(j + 1, n) - i))
            i = j + 1
            continue
        line_start = c == "\n" or (line_start and c in " \t")
        out.append(c)
        i += 1
    return "".join(out)


def kind_of(header):
    """What a brace opened at namespace or class level begins: a namespace, a class, a function
    body or something else (an initialiser)."""
    if NAMESPACE.search(header):
        return "namespace"
    if CLASS.search(header):
        return "class"
    # Only an `=` outside the parentheses makes an initialiser: a default argument does not.
    flat, depth = "", 0
    for ch in re.sub(r"operator\s*\S+", "", header):
        depth -= ch == ")"
        flat += ch if depth == 0 else ""
        depth += ch == "("
    if "=" in flat:
        after = flat.rsplit("=", 1)[1]
        return "function" if "(" in after or "[" in after else "other"
    return "function" if ")" in header else "other"


def functions(text):
    """(name, first line, line count) of every function defined in the text."""
    text = blank(text)
    found = []
    # Each open brace: its kind and, for a function, its name and first line.
    stack = []
    header_start = 0
    # A constructor whose member initialisers use braces: its name and first line, until its
    # body opens.
    pending = None
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        inside = stack and stack[-1][0] in ("function", "block", "other", "argument")
        if c == ";" and not inside:
            header_start = i + 1
            pending = None
        elif c == "{":
            if inside:
                stack.append(("block", None, None))
            elif pending:
                stack.append(("function",) + pending)
                pending = None
            elif text.count("(", header_start, i) > text.count(")", header_start, i):
                # A braced argument or default value inside the declaration itself.
                stack.append(("argument", None, None))
                i += 1
                continue
            else:
                header = ACCESS.sub("", text[header_start:i])
                lead = len(header) - len(header.lstrip())
                start = text.count("\n", 0, i - len(header) + lead) + 1
                name = NAME.search(header)
                stack.append((kind_of(header), name.group(1).strip() if name else "?", start))
            header_start = i + 1
        elif c == "}" and stack:
            kind, name, start = stack.pop()
            if kind == "argument":
                i += 1
                continue
            if kind == "function":
                # After a member's brace initialiser, or a lambda called to make one.
                if text[i + 1:].lstrip()[:1] in (",", "{", "(", ")"):
                    pending = (name, start)
                else:
                    found.append((name, start, text.count("\n", 0, i) + 1 - start + 1))
            header_start = i + 1
        i += 1
    return found


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src", type=Path)
    parser.add_argument("--limit", type=int, default=80)
    parser.add_argument("--skip", action="append", default=None,
                        help="a folder under SRC to leave out (default: engine)")
    args = parser.parse_args(argv)
    skipped = args.skip if args.skip is not None else ["engine"]
    over = []
    for path in sorted(args.src.rglob("*")):
        rel = path.relative_to(args.src).as_posix()
        if path.suffix not in SOURCES or any(rel.startswith(s + "/") for s in skipped):
            continue
        for name, line, count in functions(path.read_text(encoding="utf-8", errors="replace")):
            if count > args.limit:
                over.append(f"{rel}:{line}: {name} is {count} lines (limit {args.limit})")
    for line in over:
        print(line)
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
