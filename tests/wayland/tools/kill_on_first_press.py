#!/usr/bin/python3
"""Ends a process with SIGKILL as soon as the recorder logs a press, so that it goes during the
click's 100 ms hold:

  kill_on_first_press.py PID RECORDER_LOG SECONDS

"armed" is printed at once; the log is read every 2 ms for up to SECONDS; "killed <Unix ms>" is
printed once the signal has been sent. Exit code 1 when no press came or the process was gone.
"""

import os
import signal
import sys
import time

from first_press import wait_for_first_press


def main(argv):
    pid, log, seconds = int(argv[1]), argv[2], float(argv[3])
    print("armed", flush=True)
    if not wait_for_first_press(log, seconds):
        print("no press came", file=sys.stderr)
        return 1
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        print(f"process {pid} was gone", file=sys.stderr)
        return 1
    print("killed %d" % (time.time() * 1000), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
