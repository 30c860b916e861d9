#!/usr/bin/env python3
"""Parses C++ files on their own with the flags of a configured build (compile-alone.sh).

Reads the file names on standard input; each is parsed once (-fsyntax-only) with the flags of its
first compile command. Only what a parse needs is generated first: the moc and uic output of the
targets those files belong to. Building objects through the build's own graph would also generate,
compile and link every library those targets link to, which is most of the tree.
  parse-alone.py BUILD-FOLDER JOBS LOG     prints the number of files parsed; exit 1 on a failure
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

# The build folder absolute: the moc steps run inside their own folders.
build, jobs, log = os.path.abspath(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
wanted = {os.path.abspath(line.strip()) for line in sys.stdin if line.strip()}


def parse_command(words):
    """The compile command without its object and dependency outputs, as a parse."""
    kept, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-MT", "-MF", "-MQ"):
            skip = True
        elif word not in ("-MD", "-MMD"):
            kept.append(word)
    return kept + ["-fsyntax-only"]


parses, autogen = [], set()
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    if entry["file"] not in wanted:
        continue
    wanted.discard(entry["file"])
    words = shlex.split(entry["command"])
    # <folder>/CMakeFiles/<target>.dir/...: the target's moc and uic step, when it has one.
    found = re.match(r"(.*?)/?CMakeFiles/([^/]+)\.dir/", words[words.index("-o") + 1])
    if found:
        folder = os.path.join(build, found.group(1))
        info = os.path.join(folder, "CMakeFiles", found.group(2) + "_autogen.dir", "AutogenInfo.json")
        if os.path.exists(info):
            autogen.add((folder, info))
    parses.append((entry["directory"], entry["file"], parse_command(words)))


def run(folder, command):
    done = subprocess.run(command, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return done.returncode, done.stdout


# Forms wrapped by qt_wrap_ui are custom commands outside any target's autogen step.
listed = subprocess.run(["ninja", "-C", build, "-t", "targets", "all"], stdout=subprocess.PIPE, text=True).stdout
forms = sorted({line.split(":")[0] for line in listed.splitlines()
                if re.match(r"(?!/)(.*/)?ui_[^/]*\.h: CUSTOM_COMMAND$", line) and "_autogen/" not in line})

failed = False
with open(log, "w") as out, concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    if forms:
        code, text = run(build, ["ninja"] + forms)
        if code != 0:
            failed = True
            out.write(f"FAILED: uic of {' '.join(forms)}\n{text}")
    steps = [(info, pool.submit(run, folder, ["cmake", "-E", "cmake_autogen", info, "Debug"]))
             for folder, info in sorted(autogen)]
    for info, step in steps:
        code, text = step.result()
        if code != 0:
            failed = True
            out.write(f"FAILED: moc/uic of {info}\n{text}")
    if not failed:
        steps = [(name, pool.submit(run, folder, command)) for folder, name, command in parses]
        for name, step in steps:
            code, text = step.result()
            if code != 0:
                failed = True
                out.write(f"FAILED: {name}\n")
            out.write(text)
print(len(parses))
sys.exit(1 if failed else 0)
