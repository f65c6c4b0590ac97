#!/usr/bin/env python3
"""The session cases of the main menu, the help screen and the stops at the
console, from the dialog's texts and rules (tests/reference); the program
is never run.

Usage: menu_cases.py [NAME...]   (no names: every case)
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from reference.case_folder import main  # noqa: E402
from reference.session import Session  # noqa: E402


def menu_replies(*lines):
    session = Session()
    for line in lines:
        session.main_menu(line)
    return session


# Replies at the main menu that select nothing: each shows the menu again.
UNRECOGNISED = ["1x", "12", "ex", "exit", "help", " 1", "H", "E", ""]

CASES = {
    "menu-exit-3": menu_replies("3"),
    "menu-exit-e": menu_replies("e"),
    # Only the first two characters of a reply count.
    "menu-reply-with-text": Session().main_menu("h and more").help_wait("x")
    .main_menu("e please"),
    # A carriage return before the line feed is not part of the line.
    "menu-exit-crlf-line": menu_replies("3\r"),
    "menu-unrecognised-replies": menu_replies(*UNRECOGNISED, "3"),
    "menu-end-of-input": menu_replies(None),
    # Character 26 at the end of a line is the end of the input.
    "menu-end-of-input-mark": menu_replies("3\x1a"),
    "help-screen-2": Session().main_menu("2").help_wait("typed before ENTER")
    .main_menu("2").help_wait("").main_menu("3"),
    "help-screen-h": Session().main_menu("h").help_wait("  12 e 3").main_menu("3"),
    # [H] is no choice: the next line is a menu reply, not the help wait.
    "help-H-not": menu_replies("H", "3"),
    "help-end-of-input": Session().main_menu("2").help_wait(None),
    # Standard output on a full device: nothing to compare there.
    "stdout-full": menu_replies("3").console_write_fails(),
}

if __name__ == "__main__":
    main(CASES)
