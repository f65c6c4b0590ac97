#!/usr/bin/env python3
"""The main menu at a terminal (standard input and output one device):
where the console writes its line ends around a read, and the stops of a
console read at a terminal.

Usage: test_menu.py PROGRAM
"""

import os
import sys
import tempfile

# No __pycache__ beside the modules: every folder under sessions/ is a case.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "sessions"))

from pty_session import PtySession  # noqa: E402
import make_menu_cases as dialog  # noqa: E402  (the records of the dialog)

CRLF = b"\r\n"
MENU_END = b"(3)"


def shown(records):
    """Records in a row with no read between: each without its carriage
    control, CR LF between them, and nothing before the first."""
    return CRLF.join(record[1:].encode("latin-1") for record in records)


def before_read(records):
    """The records ahead of a read: the read ends the open line itself,
    before it waits."""
    return shown(records) + CRLF


def stop_message(code, text):
    return (f"\r\nrun-time error F{code}: READ(CON)\r\n- {text}\r\n"
            .encode("latin-1"))


class Failure(Exception):
    pass


def expect(what, expected, actual):
    if expected != actual:
        raise Failure(f"{what}:\n  expected {expected!r}\n  actual   {actual!r}")


def start(program, workdir):
    session = PtySession(program, workdir)
    expect("the menu up to the read", before_read(dialog.menu()),
           session.read_until(MENU_END))
    return session


def test_line_ends_around_a_read(program, workdir):
    session = start(program, workdir)
    # After the read the next record starts at once: the first blank line.
    session.type_line("x")
    expect("after the reply [x]",
           before_read(dialog.after_menu_reply() + dialog.menu()),
           session.read_until(MENU_END))
    session.type_line("3")
    rest, status = session.finish()
    expect("after the reply [3]",
           shown(dialog.after_menu_reply() + dialog.exit_sequence()) + CRLF, rest)
    expect("exit status", 0, status)


def test_stops_of_a_terminal_read(program, workdir):
    # The read ended the menu's line before it waited, so the stop message
    # follows directly, and nothing comes after it.
    stops = [
        ("a typed line of 132 characters", lambda s: s.type_line("a" * 132),
         stop_message(6407, "terminal buffer overflow")),
        ("the end-of-file key", lambda s: s.type_end_of_input(),
         stop_message(6501, "end of file encountered")),
    ]
    for what, typing, message in stops:
        session = start(program, workdir)
        typing(session)
        rest, status = session.finish()
        expect(f"output after {what}", message, rest)
        expect(f"exit status after {what}", 1, status)


def test_longest_typed_line(program, workdir):
    session = start(program, workdir)
    session.type_line("3" + " " * 130)  # 131 characters: taken, and selects "3"
    rest, status = session.finish()
    expect("after a reply of 131 characters",
           shown(dialog.after_menu_reply() + dialog.exit_sequence()) + CRLF, rest)
    expect("exit status", 0, status)


TESTS = [test_line_ends_around_a_read, test_stops_of_a_terminal_read,
         test_longest_typed_line]


def main(argv):
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    failed = 0
    for test in TESTS:
        with tempfile.TemporaryDirectory(prefix="pavlex-terminal-") as workdir:
            try:
                test(argv[0], workdir)
                print(f"ok   {test.__name__}")
            except (Failure, AssertionError) as failure:
                failed += 1
                print(f"FAIL {test.__name__}: {failure}")
            # Nothing may be left in the working directory.
            left = os.listdir(workdir)
            if left:
                failed += 1
                print(f"FAIL {test.__name__}: files left behind: {left}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
