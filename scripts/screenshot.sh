#!/usr/bin/env bash
# Starts one of our programs under Xvfb, waits, and saves a PNG of the screen.
#   scripts/screenshot.sh OUT.png [--wait SECONDS] [--size WxH] PROGRAM [ARGS...]
# The program runs on its own virtual display (Xvfb picks a free one) with a temporary
# runtime folder; the script fails when the program ends before the picture is taken.
set -euo pipefail
out=$1; shift
wait=3; size=1024x768
while [ $# -gt 0 ]; do
    case $1 in
        --wait) wait=$2; shift 2 ;;
        --size) size=$2; shift 2 ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: $0 OUT.png [--wait S] [--size WxH] PROGRAM [ARGS...]" >&2; exit 2; }

work=$(mktemp -d)
xvfb=; prog=
cleanup() {
    if [ -n "$prog" ]; then kill "$prog" 2>/dev/null || true; wait "$prog" 2>/dev/null || true; fi
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
    return 0
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "screenshot: Xvfb did not start" >&2; exit 1; }
display=:$(head -n1 "$work/display")

mkdir -m 700 "$work/runtime"
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" "$@" &
prog=$!
sleep "$wait"
if ! kill -0 "$prog" 2>/dev/null; then
    status=0; wait "$prog" || status=$?
    prog=
    echo "screenshot: $1 ended (status $status) before the picture was taken" >&2
    exit 1
fi
DISPLAY=$display import -window root "$out"
echo "saved $out"
