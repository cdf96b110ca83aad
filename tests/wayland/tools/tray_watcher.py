#!/usr/bin/python3
"""Stands in for the desktop's system tray (org.kde.StatusNotifierWatcher, with a host registered)
and writes one line for each status item that a program registers:

  item <bus name> <object path>

"ready" once the name is owned.   tray_watcher.py <log file>
"""

import sys

import dbus
import dbus.service

from bus_stand_in import LoggingService, serve

INTERFACE = "org.kde.StatusNotifierWatcher"


class Watcher(LoggingService):
    def __init__(self, bus, log):
        super().__init__(bus, "/StatusNotifierWatcher", log)
        self.items = []

    @dbus.service.method(INTERFACE, in_signature="s", out_signature="", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An item names either its object path (on the sender's connection) or its bus name.
        name, path = (sender, service) if service.startswith("/") else (service, "/StatusNotifierItem")
        self.items.append(f"{name}{path}")
        self.log.write(f"item {name} {path}\n")
        self.StatusNotifierItemRegistered(f"{name}{path}")

    @dbus.service.method(INTERFACE, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, _service):
        pass

    @dbus.service.signal(INTERFACE, signature="s")
    def StatusNotifierItemRegistered(self, _item):
        pass

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        return self.GetAll(interface)[prop]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, _interface):
        return {"RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
                "IsStatusNotifierHostRegistered": True, "ProtocolVersion": dbus.Int32(0)}


if __name__ == "__main__":
    sys.exit(serve(INTERFACE, Watcher, sys.argv))
