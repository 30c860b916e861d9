#!/usr/bin/env bash
# Every C++ file of the tree compiled on its own (no batches) by clang with warnings as errors:
# a file that leans on an include another file of its batch made, or code only GCC takes, fails
# here rather than in a user's file-by-file or clang build. Files are only parsed
# (syntax-launcher.sh): that finds both faults at a fraction of a build's time.
#   compile-alone.sh [build-folder]     (default: build-alone)
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build-alone}
jobs=${JOBS:-$(nproc)}
if ! command -v clang++ >/dev/null; then
    echo "compile-alone: clang++ is missing (scripts/install-deps.sh installs it)"
    exit 1
fi
# Generated sources (moc, uic) only need what generates them, not the libraries of their target.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DSUITE_UNITY=OFF -DSUITE_WERROR=ON \
    -DCMAKE_AUTOGEN_ORIGIN_DEPENDS=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$root/scripts/checks/syntax-launcher.sh" \
    -DCMAKE_C_COMPILER_LAUNCHER="$root/scripts/checks/syntax-launcher.sh" >/dev/null || exit 1
mapfile -t objects < <(ninja -C "$build" -t targets all | grep -E '\.o: (CXX|C)_COMPILER' | cut -d: -f1)
if ninja -C "$build" -j "$jobs" -k 0 "${objects[@]}" >"$build/compile-alone.log" 2>&1; then
    echo "compile-alone: ${#objects[@]} files compile on their own with clang, warnings as errors"
    exit 0
fi
grep -E '(error|warning):|^FAILED' "$build/compile-alone.log" | head -40
echo "compile-alone: the files above do not compile on their own with clang (log: $build/compile-alone.log)"
exit 1
