#!/usr/bin/env python3
"""Writes the session cases of the residual-file dialog, the return prompt
and the arithmetic stops of a regression.

The dialog records are built from the dialog's texts, in piped mode (as
make_menu_cases.py explains). The data sets are chosen so that every sum,
determinant, coefficient, fitted value and residual is a small binary
fraction: the single-precision arithmetic of the program is then exact, and
this script computes the residual records, and decides where a faulty
regression stops, with exact fractions. It asserts that exactness instead
of assuming it.

The one thing not derived here is the report of data set A (REPORT_A): its
18 lines were taken from one run of the program and checked by hand against
the report layout (labels, field positions, E9.3/F5.2/F6.2/F7.2/I4 fields)
and against the values worked out by hand: b = 1, 2, 3; t = 4.36 and 6.55;
R = sqrt(1002/1010), shown as 1.00; squared R and adjusted squared R .99;
residual standard deviation sqrt(8/5); F = 501/1.6 = 313.125 exactly, which
its F7.2 field rounds away from zero to 313.13.

Run it from anywhere; it rewrites the case folders it names and no others.
"""

import os
import shutil
import struct
import sys
from decimal import ROUND_HALF_UP, Decimal
from fractions import Fraction

# Every folder beside this file is taken for a case: no bytecode cache here.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_menu_cases import (  # noqa: E402  (the menu's texts are shared)
    CRLF, HERE, after_menu_reply, blank_lines, exit_sequence, io_stop,
    list_record, menu, piped_console)

LARGEST_SINGLE = Fraction((2 - Fraction(1, 2**23)) * 2**127)
FILE_BUFFER = 1024
RECORD_BYTES = 30  # two E14.4 fields and CR LF


# ---- Exact single-precision arithmetic.

def is_single(value):
    value = Fraction(value)
    if abs(value) > LARGEST_SINGLE:
        return False
    rounded = struct.unpack("<f", struct.pack("<f", float(value)))[0]
    return Fraction(rounded) == value


def exact(value):
    """A value the program stores without rounding."""
    assert is_single(value), value
    return Fraction(value)


def e14_4(value):
    """The E14.4 field of an exactly known single value."""
    value = exact(value)
    if value == 0:
        body = ".0000E+00"
    else:
        magnitude = Decimal(abs(value.numerator)) / Decimal(value.denominator)
        exponent = magnitude.adjusted() + 1  # value = 0.D1D2... * 10^exponent
        digits = (magnitude.scaleb(4 - exponent)
                  .quantize(Decimal(1), rounding=ROUND_HALF_UP))
        if digits == 10000:
            digits, exponent = Decimal(1000), exponent + 1
        sign = "-" if value < 0 else ""
        body = (f"{sign}.{int(digits):04d}E"
                f"{'+' if exponent >= 0 else '-'}{abs(exponent):02d}")
    assert len(body) <= 14
    return body.rjust(14)


class DataSet:
    """Rows of x1, y, x2 (, x3, x4), with the coefficients the program gets
    for them, worked out exactly."""

    def __init__(self, x_columns, y):
        self.xs = [[Fraction(v) for v in column] for column in x_columns]
        self.y = [Fraction(v) for v in y]
        self.k = len(x_columns)
        self.n = len(y)

    def file_text(self, replace=None):
        """One line per row: x1, y, x2, x3, x4 as far as k goes. replace
        maps (row, column) from 0 to a text standing for that value."""
        replace = replace or {}
        lines = []
        for i in range(self.n):
            values = [self.xs[0][i], self.y[i]] + [c[i] for c in self.xs[1:]]
            words = [replace.get((i, j), number_text(v))
                     for j, v in enumerate(values)]
            lines.append(" ".join(words) + "\n")
        return "".join(lines)

    def columns(self):
        """The columns of the normal equations: the count, then x1 ... xk."""
        return [[Fraction(1)] * self.n] + self.xs

    def normal_matrix(self):
        cols = self.columns()
        return [[exact(sum(a * b for a, b in zip(u, v))) for v in cols]
                for u in cols]

    def normal_rhs(self):
        return [exact(sum(a * b for a, b in zip(u, self.y)))
                for u in self.columns()]

    def cramer(self):
        """b0, b1, b2 of the two-variable model, by the expansions of the
        solver, every determinant stored exactly."""
        assert self.k == 2
        (a11, a12, a13), (a21, a22, a23), (a31, a32, a33) = self.normal_matrix()
        r1, r2, r3 = self.normal_rhs()
        d = exact((a11 * a22) * a33 + (a12 * a23) * a31 + (a13 * a32) * a21
                  - (a11 * a23) * a32 - (a21 * a12) * a33 - (a31 * a22) * a13)
        d1 = exact((a22 * a33 - a23 * a32) * r1 - (a12 * a33 - a13 * a32) * r2
                   + (a12 * a23 - a13 * a22) * r3)
        d2 = exact((a23 * a31 - a21 * a33) * r1 + (a11 * a33 - a13 * a31) * r2
                   + (a13 * a21 - a11 * a23) * r3)
        d3 = exact((a12 * a31 - a11 * a32) * r2 + (a21 * a32 - a31 * a22) * r1
                   + (a11 * a22 - a21 * a12) * r3)
        assert d != 0
        return [exact(d1 / d), exact(d2 / d), exact(d3 / d)]

    def fitted(self, b):
        """The exact fitted values and residuals (yFit, yRes) of every row."""
        rows = []
        for i in range(self.n):
            products = [x[i] * bj for x, bj in zip(self.xs, b[1:])]
            rows.append((exact(sum(products) + b[0]),
                         exact(self.y[i] - sum(products) - b[0])))
        return rows

    def residual_file(self):
        return "".join(e14_4(f) + e14_4(r) + CRLF
                       for f, r in self.fitted(self.cramer()))

    def sums_of_squares(self):
        """ssRegression and ssResidual, when yMean is exact too."""
        b = self.cramer()
        y_mean = exact(sum(exact(v / self.n) for v in self.y))
        assert y_mean == sum(self.y) / self.n
        fits = [f for f, _ in self.fitted(b)]
        return (exact(sum((f - y_mean) ** 2 for f in fits)),
                exact(sum((v - f) ** 2 for v, f in zip(self.y, fits))))


def number_text(value):
    value = Fraction(value)
    assert value.denominator == 1
    return str(value.numerator)


def alternating(n):
    return [1 if i % 2 == 0 else -1 for i in range(n)]


def set_with_residuals(n):
    """k = 2: x1 = 1..n, x2 = x1 plus 1, -1, 1, ...; y = 1 + 2 x1 + 3 x2 + e
    with e = 1, -1, -1, 1, -1, 1, 1, -1 repeated, orthogonal to the constant,
    to x1 and to x2 over every block of eight rows. So the least-squares
    coefficients are 1, 2, 3 and the residuals are e."""
    assert n % 8 == 0
    x1 = list(range(1, n + 1))
    x2 = [a + s for a, s in zip(x1, alternating(n))]
    e = [1, -1, -1, 1, -1, 1, 1, -1] * (n // 8)
    y = [1 + 2 * a + 3 * b + c for a, b, c in zip(x1, x2, e)]
    data = DataSet([x1, x2], y)
    assert data.cramer() == [1, 2, 3]
    assert [r for _, r in data.fitted(data.cramer())] == e
    return data


SET_A = set_with_residuals(8)
SET_40 = set_with_residuals(40)
assert 40 * RECORD_BYTES > FILE_BUFFER > 8 * RECORD_BYTES

# Data set A's report, as the screen shows it: taken from one run of the
# program and checked by hand (see the top of this file).
REPORT_A = [
    " ",
    "---------------------------------------------------",
    "multiple regression model:  y = b0 + b1*x1 + b2*x2",
    " ",
    "b0    .100E+01",
    "b1    .200E+01     t   4.36 with    5 d.f.",
    "b2    .300E+01     t   6.55 with    5 d.f.",
    " ",
    "number of data points    8",
    " ",
    "multiple correlation coefficient  1.00",
    "squared R                          .99",
    "adjusted squared R                 .99",
    " ",
    "standard deviation of residuals    .126E+01",
    " ",
    "F      313.13 with   2 and    5 degrees of freedom",
    "---------------------------------------------------",
]


# ---- The dialog.

RESIDUAL_PROMPT = ("      name of output file (ENTER for none) for residuals "
                   "(y-fit , y-res)")
SAME_FILE = "input file is not allowed to be output file!"
RETURN_PROMPT = "      back to menu (1) or exit (2)"
NOT_CORRECT = "input not correct"
assert len(RESIDUAL_PROMPT) == 72 and len(RETURN_PROMPT) == 34


def text(line, length):
    """What readText keeps of a typed line: cut, blank padded."""
    return line[:length].ljust(length)


class Run:
    """One scripted run: what is typed and what the console shows."""

    def __init__(self):
        self.typed = []
        self.records = []
        self.data_name = None

    def show(self, *records):
        self.records.extend(records)
        return self

    def type(self, line):
        self.typed.append(line)
        return self

    def regression(self, data_name, rows, k):
        """The main menu's choice 1 and the three questions, all accepted."""
        self.show(*menu()).type("1").show(*after_menu_reply())
        self.show(list_record("      **** multiple linear regression ****"),
                  *blank_lines(3), list_record("      name of datafile"))
        self.type(data_name)
        self.data_name = text(data_name, 40)
        self.show(*blank_lines(1), list_record("      number of rows"))
        self.type(str(rows))
        self.show(*blank_lines(1), list_record(
            "      two (2), three (3), or four (4) independent variables"))
        self.type(str(k))
        return self

    def residual_replies(self, *replies):
        """Replies to the residual-file question. Each is (line, refused):
        a refused one draws the message and the question again; the last
        one ends the dialog. A name equal to the data file's as typed is
        refused by that alone; one that reaches the same file another way
        is marked refused by its case."""
        for number, (line, refused) in enumerate(replies):
            name = text(line, 40)
            if not name.strip():
                # An empty reply is no file, even when the data file's
                # name was blank too.
                assert not refused, line
            elif name == self.data_name:
                assert refused, line  # the typed texts themselves are equal
            assert refused == (number < len(replies) - 1), line
            self.show(*blank_lines(1), list_record(RESIDUAL_PROMPT)).type(line)
            if refused:
                self.show(*blank_lines(1), list_record(SAME_FILE))
        return self

    def report_a(self):
        return self.show(*(" " + line for line in REPORT_A))

    def return_replies(self, *lines):
        """Replies at the return prompt; all but the last are refused."""
        for number, line in enumerate(lines):
            reply = text(line, 2)
            chosen = reply in ("1 ", "2 ", "e ")
            assert chosen == (number == len(lines) - 1), line
            self.show(*blank_lines(1), list_record(RETURN_PROMPT)).type(line)
            if not chosen:
                self.show(*blank_lines(1), list_record(NOT_CORRECT))
        return self

    def exit(self):
        return self.show(*exit_sequence())

    def main_menu_exit(self):
        return self.show(*menu()).type("3").show(*after_menu_reply()).exit()


def arithmetic_stop(number, fault):
    return (f"{CRLF}run-time error M61{number:02d}: MATH{CRLF}"
            f"- floating-point error: {fault}{CRLF}")


INVALID = (arithmetic_stop(1, "invalid"), 129)
DIVIDE_BY_ZERO = (arithmetic_stop(3, "divide by 0"), 131)
OVERFLOW = (arithmetic_stop(4, "overflow"), 132)


# ---- Where a faulty regression stops, worked out exactly.

def exact_fit_k2():
    """The residuals are all zero: F divides a positive sum by zero."""
    x1 = [1, 2, 3, 4, 5, 6]
    x2 = [2, 1, 4, 3, 6, 5]
    data = DataSet([x1, x2], [1 + 2 * a + 3 * b for a, b in zip(x1, x2)])
    assert data.cramer() == [1, 2, 3]
    assert all(r == 0 for _, r in data.fitted(data.cramer()))
    # ssResidual is exactly 0; ssRegression cannot be, since the fitted
    # values differ and yMean cannot equal them all.
    assert len({f for f, _ in data.fitted(data.cramer())}) > 1
    return data


def constant_y_k2():
    """y constant and fitted exactly, yMean exact (n = 8): both sums of
    squares are 0, and F is 0/0."""
    x1 = list(range(1, 9))
    x2 = [a + s for a, s in zip(x1, alternating(8))]
    data = DataSet([x1, x2], [5] * 8)
    assert data.cramer() == [5, 0, 0]
    assert data.sums_of_squares() == (0, 0)
    return data


def gauss_jordan_stop(matrix):
    """Runs the elimination without row exchanges on the coefficients alone
    (the right-hand sides never reach them), asserting that every stored
    value is exact. Returns the fault of the first zero pivot, or None."""
    w = [row[:] for row in matrix]
    m = len(w)
    for p in range(m):
        pivot = w[p][p]
        if pivot == 0:
            return INVALID if w[p][0] == 0 else DIVIDE_BY_ZERO
        w[p] = [exact(v / pivot) for v in w[p]]
        for i in range(m):
            if i != p:
                factor = w[i][p]
                w[i] = [exact(a - b * factor) for a, b in zip(w[i], w[p])]
    return None


def singular_k4():
    """k = 4 with x3 = x2. Two equal columns give two equal rows and columns
    of the matrix, which the elimination keeps equal bit for bit, so the
    pivot of the later one comes out as P - 1*P = 0 exactly, with a zero
    before it in column 1: 0/0, whatever the rounding. Here the centred
    columns of x1, x2 and x4 are orthogonal and every mean is a binary
    fraction, so the elimination is exact and is checked step by step."""
    x1 = list(range(1, 9))
    x2 = [1, 0, 0, 1, 1, 0, 0, 1]
    x4 = [1, 1, 0, 0, 0, 0, 1, 1]
    y = [3, 1, 4, 1, 5, 9, 2, 6]
    data = DataSet([x1, x2, list(x2), x4], y)
    assert gauss_jordan_stop(data.normal_matrix()) == INVALID
    return data


def overflowing_sums():
    """Data set A with one x2 of 2e19: its square cannot be stored."""
    big = Fraction(struct.unpack("<f", struct.pack("<f", 2e19))[0])
    assert big ** 2 > LARGEST_SINGLE
    # Only the square overflows: its products with x1 and y are in range.
    assert big * max(SET_A.y + SET_A.xs[0]) * SET_A.n < LARGEST_SINGLE
    return SET_A.file_text(replace={(2, 2): "2e19"})


# ---- The cases.

class Case:
    def __init__(self, run, stderr="", status=0):
        self.run = run
        self.stderr = stderr
        self.status = status
        self.files = {}          # given to the program
        self.expected_files = {}
        self.absent = []
        self.args = []
        self.options = []
        self.stdout_compared = True

    def given(self, name, content):
        self.files[name] = content
        return self

    def expect(self, name, content):
        self.expected_files[name] = content
        return self

    def option(self, line):
        self.options.append(line)
        return self


def data_a():
    return {"data.txt": SET_A.file_text()}


def normal_case(run):
    case = Case(run)
    case.files.update(data_a())
    return case


def stopped_at_residual_file(code, statement, unit, text_, rows=8):
    """A regression whose residual file fails: the records up to the
    residual question, then the stop."""
    data = SET_A if rows == 8 else SET_40
    run = Run().regression("data.txt", data.n, 2).residual_replies((unit, False))
    case = Case(run, io_stop(code, statement, unit, text_), 1)
    case.given("data.txt", data.file_text())
    return case


def regression_stop(file_text, rows, k, stop):
    run = Run().regression("data.txt", rows, k)
    case = Case(run, *stop)
    case.given("data.txt", file_text)
    return case


OLD_CONTENT = "".join(f"line {i} of an older and longer file\n" for i in range(40))
LONG_NAME = "a-residual-file-name-of-forty-characters.txt.old"


def cases():
    yield "residual-own-name-refused", normal_case(
        Run().regression("data.txt", 8, 2).residual_replies(
            ("data.txt", True), ("data.txt", True),
            ("data.txt  ", True),
            # cut at 40, it is the data file's name and blanks
            ("data.txt" + " " * 32 + "and more", True),
            ("", False))
        .report_a().return_replies("2").exit())

    case = normal_case(
        Run().regression("data.txt", 8, 2).residual_replies(
            (" data.txt", True), ("./data.txt", True),
            ("sub/../data.txt", True), ("link.txt", True),
            ("", False))
        .report_a().return_replies("2").exit())
    yield "residual-same-file-refused", (
        case.option("mkdir=sub").option("symlink=link.txt:data.txt"))

    yield "residual-blank-reply", normal_case(
        Run().regression("data.txt", 8, 2).residual_replies(("    ", False))
        .report_a().return_replies("2").exit())

    yield "residual-overwrites-longer-file", (
        normal_case(Run().regression("data.txt", 8, 2)
                    .residual_replies(("res.txt", False))
                    .report_a().return_replies("2").exit())
        .given("res.txt", OLD_CONTENT)
        .expect("res.txt", SET_A.residual_file()))

    cut = LONG_NAME[:40]
    assert cut.strip() == cut and len(LONG_NAME) > 40
    case = (normal_case(Run().regression("data.txt", 8, 2)
                        .residual_replies((LONG_NAME, False))
                        .report_a().return_replies("2").exit())
            .expect(cut, SET_A.residual_file()))
    case.absent.append(LONG_NAME)
    yield "residual-name-cut-at-40", case

    # The data file's name left blank and taken from the command line: an
    # empty reply is no file; the argument's file is the data file.
    case = normal_case(
        Run().regression("", 8, 2).residual_replies(
            ("data.txt", True), ("", False))
        .report_a().return_replies("2").exit())
    case.args = ["data.txt"]
    yield "residual-data-name-blank", case

    # Refused for writing and reading, but not for writing only.
    yield "residual-write-only-file", (
        normal_case(Run().regression("data.txt", 8, 2)
                    .residual_replies(("res.txt", False))
                    .report_a().return_replies("2").exit())
        .given("res.txt", OLD_CONTENT)
        .expect("res.txt", SET_A.residual_file())
        .option("nonroot=1").option("chmod=res.txt:222"))

    yield "residual-missing-directory", stopped_at_residual_file(
        6416, "OPEN", "nodir/res.txt", "file not found")

    # The buffer of 1024 bytes fills with the 35th record.
    yield "residual-device-full-write", stopped_at_residual_file(
        6422, "WRITE", "/dev/full", "no space left on device", rows=40)
    yield "residual-device-full-close", stopped_at_residual_file(
        6422, "CLOSE", "/dev/full", "no space left on device")

    yield "residual-read-only-file", (
        stopped_at_residual_file(
            6421, "WRITE", "res.txt", "file read-only or locked against writing")
        .given("res.txt", OLD_CONTENT)
        .option("nonroot=1").option("chmod=res.txt:444"))

    yield "residual-no-access", (
        stopped_at_residual_file(6414, "OPEN", "res.txt", "access not allowed")
        .given("res.txt", OLD_CONTENT)
        .option("nonroot=1").option("chmod=res.txt:000"))

    yield "return-refused-replies", normal_case(
        Run().regression("data.txt", 8, 2).residual_replies(("", False))
        .report_a().return_replies("3", "E", "x", "12", "", "2").exit())

    # Back to the menu: it starts with its 22 blank lines at once.
    yield "return-back-to-menu", normal_case(
        Run().regression("data.txt", 8, 2).residual_replies(("", False))
        .report_a().return_replies("1").main_menu_exit())

    yield "return-exit-e", normal_case(
        Run().regression("data.txt", 8, 2).residual_replies(("", False))
        .report_a().return_replies("e").exit())

    yield "fault-exact-fit", regression_stop(
        exact_fit_k2().file_text(), 6, 2, DIVIDE_BY_ZERO)
    yield "fault-zero-sums-of-squares", regression_stop(
        constant_y_k2().file_text(), 8, 2, INVALID)
    yield "fault-sum-overflow", regression_stop(overflowing_sums(), 8, 2, OVERFLOW)
    yield "fault-singular-k4", regression_stop(
        singular_k4().file_text(), 8, 4, INVALID)

    # Standard output on a full device: the first console write fails, so
    # the run stops before the regression is even asked for; the residual
    # file named later in the script is never made.
    run = (Run().regression("data.txt", 8, 2).residual_replies(("res.txt", False))
           .report_a().return_replies("2").exit())
    case = Case(run, io_stop(6422, "WRITE", "CON", "no space left on device"), 1)
    case.files.update(data_a())
    case.option("stdout=/dev/full")
    case.stdout_compared = False
    case.absent.append("res.txt")
    yield "fault-stdout-full-regression", case


# ---- Writing the folders.

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode("latin-1"))


def write_case(name, case):
    folder = os.path.join(HERE, name)
    shutil.rmtree(folder, ignore_errors=True)
    write(os.path.join(folder, "stdin"),
          "".join(line + "\n" for line in case.run.typed))
    if case.args:
        write(os.path.join(folder, "args"), "".join(a + "\n" for a in case.args))
    if case.options:
        write(os.path.join(folder, "options"),
              "".join(o + "\n" for o in case.options))
    for file_name, content in case.files.items():
        write(os.path.join(folder, "files", file_name), content)
    expected = os.path.join(folder, "expected")
    if case.stdout_compared:
        write(os.path.join(expected, "stdout"), piped_console(case.run.records))
    write(os.path.join(expected, "stderr"), case.stderr)
    write(os.path.join(expected, "status"), f"{case.status}\n")
    for file_name, content in case.expected_files.items():
        write(os.path.join(expected, "files", file_name), content)
    if case.absent:
        write(os.path.join(expected, "absent"),
              "".join(a + "\n" for a in case.absent))


def main():
    for name, case in cases():
        write_case(name, case)
        print(f"wrote {name}")


if __name__ == "__main__":
    main()
