"""What the stand-ins for the desktop's services share (notification_log.py, tray_watcher.py): each
owns a well-known name on the session bus, writes a line to its log for each call it takes, and
writes "ready" once the name is owned."""

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib


class LoggingService(dbus.service.Object):
    """A service object at PATH that logs to LOG, a file open for appending."""

    def __init__(self, bus, path, log):
        super().__init__(bus, path)
        self.log = log


def serve(name, service_class, argv):
    """Owns NAME with one service_class(bus, log) until ended; argv[1] names the log file."""
    DBusGMainLoop(set_as_default=True)
    log = open(argv[1], "a", buffering=1)
    bus = dbus.SessionBus()
    owned = dbus.service.BusName(name, bus)  # noqa: F841 (owned while it lives)
    service = service_class(bus, log)  # noqa: F841 (exported while it lives)
    log.write("ready\n")
    GLib.MainLoop().run()
