#!/usr/bin/env python3
"""The main menu at a terminal (standard input and output one device):
where the console writes its line ends around a read, and the stops of a
console read at a terminal.

Usage: test_menu.py PROGRAM
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from pty_session import PtySession  # noqa: E402
from reference import dialog_texts as dialog  # noqa: E402
from reference.console import Console  # noqa: E402
from reference.stops import io_stop  # noqa: E402

MENU_END = b"(3)"


def before_read(console, records):
    """The records ahead of a read, and the line end the read writes itself
    before it waits."""
    console.records(records)
    console.read()
    return console.take()


def at_end(console, records):
    """The records up to the end of the run, and its last line end."""
    console.records(records)
    console.end_of_run()
    return console.take()


def stop_message(code):
    return io_stop(code, "READ", "CON").encode("latin-1")


class Failure(Exception):
    pass


def expect(what, expected, actual):
    if expected != actual:
        raise Failure(f"{what}:\n  expected {expected!r}\n  actual   {actual!r}")


def start(program, workdir):
    """The program at the menu's read; the console as the terminal shows it."""
    session = PtySession(program, workdir)
    console = Console(terminal=True)
    expect("the menu up to the read", before_read(console, dialog.menu()),
           session.read_until(MENU_END))
    return session, console


def test_line_ends_around_a_read(program, workdir):
    session, console = start(program, workdir)
    # After the read the next record starts at once: the first blank line.
    session.type_line("x")
    expect("after the reply [x]",
           before_read(console, dialog.after_menu_reply() + dialog.menu()),
           session.read_until(MENU_END))
    session.type_line("3")
    rest, status = session.finish()
    expect("after the reply [3]",
           at_end(console, dialog.after_menu_reply() + dialog.exit_sequence()), rest)
    expect("exit status", 0, status)


def test_stops_of_a_terminal_read(program, workdir):
    # The read ended the menu's line before it waited, so the stop message
    # follows directly, and nothing comes after it.
    stops = [
        ("a typed line of 132 characters", lambda s: s.type_line("a" * 132),
         stop_message(6407)),
        ("the end-of-file key", lambda s: s.type_end_of_input(), stop_message(6501)),
    ]
    for what, typing, message in stops:
        session, _ = start(program, workdir)
        typing(session)
        rest, status = session.finish()
        expect(f"output after {what}", message, rest)
        expect(f"exit status after {what}", 1, status)


def test_longest_typed_line(program, workdir):
    session, console = start(program, workdir)
    session.type_line("3" + " " * 130)  # 131 characters: taken, and selects "3"
    rest, status = session.finish()
    expect("after a reply of 131 characters",
           at_end(console, dialog.after_menu_reply() + dialog.exit_sequence()), rest)
    expect("exit status", 0, status)


TESTS = [test_line_ends_around_a_read, test_stops_of_a_terminal_read,
         test_longest_typed_line]


def main(argv):
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    if os.environ.get("PAVLEX_TEST_SYSTEM") == "windows":
        # ctest's code for a test that was skipped.
        print("skip: left out of the Windows run: needs a pseudo-terminal, "
              "and a Windows console is none")
        return 77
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
