#!/usr/bin/env bash
# Checks that every C++ file is formatted as .clang-format says, except the files listed in
# tools/format-baseline.txt that are still as they were when the list was last written: those
# predate the check, and each is held to it from its first change on.
#   tools/check-format.sh            the check (CI runs it)
#   tools/check-format.sh --list     prints the files that are not formatted, to write the list
set -euo pipefail
cd "$(dirname "$0")/.."

baseline=tools/format-baseline.txt
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')

# The files among "$@" that clang-format would change, one a line. One clang-format a file, so
# that parallel runs never interleave what they say; a name is one short write.
unformatted() {
    [ $# -eq 0 ] && return 0
    printf '%s\0' "$@" |
        xargs -0 -n 1 -P "$(nproc)" sh -c 'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 ||
            echo "$1"' sh |
        sort
}

if [ "${1:-}" = "--list" ]; then
    unformatted "${files[@]}"
    exit 0
fi

# The list was written at the last commit that changed it; a listed file changed since then
# (in a commit or in the work tree) is checked like any other. A clone without that history
# checks every file.
since=$(git log -1 --format=%H -- "$baseline" 2>/dev/null || true)
declare -A exempt=()
if [ -n "$since" ] && [ -f "$baseline" ]; then
    while IFS= read -r file; do
        [ -z "$file" ] && continue
        if git diff --quiet "$since" -- "$file" 2>/dev/null; then
            exempt[$file]=1
        fi
    done <"$baseline"
fi

checked=()
for file in "${files[@]}"; do
    [ -n "${exempt[$file]:-}" ] || checked+=("$file")
done
mapfile -t bad < <(unformatted "${checked[@]}")
if [ ${#bad[@]} -ne 0 ]; then
    echo "format: not formatted as .clang-format says (clang-format -i FILE):"
    printf '  %s\n' "${bad[@]}"
    exit 1
fi
echo "format: ${#checked[@]} C++ files formatted (${#exempt[@]} unchanged ones from before the check left alone)"
