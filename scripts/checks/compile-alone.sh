#!/usr/bin/env bash
# C++ files compiled on their own (no batches) by clang with warnings as errors: a file that
# leans on an include another file of its batch made, or code only GCC takes, fails here rather
# than in a user's file-by-file or clang build. Files are only parsed (syntax-launcher.sh), which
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
# Generated sources (moc, uic) only need what generates them, not the libraries of their target;
# nothing is linked (link-stub.sh).
launchers=$root/scripts/checks
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DSUITE_UNITY=OFF -DSUITE_WERROR=ON \
    -DCMAKE_AUTOGEN_ORIGIN_DEPENDS=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$launchers/syntax-launcher.sh" \
    -DCMAKE_C_COMPILER_LAUNCHER="$launchers/syntax-launcher.sh" \
    -DCMAKE_CXX_LINKER_LAUNCHER="$launchers/link-stub.sh" \
    -DCMAKE_C_LINKER_LAUNCHER="$launchers/link-stub.sh" >/dev/null || exit 1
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
# One object per file: a second target compiling the same file adds nothing to the check.
mapfile -t objects < <(printf '%s\n' $files | python3 -c '
import json, os, shlex, sys
root, build = sys.argv[1], sys.argv[2]
wanted = {os.path.join(root, line.strip()) for line in sys.stdin if line.strip()}
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    if entry["file"] in wanted:
        wanted.discard(entry["file"])
        words = shlex.split(entry["command"])
        print(words[words.index("-o") + 1])
' "$root" "$build")
if [ ${#objects[@]} -eq 0 ]; then
    echo "compile-alone: no C++ file changed since ${base:0:12}"
    exit 0
fi
if ninja -C "$build" -j "$jobs" -k 0 "${objects[@]}" >"$build/compile-alone.log" 2>&1; then
    echo "compile-alone: ${#objects[@]} objects compile on their own with clang, warnings as errors"
    exit 0
fi
grep -E '(error|warning):|^FAILED' "$build/compile-alone.log" | head -40
echo "compile-alone: the files above do not compile on their own with clang (log: $build/compile-alone.log)"
exit 1
