#!/usr/bin/python3
"""Gives a headless mutter (or gnome-shell) seat a pointer for as long as this runs.

A headless compositor has no mouse: its seat offers clients a pointer only while some remote
desktop session holds a virtual one, and every session's end takes it away again, so a press sent
through a session of its own, before any motion, would reach no window. This opens one session of
mutter's own remote desktop interface, moves the pointer by DX, DY (relative motion: a headless
session has no stream to place it absolutely) and keeps the session until SIGTERM.

  pointer_keeper.py DX DY

Prints "started <session path>", moves the pointer on SIGUSR1, then prints "keeping <session path>".
Each further SIGUSR1 nudges it by one pixel, right and back by turns, and prints "nudged": mutter 48
moves the pointer on a session's first motion but tells no client, and a motion that it handles
later shows the pointer where it is (two sent at once, under load, showed nothing either).
"""

import signal
import sys
import time

import dbus

SERVICE = "org.gnome.Mutter.RemoteDesktop"


def main(argv):
    dx, dy = float(argv[1]), float(argv[2])
    bus = dbus.SessionBus()
    path = bus.get_object(SERVICE, "/org/gnome/Mutter/RemoteDesktop").CreateSession(dbus_interface=SERVICE)
    session = dbus.Interface(bus.get_object(SERVICE, path), SERVICE + ".Session")
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGUSR1})
    session.Start()
    # The seat announces its new pointer to clients asynchronously, and motion sent before they
    # bound it moves nothing they see: the move waits for SIGUSR1, sent once the window that is to
    # see it has the pointer.
    print("started", path, flush=True)
    signal.sigwait({signal.SIGUSR1})
    session.NotifyPointerMotionRelative(dx, dy)
    print("keeping", path, flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    step = 1
    while True:
        signal.sigwait({signal.SIGUSR1})
        session.NotifyPointerMotionRelative(step, 0)
        step = -step
        print("nudged", flush=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
