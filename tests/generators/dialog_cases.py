#!/usr/bin/env python3
"""The session cases of the regression dialog and of the loading of the
data file, from the dialog's texts and rules (tests/reference); the program
is never run. Every case here ends before the regression is computed: by
an end of input, a refused or unreadable data file, a value that is no
number, or a data file that runs out before its rows are read.

Usage: dialog_cases.py [NAME...]   (no names: every case)
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from reference.case_folder import main  # noqa: E402
from reference.dialog_texts import MAX_ROWS, MIN_ROWS  # noqa: E402
from reference.session import Session  # noqa: E402

INT32_MAX = 2**31 - 1


def data_file(lines, line_end="\n"):
    return "".join(line + line_end for line in lines)


# Data lines of five values. What a row of k = 2 or 3 does not read is no
# number at all, so reading one value too many cannot go unnoticed.
FIVE_VALUES_K2 = [
    "1 2 3 x 'q'",
    "2,3,4,(1,2),5",
    "-0.25 .5 3. 1e40 ..5",
    "4\t5\t6\t7\t8",
    "5 , 6 , 7 , abc , 9",
    "1.5D-2 1.5+3 2E1 'a b' y",
    "7 8 9 4 5",
]
FIVE_VALUES_K3 = [
    "1 2 3 4 x",
    "2,3,4,5,(1,2)",
    "-0.25 .5 3. 1.5D-2 1e40",
    "4\t5\t6\t7\t..5",
    "5 , 6 , 7 , 8 , 'q'",
    "1.5+3 2E1 7 8 abc",
    "7 8 9 4 5",
]


def five_values_bad_at(column):
    """Five values a line, all numbers but the one in the given column of
    line 4: put in column k + 1, it shows that a row of k reads that far."""
    lines = ["1 2 3 4 5", "2,3,4,5,6", "-0.25 .5 3. 1.5D-2 2E1",
             "4\t5\t6\t7\t8", "5 6 7 8 9"]
    values = lines[3].split("\t")
    values[column - 1] = "1.5.2"
    lines[3] = "\t".join(values)
    return lines


# Three values a line: a row of k = 4 takes line 1 and two values of line
# 2, whose third value is skipped; eleven lines hold five rows and a half.
THREE_VALUES = [f"{i} {i + 1} {i + 2}" if i % 2 else f"{i} {i + 1} x"
                for i in range(1, 12)]
THREE_ROWS = ["1 2 3", "4 5 6", "7 8 9"]
DATA = {"data.txt": data_file(THREE_ROWS)}
# Forty characters of a longer typed name.
LONG_NAME = "abcdefghij" * 4
assert len(LONG_NAME) == 40


def asking(data_name="data.txt", files=None, args=(), options=()):
    """Menu choice 1 and the data file's name: the row count comes next."""
    return (Session(files=files, args=args, options=options)
            .main_menu("1").file_name(data_name))


def regression(data_name="data.txt", rows=MIN_ROWS, k_line="2", files=None,
               args=(), options=()):
    """The three questions answered and accepted: the open comes next."""
    return (Session(files=files, args=args, options=options)
            .regression_dialog(data_name, rows, k_line))


CASES = {}

# The row count: refused outside 6 ... maxRows, with the question again and
# not the file name; 6 is accepted.
session = asking()
for answer in [5, MAX_ROWS + 1, 0, -3, INT32_MAX]:
    session.row_count(str(answer), answer)
    assert not session.accepts_row_count()
CASES["dialog-row-count-refused"] = session.row_count(str(MIN_ROWS), MIN_ROWS).k_reply(None)

# No value (a lone slash, a lone comma) keeps rowCount, which is 0 before
# the first regression; an empty line is skipped and the read goes on.
CASES["dialog-row-count-no-value"] = (
    asking().row_count("/", None).row_count(",", None).row_count(["", "", "7"], 7)
    .k_reply(None))

# The largest count is accepted. A k reply is refused unless its first two
# characters are "2", "3" or "4" and a blank; [2 x] is accepted.
session = asking(files=DATA).row_count(str(MAX_ROWS), MAX_ROWS)
for reply in ["1", "5", "two", "2x", "", " 2", "22"]:
    session.k_reply(reply)
    assert session.k is None
CASES["dialog-k-replies"] = session.k_reply("2 x").read_stops(6501)

# A row-count answer that is no 32-bit integer stops the run.
for name, answer, code in [
        ("dialog-row-count-real", "2.5", 6101),
        ("dialog-row-count-text", "abc", 6101),
        ("dialog-row-count-overflow", str(INT32_MAX + 1), 6100),
        ("dialog-row-count-negative-overflow", str(-INT32_MAX - 1), 6100),
        ("dialog-row-count-two-radixes", "1#2#3", 6302),
        ("dialog-row-count-radix-37", "37#1", 6303),
        ("dialog-row-count-repeat-zero", "0*7", 6502),
        ("dialog-row-count-two-repeats", "2*3*7", 6503),
        ("dialog-row-count-quoted", "'7'", 6504)]:
    CASES[name] = asking().row_count_stops(answer, code)

# One row is one read of k + 1 values from the start of a line: the rest of
# a line is skipped, missing values come from the next line. Each file runs
# out or holds a bad value before the last row.
CASES["load-k2-five-values"] = regression(
    rows=len(FIVE_VALUES_K2) + 1, k_line="2",
    files={"data.txt": data_file(FIVE_VALUES_K2, "\r\n")}).read_stops(6501)
CASES["load-k3-five-values"] = regression(
    rows=len(FIVE_VALUES_K3) + 1, k_line="3 ",
    files={"data.txt": data_file(FIVE_VALUES_K3)}).read_stops(6501)
CASES["load-k4-three-values"] = regression(
    k_line="4", files={"data.txt": data_file(THREE_VALUES, "\r\n")}).read_stops(6501)
for k in (3, 4):
    lines = five_values_bad_at(k + 1)
    CASES[f"load-k{k}-reads-value-{k + 1}"] = regression(
        rows=len(lines) + 1, k_line=str(k),
        files={"data.txt": data_file(lines)}).read_stops(6103)

# A data value that is no single-precision number stops the read of its row
# (the third value: all that k = 2 reads).
for name, value, code in [
        ("load-value-invalid", "x", 6103),
        ("load-value-overflow", "1e40", 6104),
        ("load-value-two-points", "..5", 6102),
        ("load-value-quoted-text", "'1.5'", 6504),
        ("load-value-pair", "(1,2)", 6504)]:
    CASES[name] = regression(
        files={"data.txt": data_file(["1 2 3", f"4 5 {value}", "7 8 9"])}).read_stops(code)

# The end of the data: a last line without a line end is still read (its
# bad value is met); character 26 at the very end is no data.
CASES["load-last-line-without-end"] = regression(
    files={"data.txt": data_file(THREE_ROWS[:2]) + "7 x 9"}).read_stops(6103)
CASES["load-end-mark"] = regression(
    files={"data.txt": data_file(THREE_ROWS[:2], "\r\n") + "\x1a"}).read_stops(6501)

# The name: blanks around it are not part of it, blanks inside are; a
# longer line keeps its first 40 characters.
CASES["load-name-trimmed"] = regression(
    "   my data.txt   ", files={"my data.txt": data_file(["1 2 3", "4 x 6"])}).read_stops(6103)
CASES["load-name-cut-at-40"] = regression(
    LONG_NAME + "xyz", files={LONG_NAME: data_file(THREE_ROWS)}).read_stops(6501)

# A name under which no file exists: the file is created, stays, and is
# empty, so the first row finds its end.
CASES["load-missing-file"] = regression("new.txt").read_stops(6501).expect_file("new.txt", "")

# A blank name takes the first command-line argument, without a question.
CASES["load-blank-name-argument"] = regression(
    "", files=DATA, args=["data.txt", "other.txt"]).read_stops(6501)

# With no argument the open asks, again while the answer is blank.
CASES["load-blank-name-question"] = regression(
    "    ", files=DATA).asked_for_name(["", "   ", "  data.txt  "]).read_stops(6501)
CASES["load-blank-name-question-end-of-input"] = regression("").asked_for_name(["", None])

# Opens the system refuses.
CASES["load-missing-directory"] = regression(
    "nodir/data.txt").open_stops(6416).expect_absent("nodir")
# The program holds standard input, output and error; the data file would
# be the fourth.
CASES["load-too-many-open-files"] = regression(
    files=DATA, options=["nofile=3"]).open_stops(6417)
CASES["load-no-access"] = regression(
    files=DATA, options=["nonroot=1", "chmod=data.txt:000"]).open_stops(6414)
# A file that may be written but not read opens for writing only; the first
# read is refused.
CASES["load-write-only-file"] = regression(
    files=DATA, options=["nonroot=1", "chmod=data.txt:200"]).read_stops(6500)

if __name__ == "__main__":
    main(CASES)
