#!/usr/bin/env bash
# Builds the Debian package from the release build and checks it as Debian would: lintian with
# no error and no warning (and none of its hardening notes, which it only shows as information),
# the stack protector in the program, then the desktop entry and the AppStream metainfo as
# installed by the package.
#   tools/check-package.sh        prints the package's path on success
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
# Only the program and its manual page: the package needs nothing else of the release tree.
cmake --build --preset release -j "$(nproc)" --target hoophop hoophop_docs

out=build/release/package
rm -rf "$out"
(cd build/release && cpack -G DEB -B "$PWD/package" >package.log 2>&1) ||
    { cat build/release/package.log; exit 1; }
debs=("$out"/hoophop_*.deb)
deb=${debs[0]}
echo "package: $deb"

failed=0
report=$(lintian --display-info --fail-on error,warning "$deb" 2>&1) || failed=1
# CI runs as root, which lintian remarks on every time.
report=$(grep -v 'root privileges' <<<"$report" || true)
[ -n "$report" ] && echo "$report"
if grep -q 'hardening-' <<<"$report"; then
    echo "package: the program is not built with all of the distribution's hardening"
    failed=1
fi

tree=$out/contents
dpkg-deb -x "$deb" "$tree"
symbols=$(readelf --dyn-syms --wide "$tree/usr/games/hoophop")
if ! grep -q '__stack_chk_fail' <<<"$symbols"; then
    echo "package: the program has no stack protector"
    failed=1
fi
desktop-file-validate "$tree"/usr/share/applications/*.desktop || failed=1
# --no-net: the check must not depend on the network, nor on which addresses it reaches.
appstreamcli validate --no-net "$tree"/usr/share/metainfo/*.metainfo.xml || failed=1

if [ "$failed" -ne 0 ]; then
    echo "package: checks failed"
    exit 1
fi
echo "package: lintian, desktop-file-validate and appstreamcli validate found nothing to fix"
