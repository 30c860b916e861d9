#!/usr/bin/env bash
# Layout (.clang-format) of every C++ file, and naming (.clang-tidy) of every C++ file changed
# since the commit named in scripts/checks/style-base. Layout is cheap, so the whole tree is
# checked each time; naming needs a parse per file, so only files touched since that fixed commit
# (whole files, not lines) are read again. A clean clone gives the same answer every time; move
# the base forward when the whole tree passes the naming check. Naming needs the compile commands
# of a configured build.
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

layout=$(git ls-files -z '*.h' '*.cpp' | xargs -0 -r -n 50 -P "${JOBS:-$(nproc)}" \
    clang-format-14 --dry-run --Werror 2>&1 | grep -E '^[^ ].*: (error|warning):' | cut -d: -f1 | sort -u)
if [ -n "$layout" ]; then
    echo "$layout"
    echo "style: the files above break the layout of .clang-format (clang-format-14 -i fixes them)"
    status=1
fi

if [ ! -f "$build/compile_commands.json" ]; then
    echo "style: no $build/compile_commands.json: configure the build first"
    exit 1
fi
# Files in a batched (unity) build have no compile command of their own: clang-tidy takes the
# flags of the nearest entry, which are those of the same target.
changed=$(git diff --name-only --diff-filter=d "$base" -- '*.h' '*.cpp')
naming=""
if [ -n "$changed" ]; then
    naming=$(printf '%s\n' $changed | xargs -r -n 4 -P "${JOBS:-$(nproc)}" \
        clang-tidy-14 -p "$build" -quiet -extra-arg=-Wno-unknown-warning-option \
        -extra-arg=-Wno-error 2>/dev/null | grep -A2 'readability-identifier-naming')
fi
if [ -n "$naming" ]; then
    echo "$naming"
    echo "style: the names above break the naming of .clang-tidy"
    status=1
fi
[ $status -eq 0 ] && echo "style: the layout of every file, and the naming of the files changed since ${base:0:12}, keep the house rules"
exit $status
