#!/usr/bin/python3
"""Presses one of a program's push buttons through the accessibility bus as soon as the recorder
logs a press, so that the button's handler runs during the click's 100 ms hold, as a user's click
would that came in the middle of it (the program runs its dispatch passes while it holds):

  press_on_first_click.py PID BUTTON RECORDER_LOG SECONDS

The button is found first ("armed" is printed), then the log is read every 2 ms for up to SECONDS;
"pressed <Unix ms>" is printed once the action has been asked for. Exit code 1 when the button is
not there or no press came.
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "linux", "tools"))
import a11y  # noqa: E402  (tests/linux/tools/a11y.py)
from first_press import wait_for_first_press  # noqa: E402


def main(argv):
    pid, name, log, seconds = int(argv[1]), argv[2], argv[3], float(argv[4])
    button = a11y.find(pid, "push button", name)
    if button is None:
        print(f"no push button {name}", file=sys.stderr)
        return 1
    action = button.get_action_iface()
    print("armed", flush=True)
    if not wait_for_first_press(log, seconds):
        print("no press came", file=sys.stderr)
        return 1
    a11y.Atspi.Action.do_action(action, 0)
    print("pressed %d" % (time.time() * 1000), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
