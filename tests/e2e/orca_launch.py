#!/usr/bin/python3
"""Runs the screen reader as its own launcher (/usr/bin/orca) does, with two
changes for tests:

  orca_launch.py DEBUG_LOG [ORCA OPTIONS]

- It starts beside any other instance of this user (the launcher refuses to
  when it finds a process named orca, which another test or a developer's
  own reader may be), and does not take that name itself.
- It ends on SIGTERM at once (the launcher's own handler, a Python one,
  runs only when the main loop next calls into Python, which may be never).
- Its debug log, DEBUG_LOG, is written line by line, so that a test reads
  each spoken line as soon as it is spoken (the launcher's --debug-file
  keeps the last lines in a buffer while the reader is idle).
"""

import os
import runpy
import signal
import sys

from gi.repository import GLib
from orca import debug

log_path = sys.argv.pop(1)
launcher = runpy.run_path("/usr/bin/orca")  # defines main() without calling it
main = launcher["main"]
main.__globals__["otherOrcas"] = lambda: []
main.__globals__["setProcessName"] = lambda name: False

# What --debug-file sets, with the object events left out as it does; the
# level that records every spoken line, focus change and warning.
debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(log_path, "w", buffering=1, encoding="utf-8")



def end_on_sigterm():
    """Installed once the main loop runs, after the reader's own handlers."""
    GLib.unix_signal_add(GLib.PRIORITY_HIGH, signal.SIGTERM, lambda: os._exit(0))
    return GLib.SOURCE_REMOVE


GLib.idle_add(end_on_sigterm)
sys.exit(main())
