#!/usr/bin/env bash
# C++ files compiled on their own (no batches) by clang with warnings as errors: a file that
# leans on an include another file of its batch made, or code only GCC takes, fails here rather
# than in a user's file-by-file or clang build. Files are only parsed (parse-alone.py), which
# finds both faults at a fraction of a build's time. As the naming check, it reads the files
# changed since the commit in scripts/checks/style-base and those including a changed header
# (ALL=1: every file).
#   compile-alone.sh [build-folder]     (default: build-alone)
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build-alone}
jobs=${JOBS:-$(nproc)}
cd "$root" || exit 1
if ! command -v clang++ >/dev/null; then
    echo "compile-alone: clang++ is missing (scripts/install-deps.sh installs it)"
    exit 1
fi
base=$(sed -e 's/#.*//' -e '/^ *$/d' scripts/checks/style-base)
if [ "${ALL:-0}" != 1 ] && ! git cat-file -e "$base^{commit}" 2>/dev/null; then
    echo "compile-alone: the base commit $base is not in this clone (a shallow clone?)"
    exit 1
fi
if [ "${ALL:-0}" = 1 ]; then
    files=$(git ls-files '*.cpp')
else
    # The changed files, and the files that include a changed header.
    files=$(git diff --name-only --diff-filter=d "$base" -- '*.cpp')
    for header in $(git diff --name-only --diff-filter=d "$base" -- '*.h'); do
        files+=$'\n'$(git grep -l -F "#include \"$header\"" -- '*.cpp')
    done
    files=$(printf '%s\n' $files | sort -u)
fi
if [ -z "$files" ]; then
    echo "compile-alone: no C++ file changed since ${base:0:12}"
    exit 0
fi
# Configured only when there is something to parse: a configure costs minutes on a loaded machine.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DSUITE_UNITY=OFF -DSUITE_WERROR=ON >/dev/null || exit 1
# Each file once: a second target compiling the same file adds nothing to the check.
count=$(printf '%s\n' $files | python3 scripts/checks/parse-alone.py "$build" "$jobs" "$build/compile-alone.log")
status=$?
if [ -z "$count" ]; then
    echo "compile-alone: parse-alone.py stopped (log: $build/compile-alone.log)"
    exit 1
fi
if [ "$count" -eq 0 ]; then
    echo "compile-alone: no C++ file changed since ${base:0:12}"
    exit $status
fi
if [ $status -eq 0 ]; then
    echo "compile-alone: $count files compile on their own with clang, warnings as errors"
    exit 0
fi
grep -E '(error|warning):|^FAILED' "$build/compile-alone.log" | head -40
echo "compile-alone: the files above do not compile on their own with clang (log: $build/compile-alone.log)"
exit 1
