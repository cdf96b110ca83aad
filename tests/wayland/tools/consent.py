#!/usr/bin/python3
"""Answers GNOME's "Remote desktop" consent dialog (xdg-desktop-portal-gnome) through the
accessibility bus, as a user would with the mouse:

  consent.py accept SECONDS      turns "Allow remote interaction" on, then presses Share
  consent.py share-off SECONDS   presses Share with the switch left off
  consent.py cancel SECONDS      presses Cancel
  consent.py shown SECONDS       only waits for the dialog; prints its title and its switch's state

Each waits up to SECONDS for the dialog. The exit code is 1 when no dialog came.

Each look runs in a fresh process: libatspi keeps what it first saw of an application that was
still building its window, so a later look in the same process would not see the dialog.
"""

import subprocess
import sys
import time

NOT_THERE = 3


def look(mode):
    import warnings

    warnings.filterwarnings("ignore", category=DeprecationWarning)
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib

    def find(node, wanted, depth=0):
        try:  # an application that has just gone away raises
            if wanted(node):
                return node
            count = node.get_child_count() if depth < 15 else 0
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

    def act(node, action):
        for i in range(node.get_n_actions()):
            if node.get_action_name(i) == action:
                return node.do_action(i)
        raise RuntimeError(f"{node.get_name()} has no action {action}")

    def has(node, state):
        return node.get_state_set().contains(state)

    desktop = Atspi.get_desktop(0)
    dialog = None
    for i in range(desktop.get_child_count()):
        try:
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == "xdg-desktop-portal-gnome":
                dialog = find(app, lambda n: n.get_role() == Atspi.Role.FRAME and n.get_name() == "Remote desktop")
        except GLib.Error:
            continue
        if dialog:
            break
    if dialog is None:
        return NOT_THERE
    switch = find(dialog, lambda n: n.get_role() == Atspi.Role.CHECK_BOX and n.get_name() == "Allow remote interaction")
    if switch is None:
        return NOT_THERE  # still being built
    # GTK 4 names a button by its mnemonic and its label: "_Share Share".
    label = "Cancel" if mode == "cancel" else "Share"
    button = find(dialog, lambda n: n.get_role() == Atspi.Role.PUSH_BUTTON and label in (n.get_name() or "").split())
    if button is None:
        return NOT_THERE
    if mode == "shown":
        print("title=" + dialog.get_name())
        print("switch=" + ("on" if has(switch, Atspi.StateType.CHECKED) else "off"))
        return 0
    if mode == "accept":
        if not has(switch, Atspi.StateType.CHECKED):
            act(switch, "toggle")
        # Share becomes sensitive once the dialog has seen the switch change.
        deadline = time.monotonic() + 10
        while not has(button, Atspi.StateType.SENSITIVE) and time.monotonic() < deadline:
            time.sleep(0.1)
    act(button, "click")
    print(f"{mode}: done")
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] in ("accept", "share-off", "cancel", "shown"):
        deadline = time.monotonic() + float(argv[2])
        while True:
            code = subprocess.call([sys.executable, __file__, "--look", argv[1]])
            if code != NOT_THERE:
                return code
            if time.monotonic() >= deadline:
                print("no Remote desktop dialog", file=sys.stderr)
                return 1
            time.sleep(0.3)
    if len(argv) == 3 and argv[1] == "--look":
        return look(argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
