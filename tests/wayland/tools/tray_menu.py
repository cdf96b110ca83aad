#!/usr/bin/python3
"""Reads and clicks the menu of a status item registered with tray_watcher.py, as the desktop's
tray does when the user opens the item's menu and picks an entry:

  tray_menu.py BUS_NAME ITEM_PATH                 prints "<id> <label>" for every entry
  tray_menu.py BUS_NAME ITEM_PATH LABEL           clicks the entry with that label (mnemonics left out)

Exit code 1 when the entry is not there.
"""

import sys
import time

import dbus

MENU = "com.canonical.dbusmenu"


def entries(layout):
    item_id, props, children = layout
    yield int(item_id), str(props.get("label", "")).replace("&", "")
    for child in children:
        yield from entries(child)


def main(argv):
    bus = dbus.SessionBus()
    item = bus.get_object(argv[1], argv[2])
    menu_path = item.Get("org.kde.StatusNotifierItem", "Menu", dbus_interface=dbus.PROPERTIES_IFACE)
    menu = dbus.Interface(bus.get_object(argv[1], menu_path), MENU)
    menu.AboutToShow(0)
    _, layout = menu.GetLayout(0, -1, dbus.Array([], signature="s"))
    found = list(entries(layout))
    if len(argv) == 3:
        for item_id, label in found:
            print(item_id, label)
        return 0
    for item_id, label in found:
        if label == argv[3]:
            menu.Event(item_id, "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(int(time.time())))
            print("clicked", item_id, label)
            return 0
    print(f"no entry {argv[3]}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
