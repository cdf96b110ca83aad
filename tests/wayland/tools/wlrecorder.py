#!/usr/bin/python3
"""A native Wayland window (GTK 3 on GDK's Wayland back-end) that fills the screen and writes one
line for every pointer event it receives:

  press <button> <event ms> <receive ms> <Unix ms> <x> <y>
  release <button> <event ms> <receive ms> <Unix ms> <x> <y>
  enter|motion <x> <y>

The event time is the compositor's time stamp on the event (ms, a 32-bit counter); the receive
time is CLOCK_MONOTONIC when GTK hands the event over; the Unix time lets scripts compare with
`date`. Full screen, the window's coordinates are the screen's. "ready" is written once the window
is mapped. Each line is flushed at once, so a script can read the file while the recorder runs.

  wlrecorder.py <log file>
"""

import sys
import time

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

KINDS = {Gdk.EventType.BUTTON_PRESS: "press", Gdk.EventType.BUTTON_RELEASE: "release"}


def main(argv):
    log = open(argv[1], "a", buffering=1)
    display = Gdk.Display.get_default()
    if type(display).__name__ != "GdkWaylandDisplay":
        print(f"not on Wayland: {type(display).__name__}", file=sys.stderr)
        return 1

    def write(*fields):
        log.write(" ".join(str(f) for f in fields) + "\n")

    def on_button(_widget, event):
        kind = KINDS.get(event.type)  # double and triple presses come as extra events: not counted
        if kind:
            write(kind, event.button, event.time, "%.3f" % (time.monotonic() * 1000),
                  int(time.time() * 1000), "%.0f" % event.x, "%.0f" % event.y)
        return False

    def on_pointer(kind):
        def handler(_widget, event):
            write(kind, "%.0f" % event.x, "%.0f" % event.y)
            return False
        return handler

    window = Gtk.Window(title="Recorder")
    area = Gtk.EventBox()
    window.add(area)
    area.add_events(Gdk.EventMask.BUTTON_PRESS_MASK | Gdk.EventMask.BUTTON_RELEASE_MASK |
                    Gdk.EventMask.POINTER_MOTION_MASK | Gdk.EventMask.ENTER_NOTIFY_MASK)
    area.connect("button-press-event", on_button)
    area.connect("button-release-event", on_button)
    area.connect("enter-notify-event", on_pointer("enter"))
    area.connect("motion-notify-event", on_pointer("motion"))
    window.connect("map-event", lambda *_: write("ready") or False)

    # "seat-pointer" once the seat offers this client a pointer: a headless compositor gives it one
    # only while a remote desktop session holds one, and motion sent before then is not seen here.
    def watch_pointer():
        if display.get_default_seat().get_capabilities() & Gdk.SeatCapabilities.POINTER:
            write("seat-pointer")
            return False
        return True
    GLib.timeout_add(20, watch_pointer)
    window.connect("destroy", Gtk.main_quit)
    window.fullscreen()
    window.show_all()
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
