"""The moment the recorder logs its first press, for the tools that act during that click's hold
(kill_on_first_press.py)."""

import time


def wait_for_first_press(log, seconds):
    """Reads the recorder's log every 2 ms until a "press" line comes (True) or SECONDS pass (False)."""
    deadline = time.monotonic() + seconds
    line = ""
    with open(log) as lines:
        while time.monotonic() < deadline:
            line += lines.readline()
            if not line.endswith("\n"):  # nothing new, or a line still being written
                time.sleep(0.002)
                continue
            if line.startswith("press "):
                return True
            line = ""
    return False
