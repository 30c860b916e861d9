#!/usr/bin/env python3
"""Includes point down only: programs -> components -> platform.

- platform/rtl includes nothing of ours outside platform/rtl;
- the rest of platform/ includes only platform/;
- a component (generator, grid, explorer, streams, profiler, packages/<name>) includes platform/
  and itself, never another component and never one of its own programs;
- a program (a demo*, app or cli folder) includes platform/, its own component and itself, never
  another program;
- tests and benchmarks may also include platform/testsupport, and a developer tool (a file below
  a tools/ folder) may show any component;
- test support (a testsupport/ folder: platform/testsupport, a component's, packages/testsupport)
  is included only by tests, benchmarks, developer tools and other test support, never by code
  that ships;
- packages/outside is a project outside the suite, built against the installed packages: it may
  include any package.
Prints one line per include that breaks a rule and exits 1 when there is one.
"""
import pathlib
import re
import subprocess
import sys

root = pathlib.Path(__file__).resolve().parents[2]
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
program_dir = re.compile(r'^(demo\w*|app|cli)$')


def unit_of(path):
    """(kind, component, program) of a repository path."""
    parts = pathlib.PurePosixPath(path).parts
    if parts[0] == 'platform':
        return ('rtl' if parts[1:2] == ('rtl',) else 'platform'), None, None
    # packages/<name>; a header right in packages/ or in packages/testsupport is what the packages share.
    size = 2 if parts[0] == 'packages' and len(parts) > 2 and parts[1] != 'testsupport' else 1
    component = '/'.join(parts[:size])
    rest = parts[size:]
    if len(rest) > 1 and program_dir.match(rest[0]):
        return 'program', component, component + '/' + rest[0]
    return 'component', component, None


def broken(source, target):
    kind, component, program = unit_of(source)
    tkind, tcomponent, tprogram = unit_of(target)
    source_parts = set(pathlib.PurePosixPath(source).parts)
    if 'testsupport' in pathlib.PurePosixPath(target).parts and not {'tests', 'bench', 'tools', 'testsupport'} & source_parts:
        return 'code that ships includes test support'
    if target.startswith('platform/testsupport/') and {'tests', 'bench'} & source_parts:
        return False  # every test and benchmark may use the test support
    if 'tools' in pathlib.PurePosixPath(source).parts and tkind == 'component':
        return False  # a developer tool shows components; nothing ships or links it
    if component == 'packages/outside' and target.startswith(('packages/', 'platform/')):
        return False  # an outside project uses the installed packages
    if kind == 'rtl':
        return tkind != 'rtl' and 'the run-time library depends on nothing'
    if kind == 'platform':
        return tkind not in ('rtl', 'platform') and 'platform code includes a component or program'
    if tkind in ('rtl', 'platform'):
        return False
    if tcomponent == 'packages' and component.startswith('packages/'):
        return False  # what the packages share sits right in packages/
    if tcomponent != component:
        return 'includes another component sideways'
    if tkind == 'program' and tprogram != program:
        return 'includes a program' if kind == 'component' else 'includes another program'
    return False


def main():
    files = subprocess.run(['git', 'ls-files', '*.h', '*.cpp'], cwd=root, capture_output=True, text=True,
                           check=True).stdout.split()
    faults = 0
    for name in files:
        path = root / name
        if not path.is_file():
            continue
        for number, line in enumerate(path.read_text(encoding='utf-8', errors='replace').splitlines(), 1):
            match = include.match(line)
            if not match:
                continue
            target = match.group(1)
            # A header beside the file (no folder in the name) belongs to the same folder.
            if (path.parent / target).is_file() and '/' not in target:
                continue
            if not (root / target).is_file():
                continue  # generated (moc, ui) or a system header in quotes
            reason = broken(name, target)
            if reason:
                print(f'{name}:{number}: {reason}: "{target}"')
                faults += 1
    if faults:
        print(f'include-direction: {faults} include(s) point the wrong way')
        return 1
    print(f'include-direction: {len(files)} files, every include points down')
    return 0


if __name__ == '__main__':
    sys.exit(main())
