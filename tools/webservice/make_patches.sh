#!/usr/bin/env bash
# Makes the local web service's patch archives from their sources: every folder
# patch-src/NAME/ becomes data/patches/NAME.zip holding the folder's files under their paths
# relative to it. The archives are reproducible (fixed file times, sorted entries, no extra
# fields), so running the script again changes nothing unless a source changed.
#
# usage: tools/webservice/make_patches.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$here/patch-src"
out="$here/data/patches"
mkdir -p "$out"
command -v zip > /dev/null || { echo "make_patches: the zip program is missing (scripts/bootstrap installs it)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for dir in "$src"/*/; do
    name="$(basename "$dir")"
    copy="$work/$name"
    cp -R "$dir" "$copy"
    find "$copy" -exec touch -h -d '2020-01-01 00:00:00' {} +
    rm -f "$work/$name.zip"
    (cd "$copy" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$work/$name.zip")
    if ! cmp -s "$work/$name.zip" "$out/$name.zip"; then
        cp "$work/$name.zip" "$out/$name.zip"
        echo "made $out/$name.zip"
    fi
done
