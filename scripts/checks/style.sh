#!/usr/bin/env bash
# Layout (.clang-format) and naming (.clang-tidy) of the C++ lines changed since the commit named
# in scripts/checks/style-base. "Changed" is that fixed commit against the checkout, so a clean
# clone gives the same answer every time and older lines never fail; move the base forward only
# when every line after it passes. Naming needs the compile commands of a configured build.
#   style.sh [build-folder]     (default: build)
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
cd "$root" || exit 1
base=$(sed -e 's/#.*//' -e '/^ *$/d' scripts/checks/style-base)
if ! git cat-file -e "$base^{commit}" 2>/dev/null; then
    echo "style: the base commit $base is not in this clone (a shallow clone?)"
    exit 1
fi
status=0

layout=$(git clang-format-14 --binary clang-format-14 --diff --extensions h,cpp "$base" 2>&1)
case "$layout" in
    "" | "no modified files to format" | "clang-format did not modify any files") ;;
    *)
        echo "$layout"
        echo "style: the lines above break the layout of .clang-format (git clang-format-14 $base fixes them)"
        status=1
        ;;
esac

if [ ! -f "$build/compile_commands.json" ]; then
    echo "style: no $build/compile_commands.json: configure the build first"
    exit 1
fi
naming=$(git diff -U0 --no-color "$base" -- '*.h' '*.cpp' |
    clang-tidy-diff-14.py -p1 -path "$build" -quiet -j "${JOBS:-$(nproc)}" \
        -extra-arg=-Wno-unknown-warning-option -extra-arg=-Wno-error 2>/dev/null |
    grep -A2 'readability-identifier-naming')
if [ -n "$naming" ]; then
    echo "$naming"
    echo "style: the names above break the naming of .clang-tidy"
    status=1
fi
[ $status -eq 0 ] && echo "style: the lines changed since ${base:0:12} keep the layout and the naming"
exit $status
