#!/usr/bin/python3
"""Checks the includes of the sources against the layer order of the folders.

A file under src/<folder>/ may include headers of its own folder and of folders in lower layers
only; folders in one layer stand side by side and do not include each other. Files in folders that
link no Qt Widgets (their widget sub-folders excepted) may include neither a header of Qt's Widgets
or PrintSupport modules nor one of the project's folders that link them; files in folders that link
Qt Core only (their Gui sub-folders excepted) no header of Qt's Gui either, and no project header
but those of the same kind of folders. Only the print folders include headers of Qt's PrintSupport
module (the program loads the code that links it on first use). POSIX and <sys/...>
headers are included only under the POSIX folders, and there only in .cpp files. Prints each
offending include with its file and line, and exits 1.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def arguments(argv=None):
    parser = argparse.ArgumentParser()
    parser.add_argument('--src', required=True)
    parser.add_argument('--layers', nargs='+', required=True,
                        help='the layers, lowest first; a layer is one folder or several, blank-separated')
    parser.add_argument('--no-widgets', nargs='*', default=[])
    parser.add_argument('--widget-folders', nargs='*', default=[])
    parser.add_argument('--no-gui', nargs='*', default=[])
    parser.add_argument('--gui-folders', nargs='*', default=[])
    parser.add_argument('--gui-include', default='')
    parser.add_argument('--widgets-include', default='')
    parser.add_argument('--printsupport-include', default='')
    parser.add_argument('--print-folders', nargs='*', default=[])
    parser.add_argument('--posix-folders', nargs='*', default=[])
    return parser.parse_args(argv)


# The headers of the operating system's own interfaces (POSIX and Linux), which the C and C++
# standard libraries do not offer.
POSIX_PREFIXES = ('sys/', 'arpa/', 'net/', 'netinet/', 'linux/', 'bits/')
POSIX_HEADERS = {
    'aio.h', 'dirent.h', 'dlfcn.h', 'fcntl.h', 'fnmatch.h', 'ftw.h', 'glob.h', 'grp.h', 'iconv.h',
    'ifaddrs.h', 'langinfo.h', 'libgen.h', 'mntent.h', 'mqueue.h', 'netdb.h', 'poll.h', 'pthread.h',
    'pwd.h', 'regex.h', 'sched.h', 'semaphore.h', 'spawn.h', 'strings.h', 'syslog.h', 'termios.h',
    'unistd.h', 'utime.h', 'utmpx.h', 'wordexp.h',
}


def is_posix(header):
    return header in POSIX_HEADERS or header.startswith(POSIX_PREFIXES)


def module_headers(include_dirs, modules):
    """The names of the headers the Qt modules install, such as "QWidget" and "QtWidgets/QWidget"."""
    names = set()
    for folder in include_dirs:
        for module in modules:
            path = os.path.join(folder, module) if os.path.basename(folder) != module else folder
            if not os.path.isdir(path):
                continue
            for name in os.listdir(path):
                names.add(name)
                names.add(module + '/' + name)
    return names


def under(path, folders):
    return any(path == f or path.startswith(f + '/') for f in folders)


def main(argv=None):
    args = arguments(argv)
    rank = {}
    for index, layer in enumerate(args.layers):
        for folder in layer.split():
            rank[folder] = index
    order = ' < '.join(args.layers)
    include_dirs = [d for d in (args.widgets_include + ';' + args.printsupport_include).split(';') if d]
    forbidden = module_headers(include_dirs, ('QtWidgets', 'QtPrintSupport'))
    print_headers = module_headers(include_dirs, ('QtPrintSupport',))
    gui_dirs = [d for d in args.gui_include.split(';') if d]
    gui_headers = module_headers(gui_dirs, ('QtGui',)) | forbidden

    def widget_free(path):
        return under(path, args.no_widgets) and not under(path, args.widget_folders)

    def gui_free(path):
        return under(path, args.no_gui) and not under(path, args.gui_folders)

    faults = []
    for root, _, files in os.walk(args.src):
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(root, name)
            relative = os.path.relpath(path, args.src)
            if '/' not in relative:
                continue  # the shared precompiled header
            folder = relative.split('/')[0]
            if folder not in rank:
                faults.append(f'{relative}: folder "{folder}" has no place in the layer order ({order})')
                continue
            no_widgets = widget_free(relative)
            no_gui = gui_free(relative)
            no_print = bool(args.print_folders) and not under(relative, args.print_folders)
            posix_allowed = under(relative, args.posix_folders) and name.endswith('.cpp')
            with open(path, encoding='utf-8', errors='replace') as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    kind, header = match.groups()
                    if kind == '"' and '/' in header:
                        target = header.split('/')[0]
                        if target not in rank:
                            continue
                        if rank[target] > rank[folder] or (rank[target] == rank[folder] and target != folder):
                            faults.append(f'{relative}:{number}: includes "{header}": {folder} may not '
                                          f'include {target} (layers, lowest first: {order})')
                        elif no_widgets and not widget_free(header):
                            faults.append(f'{relative}:{number}: includes "{header}": {folder} links no Qt '
                                          f'Widgets, and {os.path.dirname(header)} does')
                        elif no_gui and not gui_free(header):
                            faults.append(f'{relative}:{number}: includes "{header}": '
                                          f'{os.path.dirname(relative)} links Qt Core only, and '
                                          f'{os.path.dirname(header)} links Qt Gui')
                    elif kind == '<' and no_print and header in print_headers:
                        faults.append(f'{relative}:{number}: includes <{header}>: only '
                                      f'{", ".join(args.print_folders)} use Qt\'s print support')
                    elif kind == '<' and no_widgets and header in forbidden:
                        faults.append(f'{relative}:{number}: includes <{header}>: {folder} links no Qt Widgets')
                    elif kind == '<' and no_gui and header in gui_headers:
                        faults.append(f'{relative}:{number}: includes <{header}>: '
                                      f'{os.path.dirname(relative)} links Qt Core only')
                    elif kind == '<' and is_posix(header) and not posix_allowed:
                        faults.append(f'{relative}:{number}: includes <{header}>: system headers stay in the '
                                      f'.cpp files of {", ".join(args.posix_folders)}')
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} include(s) break the layers')
        return 1
    print('layers: every include keeps the order')
    return 0


if __name__ == '__main__':
    sys.exit(main())
