#!/usr/bin/python3
"""Finds a control of a running program as a screen reader does, through the desktop's
accessibility service (AT-SPI), by its role and its text, and prints the centre of the first one
shown as "x y" in screen coordinates (for xdotool). Waits until one shows, at most --seconds.
Exits 1, saying what it looked for, when none shows.

Usage: find_on_screen.py [--seconds N] [--program NAME] [--window TITLE] [--enabled] ROLE TEXT
  ROLE as AT-SPI names it ("push button", "table cell", "page tab", "menu item", ...);
  TEXT the control's accessible name (its caption or the cell's text) exactly;
  --program: only in the program of that accessible name (default: every program);
  --window: only in the program's window of that title;
  --enabled: only a control that is enabled (takes clicks and keys).
  find_on_screen.py --dump [--program NAME] prints the tree of controls that show, to find names.

The program must run with the accessibility bridge on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1) on a
session bus where at-spi-bus-launcher runs.
"""
import argparse
import sys
import time

import pyatspi


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def extents(node):
    """The control's place on the screen: x, y, width and height (all 0 where it has none)."""
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return 0, 0, 0, 0
    return box.x, box.y, box.width, box.height


def programs(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        program = desktop.getChildAtIndex(i)
        if program is not None and (name is None or program.name == name):
            yield program


def windows(name, title):
    """The programs called name (all for None), or their windows of that title."""
    for program in programs(name):
        if title is None:
            yield program
            continue
        for i in range(program.childCount):
            window = program.getChildAtIndex(i)
            if window is not None and window.name == title:
                yield window


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def find(node, role, text, only_enabled):
    """The first control below node (depth first) of role and text that shows on the screen."""
    if not showing(node) and node.getRoleName() != "application":
        return None
    if node.getRoleName() == role and node.name == text and (enabled(node) or not only_enabled):
        x, y, width, height = extents(node)
        if width > 0 and height > 0:
            return x + width // 2, y + height // 2
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = child is not None and find(child, role, text, only_enabled)
        if found:
            return found
    return None


def dump(node, depth=0):
    if not showing(node) and node.getRoleName() != "application":
        return
    print("%s%s '%s' %s" % ("  " * depth, node.getRoleName(), node.name, extents(node)))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            dump(child, depth + 1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--program")
    parser.add_argument("--window")
    parser.add_argument("--enabled", action="store_true")
    parser.add_argument("--dump", action="store_true")
    parser.add_argument("role", nargs="?")
    parser.add_argument("text", nargs="?")
    args = parser.parse_args()
    if args.dump:
        for window in windows(args.program, args.window):
            dump(window)
        return 0
    if args.role is None or args.text is None:
        parser.error("a role and a text are needed")
    deadline = time.monotonic() + args.seconds
    while True:
        for window in windows(args.program, args.window):
            try:
                found = find(window, args.role, args.text, args.enabled)
            except Exception:
                # A control that went away while it was looked at: look again.
                found = None
            if found:
                print("%d %d" % found)
                return 0
        if time.monotonic() > deadline:
            print("no %s%s \"%s\" shows on the screen" % ("enabled " if args.enabled else "", args.role, args.text),
                  file=sys.stderr)
            return 1
        time.sleep(0.2)


if __name__ == "__main__":
    sys.exit(main())
