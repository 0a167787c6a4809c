#!/usr/bin/python3
"""Checks that every source compiles on its own, outside the unity batches.

The optimised build compiles each target's sources in batches, where a file that forgot an include
still compiles because a file before it in its batch brought the header. This check compiles each
source of the given folders alone (syntax only) with the flags of its target, as the build's
compile_commands.json gives them; by default against the target's precompiled header, as the build
does, or with --no-pch without it, which also finds what a file takes from that header without
including it. Prints each source that fails with the compiler's first lines, and exits 1.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import time

UNITY_INCLUDE = re.compile(r'^#include "([^"]+)"', re.MULTILINE)


def arguments(argv=None):
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', required=True, help='a build folder with compile_commands.json')
    parser.add_argument('--folders', nargs='+', required=True,
                        help='the folders whose sources are checked (absolute, or relative to the current one)')
    parser.add_argument('--no-pch', action='store_true', help='compile without the precompiled header')
    parser.add_argument('--jobs', type=int, default=len(os.sched_getaffinity(0)))
    return parser.parse_args(argv)


def sources_of(entry):
    """The sources an entry compiles: those its unity batch includes, or its own file."""
    path = entry['file']
    if '/Unity/unity_' not in path:
        return [path]
    with open(path, encoding='utf-8') as batch:
        return UNITY_INCLUDE.findall(batch.read())


def command_for(entry, source, no_pch):
    """The entry's command made to check source alone: syntax only, no object written."""
    words = shlex.split(entry['command']) if 'command' in entry else list(entry['arguments'])
    checked = []
    skip = 0
    for index, word in enumerate(words):
        if skip:
            skip -= 1
            continue
        if word == '-o':
            skip = 1
        elif word == '-c':
            checked += ['-fsyntax-only', source]
            skip = 1
        elif no_pch and word == '-include' and words[index + 1].endswith(('cmake_pch.hxx', 'cmake_pch.hpp')):
            skip = 1
        elif no_pch and word == '-Winvalid-pch':
            pass
        else:
            checked.append(word)
    return checked


def main(argv=None):
    args = arguments(argv)
    folders = [os.path.realpath(folder) + os.sep for folder in args.folders]
    with open(os.path.join(args.build, 'compile_commands.json'), encoding='utf-8') as listing:
        entries = json.load(listing)

    work = {}
    for entry in entries:
        for source in sources_of(entry):
            source = os.path.realpath(source)
            if source.endswith('.cpp') and source.startswith(tuple(folders)):
                work.setdefault(source, (entry, command_for(entry, source, args.no_pch)))

    if not work:
        print('no sources of', *args.folders, 'in', args.build, '- nothing was checked')
        return 1

    def check(item):
        source, (entry, command) = item
        run = subprocess.run(command, cwd=entry['directory'], capture_output=True, text=True)
        return source, run.returncode, run.stderr

    began = time.monotonic()
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for source, code, errors in pool.map(check, sorted(work.items())):
            if code != 0:
                failed.append(source)
                lines = [line for line in errors.splitlines() if 'error' in line][:5]
                print(f'{source}: does not compile on its own', *lines, sep='\n    ')
    seconds = time.monotonic() - began
    print(f'{len(work)} sources checked on their own in {seconds:.0f} s'
          f' ({"without" if args.no_pch else "with"} the precompiled header); {len(failed)} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
