#!/usr/bin/env python3
"""Writes the session cases of the regression dialog and of the loading of
the data file, from the dialog's texts, counts and rules alone.

It never runs the program. Every case here ends before the regression is
computed: by an end of input, a refused or unreadable data file, a value
that is no number, or a data file that runs out before its rows are read.

The console of these runs is piped (two devices), so:
  - every record shows without its first character, the carriage control;
  - every record but the first of the run is preceded by CR LF, reads or
    no reads;
  - the blank-name question of the open is written as it stands, after
    CR LF when a record's line is open; the line stays open after it;
  - the run ends with CR LF when a line is open, after an error stop too.

Run it from anywhere; it rewrites the case folders it names and no others.
"""

import os
import shutil
import sys

# Every folder beside this file is taken for a case: no bytecode cache here.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_menu_cases import (  # noqa: E402  (the menu's texts are shared)
    CRLF, HERE, MAX_ROWS, after_menu_reply, blank_lines, io_stop,
    list_record, menu)

MIN_ROWS = 6
INT32_MAX = 2**31 - 1

# The texts of the stops these cases meet.
STOP_TEXTS = {
    6100: "INTEGER overflow on input",
    6101: "invalid INTEGER",
    6102: "REAL indefinite ( uninitialized or previous error )",
    6103: "invalid REAL",
    6104: "REAL math overflow",
    6302: "multiple radix specifiers",
    6303: "illegal radix specifier",
    6414: "access not allowed",
    6416: "file not found",
    6417: "too many open files",
    6500: "file not open for reading or file locked",
    6501: "end of file encountered",
    6502: "positive integer expected in repeat field",
    6503: "multiple repeat field",
    6504: "invalid number in list-directed input",
}

MISSING_NAME_QUESTION = ("File name missing or blank - please enter file name"
                         + CRLF + "UNIT 13? ")


def i4(value):
    digits = str(value)
    return digits.rjust(4) if len(digits) <= 4 else "****"


def title():
    text = "      **** multiple linear regression ****"
    assert len(text) == 42
    return list_record(text)


def name_question():
    text = "      name of datafile"
    assert len(text) == 22
    return list_record(text)


def row_question():
    text = "      number of rows"
    assert len(text) == 20
    return blank_lines(1) + [list_record(text)]


def row_refusal():
    text = " n should be 6,7,...,"
    assert len(text) == 21
    return blank_lines(1) + [text + i4(MAX_ROWS)]  # the formatted record (A,I4)


def k_question():
    text = "      two (2), three (3), or four (4) independent variables"
    assert len(text) == 59
    return blank_lines(1) + [list_record(text)]


def k_refusal():
    return blank_lines(1) + [list_record("input not correct")]


def reply_of(line):
    """The 2-character Reply that a typed line gives."""
    return (line + "  ")[:2]


class Session:
    """One run: what is typed, and what the piped console shows for it."""

    def __init__(self):
        self.typed = []
        self.shown = []
        self.line_open = False
        self.count = 0  # rowCount before the first regression
        self.stderr = ""
        self.status = None

    # The console.
    def records(self, records):
        for record in records:
            if self.line_open:
                self.shown.append(CRLF)
            self.shown.append(record[1:])
            self.line_open = True

    def question(self, text):
        self.shown.append(text)
        self.line_open = True

    def end_line(self):
        if self.line_open:
            self.shown.append(CRLF)
        self.line_open = False

    # The dialog.
    def choose_regression(self):
        self.records(menu())
        self.typed.append("1")
        self.records(after_menu_reply())
        return self

    def file_name(self, line):
        self.records([title()] + blank_lines(3) + [name_question()])
        self.typed.append(line)
        return self

    def row_count(self, lines, value=None):
        """One answer to the row-count question: the lines the read takes
        (empty ones are skipped) and the integer it yields, None when the
        answer supplies no value and leaves the count unchanged."""
        self.records(row_question())
        self.typed.extend([lines] if isinstance(lines, str) else lines)
        if value is not None:
            self.count = value
        if not self.accepts_row_count():
            self.records(row_refusal())
        return self

    def accepts_row_count(self):
        return MIN_ROWS <= self.count <= MAX_ROWS

    def row_count_stops(self, line, code):
        """An answer to the row-count question that the read refuses."""
        self.records(row_question())
        self.typed.append(line)
        return self.stop(code, "READ", "CON")

    def k_reply(self, line):
        self.records(k_question())
        self.typed.append(line)
        if reply_of(line) not in ("2 ", "3 ", "4 "):
            self.records(k_refusal())
        return self

    def asked_for_name(self, answers):
        """The open found a blank name and no argument left: the question,
        then again after every blank answer. When the last answer is blank
        too, the question waits for one more that the input does not have."""
        self.end_line()
        self.question(MISSING_NAME_QUESTION)
        for number, answer in enumerate(answers, 1):
            self.typed.append(answer)
            if answer.strip(" "):
                assert number == len(answers), "nothing is read after the name"
                break
            self.question(MISSING_NAME_QUESTION)
        return self

    def stop(self, code, statement, unit):
        self.stderr = io_stop(code, statement, unit, STOP_TEXTS[code])
        self.status = 1
        return self

    def end_of_console_input(self):
        """The console read that comes next finds no line."""
        return self.stop(6501, "READ", "CON")

    def k_question_unanswered(self):
        self.records(k_question())
        return self.end_of_console_input()

    def stdout(self):
        end = CRLF if self.line_open else ""
        return "".join(self.shown) + end


def regression(name, rows, reply):
    """Menu choice 1, the data file name, an accepted row count and an
    accepted k reply: the open comes next."""
    session = Session().choose_regression().file_name(name).row_count(str(rows), rows)
    assert session.accepts_row_count()
    return session.k_reply(reply)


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
# Forty characters of a longer typed name.
LONG_NAME = "abcdefghij" * 4
assert len(LONG_NAME) == 40

# name: (session, files given, args, options, expected files, absent paths)
CASES = {}


def case(name, session, files=None, args=(), options="", expected_files=None,
         absent=()):
    assert name not in CASES and session.status is not None
    CASES[name] = (session, files or {}, list(args), options,
                   expected_files or {}, list(absent))


# The row count: refused outside 6 ... maxRows, with the question again and
# not the file name; 6 is accepted.
refused = Session().choose_regression().file_name("data.txt")
for answer in [5, MAX_ROWS + 1, 0, -3, INT32_MAX]:
    refused.row_count(str(answer), answer)
    assert not refused.accepts_row_count()
case("dialog-row-count-refused",
     refused.row_count(str(MIN_ROWS), MIN_ROWS).k_question_unanswered())

# No value (a lone slash, a lone comma) keeps rowCount, which is 0 before
# the first regression; an empty line is skipped and the read goes on.
case("dialog-row-count-no-value",
     Session().choose_regression().file_name("data.txt")
     .row_count("/").row_count(",").row_count(["", "", "7"], 7)
     .k_question_unanswered())

# The largest count is accepted. A k reply is refused unless its first two
# characters are "2", "3" or "4" and a blank; [2 x] is accepted.
k_replies = Session().choose_regression().file_name("data.txt")
k_replies.row_count(str(MAX_ROWS), MAX_ROWS)
for reply in ["1", "5", "two", "2x", "", " 2", "22"]:
    k_replies.k_reply(reply)
case("dialog-k-replies",
     k_replies.k_reply("2 x").stop(6501, "READ", "data.txt"),
     files={"data.txt": data_file(THREE_ROWS)})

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
    case(name, Session().choose_regression().file_name("data.txt")
         .row_count_stops(answer, code))

# One row is one read of k + 1 values from the start of a line: the rest of
# a line is skipped, missing values come from the next line. Each file runs
# out or holds a bad value before the last row.
case("load-k2-five-values",
     regression("data.txt", len(FIVE_VALUES_K2) + 1, "2")
     .stop(6501, "READ", "data.txt"),
     files={"data.txt": data_file(FIVE_VALUES_K2, "\r\n")})
case("load-k3-five-values",
     regression("data.txt", len(FIVE_VALUES_K3) + 1, "3 ")
     .stop(6501, "READ", "data.txt"),
     files={"data.txt": data_file(FIVE_VALUES_K3)})
for k in (3, 4):
    lines = five_values_bad_at(k + 1)
    case(f"load-k{k}-reads-value-{k + 1}",
         regression("data.txt", len(lines) + 1, str(k)).stop(6103, "READ", "data.txt"),
         files={"data.txt": data_file(lines)})

# A data value that is no single-precision number stops the read of its row
# (the third value: all that k = 2 reads).
for name, value, code in [
        ("load-value-invalid", "x", 6103),
        ("load-value-overflow", "1e40", 6104),
        ("load-value-two-points", "..5", 6102),
        ("load-value-quoted-text", "'1.5'", 6504),
        ("load-value-pair", "(1,2)", 6504)]:
    case(name, regression("data.txt", MIN_ROWS, "2").stop(code, "READ", "data.txt"),
         files={"data.txt": data_file(["1 2 3", f"4 5 {value}", "7 8 9"])})

# The end of the data: a last line without a line end is still read (its
# bad value is met); character 26 at the very end is no data.
case("load-last-line-without-end",
     regression("data.txt", MIN_ROWS, "2").stop(6103, "READ", "data.txt"),
     files={"data.txt": data_file(THREE_ROWS[:2]) + "7 x 9"})
case("load-end-mark",
     regression("data.txt", MIN_ROWS, "2").stop(6501, "READ", "data.txt"),
     files={"data.txt": data_file(THREE_ROWS[:2], "\r\n") + "\x1a"})

# The name: blanks around it are not part of it, blanks inside are; a
# longer line keeps its first 40 characters.
case("load-name-trimmed",
     regression("   my data.txt   ", MIN_ROWS, "2").stop(6103, "READ", "my data.txt"),
     files={"my data.txt": data_file(["1 2 3", "4 x 6"])})
case("load-name-cut-at-40",
     regression(LONG_NAME + "xyz", MIN_ROWS, "2").stop(6501, "READ", LONG_NAME),
     files={LONG_NAME: data_file(THREE_ROWS)})

# A name under which no file exists: the file is created, stays, and is
# empty, so the first row finds its end.
case("load-missing-file",
     regression("new.txt", MIN_ROWS, "2").stop(6501, "READ", "new.txt"),
     expected_files={"new.txt": ""})

# A blank name takes the first command-line argument, without a question.
case("load-blank-name-argument",
     regression("", MIN_ROWS, "2").stop(6501, "READ", "data.txt"),
     files={"data.txt": data_file(THREE_ROWS)}, args=["data.txt", "other.txt"])

# With no argument the open asks, again while the answer is blank.
case("load-blank-name-question",
     regression("    ", MIN_ROWS, "2")
     .asked_for_name(["", "   ", "  data.txt  "]).stop(6501, "READ", "data.txt"),
     files={"data.txt": data_file(THREE_ROWS)})
case("load-blank-name-question-end-of-input",
     regression("", MIN_ROWS, "2").asked_for_name([""]).end_of_console_input())

# Opens the system refuses.
case("load-missing-directory",
     regression("nodir/data.txt", MIN_ROWS, "2").stop(6416, "OPEN", "nodir/data.txt"),
     absent=["nodir"])
# The program holds standard input, output and error; the data file would
# be the fourth.
case("load-too-many-open-files",
     regression("data.txt", MIN_ROWS, "2").stop(6417, "OPEN", "data.txt"),
     files={"data.txt": data_file(THREE_ROWS)}, options="nofile=3\n")
case("load-no-access",
     regression("data.txt", MIN_ROWS, "2").stop(6414, "OPEN", "data.txt"),
     files={"data.txt": data_file(THREE_ROWS)},
     options="nonroot=1\nchmod=data.txt:000\n")
# A file that may be written but not read opens for writing only; the first
# read is refused.
case("load-write-only-file",
     regression("data.txt", MIN_ROWS, "2").stop(6500, "READ", "data.txt"),
     files={"data.txt": data_file(THREE_ROWS)},
     options="nonroot=1\nchmod=data.txt:200\n")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode("latin-1"))


def write_case(name, session, files, args, options, expected_files, absent):
    folder = os.path.join(HERE, name)
    shutil.rmtree(folder, ignore_errors=True)
    write(os.path.join(folder, "stdin"), "".join(line + "\n" for line in session.typed))
    if args:
        write(os.path.join(folder, "args"), "".join(arg + "\n" for arg in args))
    if options:
        write(os.path.join(folder, "options"), options)
    for file_name, content in files.items():
        write(os.path.join(folder, "files", file_name), content)
    expected = os.path.join(folder, "expected")
    write(os.path.join(expected, "stdout"), session.stdout())
    write(os.path.join(expected, "stderr"), session.stderr)
    write(os.path.join(expected, "status"), f"{session.status}\n")
    for file_name, content in expected_files.items():
        write(os.path.join(expected, "files", file_name), content)
    if absent:
        write(os.path.join(expected, "absent"), "".join(path + "\n" for path in absent))


def main():
    for name, case_ in CASES.items():
        write_case(name, *case_)
        print(f"wrote {name}")


if __name__ == "__main__":
    main()
