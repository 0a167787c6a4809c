#!/usr/bin/python3
"""Runs the include checker on small source trees, one include each, and checks its verdict."""

import contextlib
import io
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

# (file, include line, whether the checker lets it pass)
CASES = [
    ('session/a.cpp', '#include <QLabel>', False),
    ('session/a.cpp', '#include <QtWidgets/QLabel>', False),
    ('session/a.cpp', '#include "dialogs/input_box.h"', False),
    ('session/a.cpp', '#include "platform/widgets/list_view.h"', False),
    ('session/a.cpp', '#include "settings/app_settings.h"', True),
    ('session/a.cpp', '#include "platform/system/files.h"', True),
    ('session/a.cpp', '#include <QString>', True),
    ('platform/widgets/a.cpp', '#include <QLabel>', True),
    ('app/a.cpp', '#include "dialogs/input_box.h"', True),
    ('app/a.cpp', '#include <QLabel>', True),
    ('routines/a.cpp', '#include "session/session_engine.h"', False),
    ('app/a.cpp', '#include <sys/stat.h>', False),
    ('app/a.cpp', '#include <unistd.h>', False),
    ('session/a.cpp', '#include <netinet/in.h>', False),
    ('app/a.cpp', '#include <cstdio>', True),
    ('platform/system/a.cpp', '#include <sys/stat.h>', True),
    ('platform/system/a.cpp', '#include <unistd.h>', True),
    ('platform/system/a.h', '#include <unistd.h>', False),
    ('routines/a.cpp', '#include <QImage>', False),
    ('routines/a.cpp', '#include <QtGui/QImage>', False),
    ('routines/a.cpp', '#include "platform/graphics/bitmap.h"', False),
    ('routines/a.cpp', '#include "platform/system/files.h"', True),
    ('routines/desktop/a.cpp', '#include <QImage>', True),
    ('routines/desktop/a.cpp', '#include "platform/graphics/bitmap.h"', True),
    ('routines/a.cpp', '#include "routines/desktop/a.h"', False),
    ('routines/a.cpp', '#include <QLabel>', False),
    ('settings/a.cpp', '#include <QImage>', True),
    ('settings/a.cpp', '#include "platform/graphics/bitmap.h"', True),
    ('app/a.cpp', '#include <QPrinter>', False),
    ('app/a.cpp', '#include <QtPrintSupport/QPrinter>', False),
    ('platform/print/a.cpp', '#include <QPrinter>', False),
    ('platform/print/module/a.cpp', '#include <QPrinter>', True),
]


def verdict(file, line):
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, 'src')
        widgets = os.path.join(root, 'qt', 'QtWidgets')
        gui = os.path.join(root, 'qt', 'QtGui')
        printing = os.path.join(root, 'qt', 'QtPrintSupport')
        for module, header in ((widgets, 'QLabel'), (gui, 'QImage'), (printing, 'QPrinter')):
            os.makedirs(module)
            open(os.path.join(module, header), 'w').close()
        path = os.path.join(src, file)
        os.makedirs(os.path.dirname(path))
        with open(path, 'w') as source:
            source.write(line + '\n')
        argv = ['--src', src, '--layers', 'platform', 'routines', 'settings', 'dialogs', 'session', 'app',
                '--no-widgets', 'platform', 'routines', 'settings', 'session',
                '--widget-folders', 'platform/widgets', 'platform/print/module', '--widgets-include', widgets,
                '--no-gui', 'platform', 'routines', '--gui-folders', 'platform/graphics', 'platform/widgets',
                'platform/print/module', 'routines/desktop', '--gui-include', gui,
                '--printsupport-include', printing, '--print-folders', 'platform/print/module',
                '--posix-folders', 'platform']
        with contextlib.redirect_stdout(io.StringIO()):
            return check_layers.main(argv) == 0


def main():
    wrong = [(file, line, passes) for file, line, passes in CASES if verdict(file, line) != passes]
    for file, line, passes in wrong:
        print(f'{file}: {line}: expected the checker to {"pass" if passes else "refuse"} it')
    return 1 if wrong else 0


if __name__ == '__main__':
    sys.exit(main())
