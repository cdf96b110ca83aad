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

from bus_stand_in import LoggingService, serve

INTERFACE = "org.freedesktop.Notifications"


class Notifications(LoggingService):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/Notifications", log)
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


if __name__ == "__main__":
    sys.exit(serve(INTERFACE, Notifications, sys.argv))
