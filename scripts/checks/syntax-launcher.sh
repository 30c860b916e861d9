#!/usr/bin/env bash
# Compiler launcher of the file-by-file check: parses the file and stands a stamp in for its
# object, so the whole tree is read on its own file by file at the cost of a parse.
#   syntax-launcher.sh COMPILER ARGS... -o OBJECT ...
set -u
out=
prev=
for a in "$@"; do
    [ "$prev" = "-o" ] && out=$a
    prev=$a
done
"$@" -fsyntax-only || exit $?
[ -z "$out" ] || : >"$out"
