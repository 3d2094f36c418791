# SPDX-License-Identifier: GPL-3.0-or-later
"""Polling with a deadline, and the one exception a scenario fails with."""
import time


class Failure(AssertionError):
    """What went wrong, in words a reader of the ctest log can act on."""


def wait_for(condition, timeout, what, interval=0.05):
    """Polls condition() until it returns something truthy; returns that value.

    Fails with "timed out after Ns waiting for <what>" otherwise.
    """
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= end:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def check(condition, message):
    if not condition:
        raise Failure(message)
