"""Waiting for a state in the process and window tests: poll for it, never sleep a fixed time."""
import time


class Failure(Exception):
    pass


def poll(what, probe, timeout=20.0, interval=0.05):
    """Calls probe until it returns something true; returns that, or raises Failure after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)
