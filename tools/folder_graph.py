#!/usr/bin/env python3
"""Prints which source folders include which, and fails when they do not form a layering.

A folder here is a directory under src/ with its own CMakeLists.txt (the engine's core folders
belong to src/engine, whose build file makes one library of them); every header and source file
counts for the nearest such folder above it. The graph must have no cycle, and each folder's
library must link exactly the libraries of the folders it includes: a folder that includes
another without linking it builds by luck, and one that links a folder it never includes carries
a dependency nobody needs.

    tools/folder_graph.py [--why] [--doc FILE] [SRC]

prints the folders lowest first with what each includes (--why: the file that first does) and
exits 1 on a cycle or a link line that differs from the includes. With --doc, the folder order
written in FILE (the fenced block under its "## Folder order" heading) must name every folder
once and put each after every folder it includes: one row a line, the row's folders separated
by commas, then, after two spaces or more, what the row is.
"""

import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
LIBRARY = re.compile(r"hoop_add_library\(\s*(\w+)(.*?)\)", re.DOTALL)
SOURCES = (".h", ".hpp", ".cpp")


def folders_of(src):
    """Each folder with a build file, as its path under src/, longest first for lookups."""
    found = [p.parent.relative_to(src).as_posix() for p in src.rglob("CMakeLists.txt")]
    return sorted((f for f in found if f != "."), key=len, reverse=True)


def folder_of(path, folders):
    for folder in folders:
        if path == folder or path.startswith(folder + "/"):
            return folder
    return None


def include_graph(src, folders):
    """{folder: {included folder: first file that includes it}} over every file under src/."""
    graph = {f: {} for f in folders}
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCES:
            continue
        rel = path.relative_to(src).as_posix()
        here = folder_of(rel, folders)
        if here is None:
            continue
        for included in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if not (src / included).is_file():
                continue
            there = folder_of(included, folders)
            if there and there != here:
                graph[here].setdefault(there, f"{rel} includes {included}")
    return graph


def libraries(src, folders):
    """{folder: (library name, set of our libraries it links)} for folders that add one."""
    found = {}
    for folder in folders:
        text = (src / folder / "CMakeLists.txt").read_text(encoding="utf-8")
        text = re.sub(r"#.*", "", text)
        for name, body in LIBRARY.findall(text):
            deps = body.split("DEPS", 1)[1].split() if "DEPS" in body else []
            found[folder] = (name, {d for d in deps if d.startswith("hoop_")})
            break
    return found


def cycles(graph):
    """The strongly connected groups of more than one folder (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node]):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                group.append(top)
                if top == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


def lowest_first(graph):
    """The folders in an order where each comes after everything it includes."""
    order, placed = [], set()
    remaining = sorted(graph)
    while remaining:
        ready = [f for f in remaining if set(graph[f]) <= placed]
        order.extend(ready)
        placed.update(ready)
        remaining = [f for f in remaining if f not in placed]
    return order


def documented_order(doc):
    """The rows of folders in the fenced block under the doc's "## Folder order" heading."""
    text = doc.read_text(encoding="utf-8")
    section = text.split("\n## Folder order", 1)[1] if "\n## Folder order" in text else ""
    block = section.split("```", 2)[1] if section.count("```") >= 2 else ""
    rows = []
    for line in block.splitlines():
        names = re.split(r"\s{2,}", line.strip(), maxsplit=1)[0]
        if names:
            rows.append([n.strip() for n in names.split(",")])
    return rows


def check_doc(doc, graph):
    """Lines saying where the doc's folder order differs from the graph; none when it holds."""
    rows = documented_order(doc)
    if not rows:
        return [f"{doc}: no fenced block under a '## Folder order' heading"]
    problems, row_of = [], {}
    for i, row in enumerate(rows):
        for folder in row:
            if folder in row_of:
                problems.append(f"{doc}: {folder} is listed twice")
            elif folder not in graph:
                problems.append(f"{doc}: {folder} is listed but has no build file under src/")
            row_of.setdefault(folder, i)
    for folder in sorted(set(graph) - set(row_of)):
        problems.append(f"{doc}: {folder} is missing from the folder order")
    for folder, i in sorted(row_of.items()):
        for there in sorted(graph.get(folder, {})):
            if there in row_of and row_of[there] >= i:
                problems.append(f"{doc}: {folder} includes {there}, which is not listed before it")
    return problems


def main(argv):
    why = "--why" in argv
    args = [a for a in argv if a != "--why"]
    doc = None
    if "--doc" in args:
        at = args.index("--doc")
        doc = Path(args[at + 1])
        del args[at:at + 2]
    src = Path(args[0]) if args else Path(__file__).resolve().parent.parent / "src"
    folders = folders_of(src)
    graph = include_graph(src, folders)

    groups = cycles(graph)
    if groups:
        for group in groups:
            print(f"cycle between {', '.join(group)}:")
            for folder in group:
                for there, reason in sorted(graph[folder].items()):
                    if there in group:
                        print(f"  {folder} -> {there}: {reason}")
        return 1

    failed = False
    libs = libraries(src, folders)
    ours = {name for name, _ in libs.values()}
    for folder in lowest_first(graph):
        needs = sorted(graph[folder])
        print(f"{folder}: {' '.join(needs) if needs else '-'}")
        if why:
            for there in needs:
                print(f"    {graph[folder][there]}")
        if folder not in libs:
            continue
        name, links = libs[folder]
        links &= ours
        wanted = {libs[f][0] for f in needs if f in libs}
        for missing in sorted(wanted - links):
            print(f"  {name} includes {missing}'s headers but does not link it")
            failed = True
        for extra in sorted(links - wanted):
            print(f"  {name} links {extra} but includes none of its headers")
            failed = True
    if doc:
        for problem in check_doc(doc, graph):
            print(problem)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
