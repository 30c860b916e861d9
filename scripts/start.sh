#!/usr/bin/env bash
# Installs what is needed, builds Tavirexo and starts it on its sample tables.
# The build writes a few Paradox tables into build/generator/app/samples; the program's directory
# list starts in the folder it is started from, so it is started there.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"
# A configured tree is not configured again: the build re-runs CMake itself when a list changed.
[ -f "$root/build/build.ninja" ] || cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target tavirexo
cd "$root/build/generator/app/samples"
exec "$root/build/generator/app/tavirexo"
