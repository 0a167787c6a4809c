#!/usr/bin/python3
"""Runs the check that sources compile on their own on a small unity batch of two sources, of
which the second uses a header that only the first includes, and checks its verdict."""

import contextlib
import io
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_sources_alone  # noqa: E402

FIRST = '#include <vector>\nstd::vector<int> first;\n'
SECOND_FORGETS = 'std::vector<int> second;\n'
SECOND_INCLUDES = '#include <vector>\n' + SECOND_FORGETS


def verdict(second, checked='src'):
    """The checker's exit code and what it printed, for a batch of FIRST and second, checking the
    sources below the folder checked of the tree."""
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, 'src')
        os.makedirs(os.path.join(root, 'build', 'Unity'))
        os.makedirs(src)
        for name, text in (('first.cpp', FIRST), ('second.cpp', second)):
            with open(os.path.join(src, name), 'w') as file:
                file.write(text)
        batch = os.path.join(root, 'build', 'Unity', 'unity_0_cxx.cxx')
        with open(batch, 'w') as file:
            file.write(f'#include "{src}/first.cpp"\n#include "{src}/second.cpp"\n')
        # The batch itself compiles: the second source borrows the first one's include.
        entry = {'directory': os.path.join(root, 'build'), 'file': batch,
                 'command': f'g++ -std=c++20 -o batch.o -c {batch}'}
        with open(os.path.join(root, 'build', 'compile_commands.json'), 'w') as file:
            json.dump([entry], file)
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            code = check_sources_alone.main(['--build', os.path.join(root, 'build'), '--folders', os.path.join(root, checked)])
        return code, printed.getvalue()


def main():
    failures = []
    code, printed = verdict(SECOND_FORGETS)
    if code != 1 or 'second.cpp: does not compile on its own' not in printed or 'first.cpp:' in printed:
        failures.append('a source that borrows its batch neighbour\'s include was not named alone:\n' + printed)
    code, printed = verdict(SECOND_INCLUDES)
    if code != 0:
        failures.append('two sources that include what they use were refused:\n' + printed)
    code, printed = verdict(SECOND_INCLUDES, checked='tests')
    if code != 1:
        failures.append('a check that found no sources passed:\n' + printed)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
