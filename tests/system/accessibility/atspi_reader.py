#!/usr/bin/python3
"""Reads the game through the accessibility bus (AT-SPI), as a screen reader does.

Usage: atspi_reader.py COMMAND [ARGUMENTS]
  tree                       every window of the game with its elements: role 'name' - 'description'
  showing ROLE NAME          a window with that role and name is on the screen
  element ROLE NAME          prints the description of the showing element with that role and name
  named ROLE PREFIX          prints the name of the showing element of that role whose name starts so
  focused                    prints the role and name of the element with the keyboard focus in
                             the active window
  alert                      prints the texts of the showing alert
  items ROLE NAME            prints the items of a list, one per line: 'name - description'
Exits 1 when the game or the element is not found within a few seconds.
"""
import sys
import time

import pyatspi

APPLICATION = "Kelvane"
WAIT_SECONDS = 10


def application():
    for accessible in pyatspi.Registry.getDesktop(0):
        if accessible is not None and accessible.name == APPLICATION:
            return accessible
    return None


def children(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield child


def is_showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def walk(accessible):
    yield accessible
    for child in children(accessible):
        yield from walk(child)


def line(accessible, depth):
    states = accessible.getState()
    notes = []
    if not states.contains(pyatspi.STATE_SHOWING):
        notes.append("not showing")
    if states.contains(pyatspi.STATE_FOCUSED):
        notes.append("focused")
    if not states.contains(pyatspi.STATE_ENABLED):
        notes.append("disabled")
    text = "  " * depth + f"{accessible.getRoleName()} '{accessible.name}'"
    if accessible.description:
        text += f" - '{accessible.description}'"
    if notes:
        text += f" ({', '.join(notes)})"
    return text


def print_tree(accessible, depth=0, shown_items=8):
    print(line(accessible, depth))
    kids = list(children(accessible))
    for child in kids[:shown_items] if accessible.getRole() == pyatspi.ROLE_LIST else kids:
        print_tree(child, depth + 1)
    if accessible.getRole() == pyatspi.ROLE_LIST and len(kids) > shown_items:
        print("  " * (depth + 1) + f"... {len(kids) - shown_items} more")


def find(predicate):
    """The first showing element of the game for which the predicate holds, waited for."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        game = application()
        if game is not None:
            for accessible in walk(game):
                try:
                    if is_showing(accessible) and predicate(accessible):
                        return accessible
                except Exception:  # an element gone while it was read
                    pass
        if time.monotonic() > deadline:
            return None
        time.sleep(0.2)


def main(arguments):
    command = arguments[0] if arguments else ""
    if command == "tree":
        game = find(lambda accessible: accessible.getRole() == pyatspi.ROLE_APPLICATION)
        if game is None:
            return 1
        for window in children(game):
            if is_showing(window):
                print_tree(window)
        return 0
    if command in ("showing", "element", "items") and len(arguments) == 3:
        role, name = arguments[1], arguments[2]
        found = find(lambda a: a.getRoleName() == role and a.name == name)
        if found is None:
            return 1
        if command == "element":
            print(found.description)
        elif command == "items":
            for item in children(found):
                print(f"{item.name} - {item.description}")
        return 0
    if command == "named" and len(arguments) == 3:
        role, prefix = arguments[1], arguments[2]
        found = find(lambda a: a.getRoleName() == role and a.name.startswith(prefix))
        if found is None:
            return 1
        print(found.name)
        return 0
    if command == "focused":
        window = find(lambda a: a.getState().contains(pyatspi.STATE_ACTIVE))
        found = None
        if window is not None:
            # Qt marks a list's current item focused even while the focus is elsewhere: the
            # list itself tells whether it has the focus.
            found = next((a for a in walk(window) if a is not window and is_showing(a)
                          and a.getRole() != pyatspi.ROLE_LIST_ITEM
                          and a.getState().contains(pyatspi.STATE_FOCUSED)), None)
        if found is None:
            return 1
        print(f"{found.getRoleName()} '{found.name}'")
        return 0
    if command == "alert":
        found = find(lambda a: a.getRole() == pyatspi.ROLE_ALERT)
        if found is None:
            return 1
        for accessible in walk(found):
            if accessible.getRole() == pyatspi.ROLE_LABEL and accessible.name:
                print(accessible.name)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
