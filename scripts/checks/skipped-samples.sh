#!/usr/bin/env bash
# After a test run without the shared Paradox samples: one line naming the tests that skipped
# for want of them, so they cannot vanish unnoticed. Silent when the samples are there.
#   skipped-samples.sh [build-folder]
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
samples=$(realpath -m "$root/../shared/paradox/samples")
[ -d "$samples" ] && exit 0
names=$(awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 } /sample tables not found/ && name != "" { print name; name = "" }' \
    "$build/Testing/Temporary/LastTest.log" 2>/dev/null | sort -u)
count=$(printf '%s\n' "$names" | sed '/^$/d' | wc -l)
echo "samples: $samples is missing, $count sample test(s) skipped: $(printf '%s\n' "$names" | paste -sd ' ')"
