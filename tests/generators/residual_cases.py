#!/usr/bin/env python3
"""The session cases of the residual-file dialog, the return prompt and the
arithmetic stops of a regression, from the dialog's texts and rules and the
exact reference of the regression (tests/reference); the program is never
run. The report, the residual records and where a faulty regression stops
are all worked out by the reference; each fault case asserts the stop its
data set was made for.

Usage: residual_cases.py [NAME...]   (no names: every case)
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from reference import fields  # noqa: E402
from reference.case_folder import main  # noqa: E402
from reference.session import Session  # noqa: E402

FILE_BUFFER = 1024
RECORD_BYTES = 30  # two E14.4 fields and CR LF


def file_text(*columns):
    """One line per row of integers: x1, y, x2, x3, x4 as far as given."""
    return "".join(" ".join(str(v) for v in row) + "\n" for row in zip(*columns))


def alternating(n):
    return [1 if i % 2 == 0 else -1 for i in range(n)]


def set_with_residuals(n, x2_text=None):
    """k = 2: x1 = 1..n, x2 = x1 plus 1, -1, 1, ...; y = 1 + 2 x1 + 3 x2 + e
    with e = 1, -1, -1, 1, -1, 1, 1, -1 repeated, orthogonal to the constant,
    to x1 and to x2 over every block of eight rows: the coefficients are 1,
    2, 3 and the residuals e, all exact. x2_text replaces x2 of row 3."""
    assert n % 8 == 0
    x1 = list(range(1, n + 1))
    x2 = [a + s for a, s in zip(x1, alternating(n))]
    e = [1, -1, -1, 1, -1, 1, 1, -1] * (n // 8)
    y = [1 + 2 * a + 3 * b + c for a, b, c in zip(x1, x2, e)]
    if x2_text:
        x2[2] = x2_text
    return file_text(x1, y, x2)


SET_A = set_with_residuals(8)
SET_40 = set_with_residuals(40)
# The file buffer fills with the 35th record of SET_40, not with SET_A.
assert 40 * RECORD_BYTES > FILE_BUFFER > 8 * RECORD_BYTES

OLD_CONTENT = "".join(f"line {i} of an older and longer file\n" for i in range(40))
LONG_NAME = "a-residual-file-name-of-forty-characters.txt.old"


def to_the_report(residual_line="", refused=(), data_name="data.txt", files=None,
                  args=(), options=()):
    """A regression of data set A, its residual-file names refused, then
    residual_line accepted, and the report: the return prompt comes next."""
    session = (Session(files={"data.txt": SET_A, **(files or {})}, args=args, options=options)
               .regression_dialog(data_name, 8, "2").fit())
    for line in refused:
        session.residual_reply(line, refused=True)
    return session.residual_reply(residual_line).report()


def residual_file_stops(code, statement, name, rows=8, files=None, options=()):
    """A regression of data set A (or of its 40 rows) whose residual file
    fails; the report is never shown."""
    data = {8: SET_A, 40: SET_40}[rows]
    session = Session(files={"data.txt": data, **(files or {})}, options=options)
    return (session.regression_dialog("data.txt", rows, "2").fit()
            .residual_reply(name).residual_file_stops(code, statement))


# ---- Data sets on which the regression stops.

def exact_fit_k2():
    """y = 1 + 2 x1 + 3 x2 exactly: the residuals are all zero, and F
    divides a positive sum by zero."""
    x1 = [1, 2, 3, 4, 5, 6]
    x2 = [2, 1, 4, 3, 6, 5]
    return file_text(x1, [1 + 2 * a + 3 * b for a, b in zip(x1, x2)], x2)


def constant_y_k2():
    """y constant and fitted exactly, its mean exact (n = 8): both sums of
    squares are 0, and F is 0/0."""
    x1 = list(range(1, 9))
    return file_text(x1, [5] * 8, [a + s for a, s in zip(x1, alternating(8))])


def singular_k4():
    """k = 4 with x3 = x2. Two equal columns give two equal rows and columns
    of the matrix, which the elimination keeps equal bit for bit, so the
    pivot of the later one comes out as P - 1*P = 0 exactly, with a zero
    before it in column 1: 0/0, whatever the rounding."""
    x2 = [1, 0, 0, 1, 1, 0, 0, 1]
    return file_text(range(1, 9), [3, 1, 4, 1, 5, 9, 2, 6], x2, x2,
                     [1, 1, 0, 0, 0, 0, 1, 1])


def stops_at_fit(text, rows, k_line, status):
    """A regression that the reference stops with this exit status."""
    session = Session(files={"data.txt": text}).regression_dialog("data.txt", rows, k_line)
    session.fit()
    assert session.status == status, session.stderr
    return session


INVALID, DIVIDE_BY_ZERO, OVERFLOW = 129, 131, 132

CASES = {
    "residual-own-name-refused": to_the_report(refused=[
        "data.txt", "data.txt", "data.txt  ",
        # cut at 40, it is the data file's name and blanks
        "data.txt" + " " * 32 + "and more"]).return_reply("2"),
    "residual-same-file-refused": to_the_report(
        refused=[" data.txt", "./data.txt", "sub/../data.txt", "link.txt"],
        options=["mkdir=sub", "symlink=link.txt:data.txt"]).return_reply("2"),
    "residual-blank-reply": to_the_report("    ").return_reply("2"),
    "residual-overwrites-longer-file": to_the_report(
        "res.txt", files={"res.txt": OLD_CONTENT}).return_reply("2"),
    "residual-name-cut-at-40": (to_the_report(LONG_NAME).return_reply("2")
                                .expect_absent(LONG_NAME)),
    # The data file's name left blank and taken from the command line: an
    # empty reply is no file; the argument's file is the data file.
    "residual-data-name-blank": to_the_report(
        refused=["data.txt"], data_name="", args=["data.txt"]).return_reply("2"),
    # Refused for writing and reading, but not for writing only.
    "residual-write-only-file": to_the_report(
        "res.txt", files={"res.txt": OLD_CONTENT},
        options=["nonroot=1", "chmod=res.txt:222"]).return_reply("2"),

    "residual-missing-directory": residual_file_stops(6416, "OPEN", "nodir/res.txt"),

    # The buffer of 1024 bytes fills with the 35th record.
    "residual-device-full-write": residual_file_stops(6422, "WRITE", "/dev/full", rows=40),
    "residual-device-full-close": residual_file_stops(6422, "CLOSE", "/dev/full"),

    "residual-read-only-file": residual_file_stops(
        6421, "WRITE", "res.txt", files={"res.txt": OLD_CONTENT},
        options=["nonroot=1", "chmod=res.txt:444"]),

    "residual-no-access": residual_file_stops(
        6414, "OPEN", "res.txt", files={"res.txt": OLD_CONTENT},
        options=["nonroot=1", "chmod=res.txt:000"]),

    "return-refused-replies": (to_the_report().return_reply("3").return_reply("E")
                               .return_reply("x").return_reply("12").return_reply("")
                               .return_reply("2")),
    # Back to the menu: it starts with its 22 blank lines at once.
    "return-back-to-menu": to_the_report().return_reply("1").main_menu("3"),
    "return-exit-e": to_the_report().return_reply("e"),

    "fault-exact-fit": stops_at_fit(exact_fit_k2(), 6, "2", DIVIDE_BY_ZERO),
    "fault-zero-sums-of-squares": stops_at_fit(constant_y_k2(), 8, "2", INVALID),
    # Data set A with one x2 of 2e19: its square cannot be stored.
    "fault-sum-overflow": stops_at_fit(set_with_residuals(8, "2e19"), 8, "2", OVERFLOW),
    "fault-singular-k4": stops_at_fit(singular_k4(), 8, "4", INVALID),

    # Standard output on a full device: the first console write fails, so
    # the run stops before the regression is even asked for; the residual
    # file named later in the script is never made.
    "fault-stdout-full-regression": (to_the_report("res.txt").return_reply("2")
                                     .console_write_fails().expect_absent("res.txt")),
}

if __name__ == "__main__":
    fields.check_examples()
    main(CASES)
