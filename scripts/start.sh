#!/usr/bin/env bash
# Installs what is needed, builds Tavirexo and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target tavirexo
exec "$root/build/generator/app/tavirexo"
