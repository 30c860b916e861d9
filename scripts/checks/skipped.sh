#!/usr/bin/env bash
# After a test run: every test case that skipped, grouped by the reason it gave, so a skip that
# would hide a fault cannot go unnoticed. Without the shared Paradox samples it also says so in one
# line. Reads the result files each test process writes into test-results/ of the build folder.
#   skipped.sh [build-folder]
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
samples=$(realpath -m "$root/../shared/paradox/samples")
python3 - "$build/test-results" "$samples" <<'PY'
import collections, glob, os, sys, xml.etree.ElementTree as ET
results, samples = sys.argv[1], sys.argv[2]
reasons = collections.defaultdict(set)
for f in sorted(glob.glob(results + "/*.xml")):
    try:
        root = ET.parse(f).getroot()
    except ET.ParseError:
        continue
    for case in root.iter("testcase"):
        for child in case:
            if child.tag == "skipped":
                text = (child.get("message") or child.text or "").strip()
                # GoogleTest puts "file:line\n" before the reason.
                reason = text.splitlines()[-1] if text else "no reason given"
                reasons[reason].add(case.get("classname") + "." + case.get("name"))
count = sum(len(names) for names in reasons.values())
print(f"skipped: {count} test case(s) in {os.path.basename(os.path.dirname(results))}")
for reason in sorted(reasons):
    names = sorted(reasons[reason])
    print(f"  {reason}: {len(names)}: {' '.join(names)}")
if not os.path.isdir(samples):
    sampled = sum(len(n) for r, n in reasons.items() if "sample tables not found" in r)
    print(f"samples: {samples} is missing, {sampled} sample test(s) skipped")
PY
