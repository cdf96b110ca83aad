#!/usr/bin/python3
"""Answers the desktop's remote desktop consent dialog through the accessibility bus, as a user
would with the mouse. The dialogs known here:

  GNOME 43   "Remote desktop", a switch "Allow remote interaction" (off), Cancel, Share (greyed
             while the switch is off)
  GNOME 48   "Remote Desktop", a switch "Allow Remote Interaction" (shown as two check boxes of that
             name, the second one with the toggle action), Cancel, Share
  Plasma 6   "Remote control requested", a check box "Allow restoring on future sessions", Share,
             Cancel (Plasma 5.27 shows no dialog for the pointer)

  consent.py accept SECONDS      turns the switch on where there is one, then presses Share
  consent.py share-off SECONDS   presses Share with the switch left off
  consent.py cancel SECONDS      presses Cancel
  consent.py shown SECONDS       only waits for the dialog

Each waits up to SECONDS for the dialog and prints "title=<its title>", "switch=on|off" when it
has a switch, "restore=on|off" when it has the restoring box (as it was found: the box is left as
it stands), then what was done. The exit code is 1 when no dialog came.

Each look runs in a fresh process: libatspi keeps what it first saw of an application that was
still building its window, so a later look in the same process would not see the dialog.
"""

import subprocess
import sys
import time

NOT_THERE = 3
PORTALS = ("xdg-desktop-portal-gnome", "xdg-desktop-portal-kde")
TITLES = ("Remote desktop", "Remote Desktop", "Remote control requested")
SWITCH = "allow remote interaction"  # by case: GNOME 48 writes it "Allow Remote Interaction"
RESTORE = "Allow restoring on future sessions"
# GTK 4 names a button by its mnemonic and its label ("_Share Share"), Qt by its label.
CLICKS = ("click", "Press")  # GTK's action, Qt's


def look(mode):
    import warnings

    warnings.filterwarnings("ignore", category=DeprecationWarning)
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib

    def find_all(node, wanted, depth=0):
        try:  # an application that has just gone away raises
            if wanted(node):
                yield node
            count = node.get_child_count() if depth < 15 else 0
        except GLib.Error:
            return
        for i in range(count):
            try:
                child = node.get_child_at_index(i)
            except GLib.Error:
                continue
            if child is not None:
                yield from find_all(child, wanted, depth + 1)

    def find(node, wanted):
        return next(find_all(node, wanted), None)

    def actions(node):
        action = node.get_action_iface()
        if action is None:
            return []
        return [Atspi.Action.get_action_name(action, i) for i in range(Atspi.Action.get_n_actions(action))]

    def act(node, names):
        for i, name in enumerate(actions(node)):
            if name in names:
                return Atspi.Action.do_action(node.get_action_iface(), i)
        raise RuntimeError(f"{node.get_name()} has none of the actions {names}")

    def has(node, state):
        return node.get_state_set().contains(state)

    def role_is(role, name_test):
        return lambda n: n.get_role() == role and name_test(n.get_name() or "")

    desktop = Atspi.get_desktop(0)
    dialog = None
    for i in range(desktop.get_child_count()):
        try:
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() in PORTALS:
                dialog = find(app, lambda n: n.get_role() in (Atspi.Role.FRAME, Atspi.Role.DIALOG)
                              and n.get_name() in TITLES)
        except GLib.Error:
            continue
        if dialog:
            break
    if dialog is None:
        return NOT_THERE
    # GNOME's switch: of the check boxes of its name, the one that can be toggled.
    switches = [n for n in find_all(dialog, role_is(Atspi.Role.CHECK_BOX, lambda s: s.lower() == SWITCH))
                if "toggle" in actions(n)]
    switch = switches[0] if switches else None
    restore = find(dialog, role_is(Atspi.Role.CHECK_BOX, lambda s: s == RESTORE))
    if switch is None and restore is None:
        return NOT_THERE  # still being built
    label = "Cancel" if mode == "cancel" else "Share"
    button = find(dialog, role_is(Atspi.Role.PUSH_BUTTON, lambda s: label in s.split()))
    if button is None:
        return NOT_THERE
    print("title=" + dialog.get_name())
    if switch is not None:
        print("switch=" + ("on" if has(switch, Atspi.StateType.CHECKED) else "off"))
    if restore is not None:
        print("restore=" + ("on" if has(restore, Atspi.StateType.CHECKED) else "off"))
    if mode == "shown":
        return 0
    if mode == "accept" and switch is not None:
        if not has(switch, Atspi.StateType.CHECKED):
            act(switch, ("toggle",))
        # Share becomes sensitive once the dialog has seen the switch change.
        deadline = time.monotonic() + 10
        while not has(button, Atspi.StateType.SENSITIVE) and time.monotonic() < deadline:
            time.sleep(0.1)
    act(button, CLICKS)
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
                print("no remote desktop consent dialog", file=sys.stderr)
                return 1
            time.sleep(0.3)
    if len(argv) == 3 and argv[1] == "--look":
        return look(argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
