#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the normal build with all
# tests, then the address+undefined sanitizer build with the tests that opt in.
# JOBS=n limits the parallel build and test jobs (default: every core).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${JOBS:-$(nproc)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# Leaks inside system libraries (fontconfig, X) are not ours.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
bash "$root/scripts/install-deps.sh" || exit 1

status=0
echo "== normal build"
# CMake's own Release flags, as a user's Release build has them; warnings stop this build.
rm -rf "$root/build/test-results"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_WERROR=ON \
    -UCMAKE_CXX_FLAGS_RELEASE -UCMAKE_C_FLAGS_RELEASE >/dev/null || exit 1
cmake --build "$root/build" -j "$jobs" || exit 1
(cd "$root/build" && ctest -j "$jobs" --output-on-failure --no-tests=error) || status=1
bash "$root/scripts/checks/skipped.sh" "$root/build"

echo "== source checks"
python3 "$root/scripts/checks/include-direction.py" || status=1
JOBS=$jobs bash "$root/scripts/checks/style.sh" "$root/build" || status=1
JOBS=$jobs bash "$root/scripts/checks/compile-alone.sh" "$root/build-alone" || status=1

echo "== sanitizer build"
# Unoptimised, which compiles fastest; line tables are all the sanitizers' reports need.
rm -rf "$root/build-asan/test-results"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DSUITE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DSUITE_WERROR=ON \
    -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DCMAKE_C_FLAGS_DEBUG="-O0 -g1" >/dev/null || exit 1
cmake --build "$root/build-asan" -j "$jobs" --target sanitized_tests || exit 1
(cd "$root/build-asan" && ctest -j "$jobs" -L sanitize --output-on-failure --no-tests=error) || status=1
bash "$root/scripts/checks/skipped.sh" "$root/build-asan"

exit $status
