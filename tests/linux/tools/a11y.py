#!/usr/bin/python3
"""Finds, reads and operates a program's windows through the accessibility bus (AT-SPI), as a
screen reader would.

  a11y.py dump PID                    every accessible of the program, one line each
  a11y.py wait PID SECONDS            waits until the program is on the bus with a window
  a11y.py press PID NAME [N]          presses the push button named NAME (its first action), N times
  a11y.py set-text PID TEXT           replaces the text of the program's single-line text field
  a11y.py items PID                   the list's entries, one per line, in order
  a11y.py wait-alert PID SECONDS      waits for a message box; prints its title and texts
  a11y.py extents PID ROLE NAME       "x y width height" on the screen of the first such accessible
  a11y.py select-row PID N            selects row N (from 0) of the list, as a click on it would

Dump lines: "<depth> <role> name=<name> states=<a,b> at=<x,y,w,h> text=<text>".
A role is named as in the dump ("push_button", "list_box"; "push button" too): by the role itself,
not by the name that the library gives it, which changes between its versions ("push button" in
2.46, "button" in 2.56).
The exit code is 1 when what was asked for is not found.
"""

import sys
import time
import warnings

import gi

warnings.filterwarnings("ignore", category=DeprecationWarning)  # the interface getters still work

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def applications(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                yield app
        except gi.repository.GLib.Error:
            continue


def walk(node, depth=0):
    yield depth, node
    try:
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return
    for i in range(count):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def everything(pid):
    for app in applications(pid):
        yield from walk(app)


# The roles that the tests name, by names of their own, matched by the role itself: the library's
# names change between its versions (2.46 calls a push button "push button", 2.56 "button", and
# renames its enum value, keeping PUSH_BUTTON as an alias).
ROLES = {
    name: getattr(Atspi.Role, name.upper())
    for name in ("frame", "dialog", "alert", "push_button", "check_box", "text", "label", "table", "tree_table",
                 "table_cell", "list", "list_box", "list_item")
}


def role(name):
    """The role named "push_button" (or "push button"); an unknown name raises KeyError."""
    return ROLES[name.replace(" ", "_")]


def role_of(node):
    """The node's role as the dump writes it: its name in ROLES, else the library's name for it."""
    found = node.get_role()
    for name, known in ROLES.items():
        if found == known:
            return name
    return Atspi.role_get_name(found).replace(" ", "_")


def text_of(node):
    text = node.get_text_iface()
    if text is None:
        return None
    return Atspi.Text.get_text(text, 0, Atspi.Text.get_character_count(text))


def states(node):
    state_set = node.get_state_set()
    return [s.value_nick for s in state_set.get_states()]


def extents(node):
    component = node.get_component_iface()
    if component is None:
        return None
    r = Atspi.Component.get_extents(component, Atspi.CoordType.SCREEN)
    return r.x, r.y, r.width, r.height


def describe(depth, node):
    line = f"{depth} {role_of(node)} name={node.get_name()}"
    line += " states=" + ",".join(states(node))
    at = extents(node)
    if at is not None:
        line += " at=%d,%d,%d,%d" % at
    text = text_of(node)
    if text is not None:
        line += " text=" + text.replace("\n", "\\n")
    return line


def find(pid, role_name, name=None):
    wanted = role(role_name)
    for _, node in everything(pid):
        if node.get_role() == wanted and (name is None or node.get_name() == name):
            return node
    return None


def wait_for(seconds, look):
    deadline = time.monotonic() + seconds
    while True:
        found = look()
        if found or time.monotonic() >= deadline:
            return found
        time.sleep(0.1)


def item_text(item):
    """A cell's own text, or its name, or the text of the label inside it."""
    text = text_of(item)
    if text:
        return text
    if item.get_name():
        return item.get_name()
    for _, node in walk(item):
        if node.get_role() == Atspi.Role.LABEL:
            return text_of(node) or node.get_name() or ""
    return text or ""


def list_items(pid):
    """The entries of the list: the cells of the table (a tree view) or the items of a list."""
    for _, node in everything(pid):
        if node.get_role() in (Atspi.Role.TABLE, Atspi.Role.TREE_TABLE, Atspi.Role.LIST, Atspi.Role.LIST_BOX):
            items = []
            for depth, child in walk(node):
                if depth == 0:
                    continue
                if child.get_role() in (Atspi.Role.TABLE_CELL, Atspi.Role.LIST_ITEM):
                    items.append(item_text(child))
            return items
    return None


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    command, pid = argv[1], int(argv[2])
    if command == "dump":
        for depth, node in everything(pid):
            print(describe(depth, node))
        return 0
    if command == "wait":
        return 0 if wait_for(float(argv[3]), lambda: find(pid, "frame")) else 1
    if command == "press":
        button = find(pid, "push_button", argv[3])
        if button is None or not button.get_state_set().contains(Atspi.StateType.ENABLED):
            print(f"no enabled push button {argv[3]}", file=sys.stderr)
            return 1
        for _ in range(int(argv[4]) if len(argv) > 4 else 1):
            Atspi.Action.do_action(button.get_action_iface(), 0)
        return 0
    if command == "set-text":
        field = find(pid, "text")
        if field is None or field.get_editable_text_iface() is None:
            print("no editable text field", file=sys.stderr)
            return 1
        Atspi.EditableText.set_text_contents(field.get_editable_text_iface(), argv[3])
        return 0
    if command == "items":
        items = list_items(pid)
        if items is None:
            print("no list", file=sys.stderr)
            return 1
        for item in items:
            print(item)
        return 0
    if command == "wait-alert":
        alert = wait_for(float(argv[3]), lambda: find(pid, "alert") or find(pid, "dialog"))
        if alert is None:
            return 1
        print("title=" + (alert.get_name() or ""))
        for depth, node in walk(alert):
            if node.get_role() == Atspi.Role.LABEL:
                print("label=" + (text_of(node) or node.get_name() or ""))
        return 0
    if command == "select-row":
        table = find(pid, "table")
        if table is None or table.get_table_iface() is None:
            print("no table", file=sys.stderr)
            return 1
        return 0 if Atspi.Table.add_row_selection(table.get_table_iface(), int(argv[3])) else 1
    if command == "extents":
        node = find(pid, argv[3], argv[4] if len(argv) > 4 else None)
        if node is None or extents(node) is None:
            return 1
        print("%d %d %d %d" % extents(node))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
