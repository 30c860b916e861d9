#!/usr/bin/env bash
# Linker launcher of the file-by-file check: the objects are stamps, so nothing is linked. A
# program stands in as one that does nothing, so a build step that runs it still passes.
set -u
out=
prev=
for a in "$@"; do
    [ "$prev" = "-o" ] && out=$a
    prev=$a
done
[ -n "$out" ] || exit 0
case "$out" in
*.so | *.so.* | *.a) : >"$out" ;;
*) printf '#!/bin/sh\nexit 0\n' >"$out" && chmod +x "$out" ;;
esac
