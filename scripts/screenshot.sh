#!/usr/bin/env bash
# Starts one of our programs under Xvfb, waits, and saves a PNG of the screen.
#   scripts/screenshot.sh OUT.png [--wait SECONDS] [--size WxH] PROGRAM [ARGS...]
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
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$prog" "$xvfb" 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb "$@" &
prog=$!
sleep "$wait"
DISPLAY=$display import -window root "$out"
echo "saved $out"
