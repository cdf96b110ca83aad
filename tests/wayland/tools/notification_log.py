#!/usr/bin/python3
"""Stands in for the desktop's notification server (org.freedesktop.Notifications) on the session
bus and writes one line for each notification a program sends:

  notify <Unix ms> app=<name> summary=<summary> body=<body with \\n for line ends>

"ready" once the name is owned.   notification_log.py <log file>
"""

import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log = log
        self.sent = 0

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.sent += 1
        self.log.write("notify %d app=%s summary=%s body=%s\n" %
                       (time.time() * 1000, app, summary, str(body).replace("\n", "\\n")))
        return self.sent

    @dbus.service.method(INTERFACE, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body", "actions", "persistence"]

    @dbus.service.method(INTERFACE, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("notification-log", "morvane-tests", "1", "1.2")

    @dbus.service.method(INTERFACE, in_signature="u", out_signature="")
    def CloseNotification(self, _id):
        pass


def main(argv):
    DBusGMainLoop(set_as_default=True)
    log = open(argv[1], "a", buffering=1)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(INTERFACE, bus)  # noqa: F841 (owned while it lives)
    Notifications(bus, log)
    log.write("ready\n")
    GLib.MainLoop().run()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
