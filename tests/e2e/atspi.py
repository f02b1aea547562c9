#!/usr/bin/python3
"""Reads and works the program through AT-SPI, as a screen reader or switch access does.

  atspi.py toggle PID NAME [SECONDS]   does the first action of the check box NAME of the
                                       program PID; prints the action's name
  atspi.py tree PID TITLE [SECONDS]    prints the children of the window TITLE, one a line:
                                       role <TAB> name <TAB> showing <TAB> description
  atspi.py focus PID [SECONDS]         prints role and name of the focused object
Each waits up to SECONDS (10) for the program to show what it asks for.
"""
import sys
import time

import pyatspi


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def walk(node, depth=0):
    yield node
    if depth > 8:
        return
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def until(seconds, find):
    deadline = time.monotonic() + seconds
    while True:
        found = find()
        if found is not None or time.monotonic() > deadline:
            return found
        time.sleep(0.05)


def find_in_app(pid, test):
    def find():
        app = application(pid)
        if app is None:
            return None
        for node in walk(app):
            try:
                if test(node):
                    return node
            except Exception:
                continue
        return None
    return find


def main():
    command, pid = sys.argv[1], int(sys.argv[2])
    if command == "toggle":
        name = sys.argv[3]
        seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 10
        box = until(seconds, find_in_app(pid, lambda n: n.getRole() == pyatspi.ROLE_CHECK_BOX and n.name == name))
        if box is None:
            sys.exit("no check box '%s'" % name)
        action = box.queryAction()
        print(action.getName(0))
        action.doAction(0)
    elif command == "tree":
        title = sys.argv[3]
        seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 10
        window = until(seconds, find_in_app(pid, lambda n: n.getRole() == pyatspi.ROLE_FRAME and n.name == title
                                            and n.childCount > 3))
        if window is None:
            sys.exit("no window '%s'" % title)
        for child in window:
            showing = child.getState().contains(pyatspi.STATE_SHOWING)
            print("%s\t%s\t%d\t%s" % (child.getRoleName(), child.name, showing, child.description))
    elif command == "focus":
        seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10
        node = until(seconds, find_in_app(pid, lambda n: n.getState().contains(pyatspi.STATE_FOCUSED)))
        if node is None:
            sys.exit("nothing focused")
        print("%s\t%s" % (node.getRoleName(), node.name))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
