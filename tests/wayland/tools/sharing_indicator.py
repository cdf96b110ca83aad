#!/usr/bin/python3
"""Where gnome-shell's top bar shows its "Stop Screen Sharing" button, the indicator of a running
remote desktop or screen sharing session, read through the accessibility bus:

  sharing_indicator.py     prints "x y width height" on the screen; exit code 1 when not shown
"""

import sys
import warnings

warnings.filterwarnings("ignore", category=DeprecationWarning)
import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def find(node, wanted, depth=0):
    try:
        if wanted(node):
            return node
        count = node.get_child_count() if depth < 25 else 0
    except GLib.Error:
        return None
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            continue
        found = child is not None and find(child, wanted, depth + 1)
        if found:
            return found
    return None


def main():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_name() != "gnome-shell":
            continue
        button = find(app, lambda n: n.get_role() == Atspi.Role.PUSH_BUTTON and n.get_name() == "Stop Screen Sharing"
                      and n.get_state_set().contains(Atspi.StateType.SHOWING))
        if button is not None:
            r = Atspi.Component.get_extents(button.get_component_iface(), Atspi.CoordType.SCREEN)
            print(r.x, r.y, r.width, r.height)
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
