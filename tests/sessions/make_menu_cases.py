#!/usr/bin/env python3
"""Writes the session cases of the main menu, the help screen and the stops
at the console, from the texts and counts of the dialog alone.

It never runs the program: the expected output is built from the records
the dialog writes, by the console rules of piped mode (standard input and
output not both terminals):
  - every record shows without its first character, the carriage control;
  - every record but the first of the run is preceded by CR LF, reads or
    no reads;
  - the run ends with CR LF, after a normal end and after an error stop.

Run it from anywhere; it rewrites the case folders it names and no others.
"""

import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
CRLF = "\r\n"
MAX_ROWS = 9000


def list_record(text):
    """A list-directed record of a text: one blank, then the text."""
    assert len(text) <= 79, text
    return " " + text


def blank_lines(count):
    return [list_record(" ")] * count


def choice_line(words, marker):
    """Six blanks, the words, blanks up to column 48, the marker in 49-51."""
    line = "      " + words
    line += " " * (48 - len(line)) + marker
    assert len(line) == 51, line
    return line


def menu():
    title = "  PAVLEX options:"
    assert len(title) == 17
    regression = choice_line("multiple linear regression", "(1)")
    help_ = choice_line("some info and help", "(2)")
    exit_ = choice_line("exit", "(3)")
    # The blanks after the words, as the choice lines are described.
    assert regression.endswith("regression" + " " * 16 + "(1)")
    assert help_.endswith("help" + " " * 24 + "(2)")
    assert exit_.endswith("exit" + " " * 38 + "(3)")
    return (blank_lines(22)
            + [list_record(title)] + blank_lines(1)
            + [list_record(regression)] + blank_lines(1)
            + [list_record(help_), list_record(exit_)])


def after_menu_reply():
    return blank_lines(10)


def i5(value):
    digits = str(value)
    assert len(digits) <= 5
    return digits.rjust(5)


def help_screen():
    rule = "-" * 51
    program = " Program for performing multiple linear regression "
    supplement = " " * 15 + "Supplement to: PAVSUM" + " " * 15
    limits = " file size is limited to five columns and " + i5(MAX_ROWS) + " rows"
    body = ["the dependent variable must always be in the second",
            "column; the independent variables (2, 3, or 4) must",
            "be in the first and third column, and optionally in",
            "the fourth and fifth column"]
    only_one = "if there is only 1 independent variable, use PAVSUM"
    press = " " * 24 + "press ENTER to continue ..."
    assert len(program) == 51 and len(supplement) == 51 and len(press) == 51
    assert len(" file size is limited to five columns and ") == 42
    assert len(limits) == 52 and limits[1:].startswith("file")
    assert [len(line) for line in body] == [51, 51, 51, 27]
    assert len(only_one) == 51
    return (blank_lines(13)
            + [list_record(rule), list_record("PAVLEX  1.0")] + blank_lines(1)
            + [list_record(program)] + blank_lines(1)
            + [list_record(supplement), list_record(rule)]
            + [limits]  # the formatted record (A,I5,A)
            + blank_lines(1) + [list_record(line) for line in body]
            + blank_lines(1) + [list_record(only_one), list_record(rule)]
            + blank_lines(1) + [list_record(press)])


def after_help_wait():
    return blank_lines(1)


def exit_sequence():
    return blank_lines(18) + [list_record("PAVLEX collapsed to DOS")] + blank_lines(6)


def piped_console(records):
    """What standard output receives in piped mode."""
    return CRLF.join(record[1:] for record in records) + CRLF


def io_stop(code, statement, unit, text):
    return f"{CRLF}run-time error F{code}: {statement}({unit}){CRLF}- {text}{CRLF}"


END_OF_INPUT = io_stop(6501, "READ", "CON", "end of file encountered")
NO_SPACE = io_stop(6422, "WRITE", "CON", "no space left on device")

# Replies at the main menu that select nothing: each shows the menu again.
UNRECOGNISED = ["1x", "12", "ex", "exit", "help", " 1", "H", "E", ""]

# name: (typed lines, records written, standard error, exit status, options)
CASES = {
    "menu-exit-3": (["3"], menu() + after_menu_reply() + exit_sequence(), "", 0, ""),
    "menu-exit-e": (["e"], menu() + after_menu_reply() + exit_sequence(), "", 0, ""),
    # Only the first two characters of a reply count.
    "menu-reply-with-text": (
        ["h and more", "x", "e please"],
        menu() + after_menu_reply() + help_screen() + after_help_wait()
        + menu() + after_menu_reply() + exit_sequence(), "", 0, ""),
    # A carriage return before the line feed is not part of the line.
    "menu-exit-crlf-line": (["3\r"], menu() + after_menu_reply() + exit_sequence(),
                            "", 0, ""),
    "menu-unrecognised-replies": (
        UNRECOGNISED + ["3"],
        (menu() + after_menu_reply()) * (len(UNRECOGNISED) + 1) + exit_sequence(),
        "", 0, ""),
    "menu-end-of-input": ([], menu(), END_OF_INPUT, 1, ""),
    # Character 26 at the end of a line is the end of the input.
    "menu-end-of-input-mark": (["3\x1a"], menu(), END_OF_INPUT, 1, ""),
    "help-screen-2": (
        ["2", "typed before ENTER", "2", "", "3"],
        (menu() + after_menu_reply() + help_screen() + after_help_wait()) * 2
        + menu() + after_menu_reply() + exit_sequence(), "", 0, ""),
    "help-screen-h": (
        ["h", "  12 e 3", "3"],
        menu() + after_menu_reply() + help_screen() + after_help_wait()
        + menu() + after_menu_reply() + exit_sequence(), "", 0, ""),
    # [H] is no choice: the next line is a menu reply, not the help wait.
    "help-H-not": (["H", "3"],
                   menu() + after_menu_reply() + menu() + after_menu_reply()
                   + exit_sequence(), "", 0, ""),
    "help-end-of-input": (["2"], menu() + after_menu_reply() + help_screen(),
                          END_OF_INPUT, 1, ""),
    # Standard output on a full device: nothing to compare there.
    "stdout-full": (["3"], None, NO_SPACE, 1, "stdout=/dev/full\n"),
}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode("latin-1"))


def write_case(name, typed, records, stderr, status, options):
    folder = os.path.join(HERE, name)
    shutil.rmtree(folder, ignore_errors=True)
    write(os.path.join(folder, "stdin"), "".join(line + "\n" for line in typed))
    if options:
        write(os.path.join(folder, "options"), options)
    if records is not None:
        write(os.path.join(folder, "expected", "stdout"), piped_console(records))
    write(os.path.join(folder, "expected", "stderr"), stderr)
    write(os.path.join(folder, "expected", "status"), f"{status}\n")


def main():
    for name, case in CASES.items():
        write_case(name, *case)
        print(f"wrote {name}")


if __name__ == "__main__":
    main()
