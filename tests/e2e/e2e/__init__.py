# SPDX-License-Identifier: GPL-3.0-or-later
"""Helpers of the end-to-end suite: a private X display, the program driven
through it as a user would, and the database read with the sqlite3 shell."""
from .fixtures import (ETOILE, M31, M42, SATURNE, companion_log, companion_pid,
                       field_shows_text,
                       install_companion, is_uniform, make_quadrant_jpeg,
                       quadrant_mismatches, switch_look, today)
from .orvenne import LAYOUT, MAIN_SIZE, MAIN_TITLE, SPLASH_TITLE
from .procs import pid_alive
from .scenario import Scenario
from .sheetdb import TABLE_DEFINITION, TEXT_COLUMNS, sheet_differences
from .waiting import Failure, check, wait_for
