#!/usr/bin/python3
"""Ends a process with SIGKILL as soon as the portal has passed the program's first press on to the
desktop's service behind it, so that it goes during the click's 100 ms hold:

  kill_on_first_press.py PID SECONDS

It watches the session bus itself (dbus-monitor) for the portal's first NotifyPointerButton call to
the service. Earlier, the portal could go before it has passed the press on (then no press reaches
the desktop); the recorder's press comes later, and a compositor can take longer than the hold to
hand it to a window on a busy machine. "armed" is printed once the watch runs;
"killed <Unix ms>" once the signal has been sent. Exit code 1 when no press came within SECONDS or
the process was gone.
"""

import os
import select
import signal
import subprocess
import sys
import time

MATCH = "type='method_call',interface='org.freedesktop.impl.portal.RemoteDesktop',member='NotifyPointerButton'"


def wait_for_first_press(monitor, seconds):
    """True once the monitor shows the first NotifyPointerButton call: the program's press, as it
    sends a press before any release. The call's first line decides, since dbus-monitor writes a
    message's arguments only once the next message comes."""
    deadline = time.monotonic() + seconds
    while True:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([monitor.stdout], [], [], left)[0]:
            return False
        line = monitor.stdout.readline()
        if not line:
            return False
        if line.startswith("method call ") and "member=NotifyPointerButton" in line:
            return True


def main(argv):
    pid, seconds = int(argv[1]), float(argv[2])
    with subprocess.Popen(["dbus-monitor", "--session", MATCH], stdout=subprocess.PIPE, text=True, bufsize=1) as monitor:
        try:
            # dbus-monitor's first message is the bus's NameAcquired for it: the watch is in place.
            if not select.select([monitor.stdout], [], [], 10)[0]:
                print("dbus-monitor did not start", file=sys.stderr)
                return 1
            print("armed", flush=True)
            if not wait_for_first_press(monitor, seconds):
                print("no press came", file=sys.stderr)
                return 1
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                print(f"process {pid} was gone", file=sys.stderr)
                return 1
            print("killed %d" % (time.time() * 1000), flush=True)
            return 0
        finally:
            monitor.kill()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
