#!/usr/bin/env bash
# Linker launcher of the file-by-file check: the objects are stamps, so nothing is linked; the
# stamp stands in for the program or library that a later file's build may wait for.
set -u
out=
prev=
for a in "$@"; do
    [ "$prev" = "-o" ] && out=$a
    prev=$a
done
[ -z "$out" ] || : >"$out"
