#!/usr/bin/env bash
# After a test run without the shared Paradox samples: one line naming the tests that skipped
# for want of them, so they cannot vanish unnoticed. Silent when the samples are there.
# Reads the result files each test process writes into test-results/ of the build folder.
#   skipped-samples.sh [build-folder]
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
samples=$(realpath -m "$root/../shared/paradox/samples")
[ -d "$samples" ] && exit 0
names=$(python3 - "$build/test-results" <<'PY'
import glob, sys, xml.etree.ElementTree as ET
for f in sorted(glob.glob(sys.argv[1] + "/*.xml")):
    try:
        root = ET.parse(f).getroot()
    except ET.ParseError:
        continue
    for case in root.iter("testcase"):
        for child in case:
            if "sample tables not found" in (child.get("message") or "") + (child.text or ""):
                print(case.get("classname") + "." + case.get("name"))
                break
PY
)
names=$(printf '%s\n' "$names" | sed '/^$/d' | sort -u)
count=$(printf '%s\n' "$names" | sed '/^$/d' | wc -l)
echo "samples: $samples is missing, $count sample test(s) skipped: $(printf '%s\n' "$names" | paste -sd ' ')"
