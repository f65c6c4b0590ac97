#!/usr/bin/env python3
"""Writes the session cases of whole regressions, from the menu to the exit,
with their reports and residual files.

It never runs the program. For every case it
  - writes the data file text;
  - reads it back by the list-input rules, converting every value as the
    program does: the significant digits (at most 18) as an exact integer,
    multiplied or divided by 10**q at the 64-bit extended precision (10**q
    exact up to q = 27, else the nearest extended value), rounded to double,
    then to single;
  - runs the exact-rational reference of the regression arithmetic
    (tests/oracle/regression_oracle.py) for k;
  - formats every report line and residual record with its own exact field
    formatter, from the digits of the stored single values;
  - writes the complete expected standard output of the piped session with
    the dialog records of make_menu_cases.py for the menu parts.

Usage: make_report_cases.py [NAME...]   (no names: every case)

The 9000-row case takes some 40 seconds: the reference is exact.
"""

import os
import shutil
import sys

# A __pycache__ folder among the cases would be taken for a case.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, os.pardir))

import make_menu_cases as menu  # noqa: E402
from reference import regression as oracle  # noqa: E402
from reference.arithmetic import S  # noqa: E402
from reference.data_files import (  # noqa: E402
    decimal_text, decimals_of, measurements, scientific, table_text)
from reference.fields import check_examples, exponent, fixed, integer  # noqa: E402
from reference.list_input import load_rows  # noqa: E402

CRLF = "\r\n"
MAX_ROWS = menu.MAX_ROWS
RULE = "-" * 51

# ---------------------------------------------------------------------------
# The regression and its records.

MODEL_LINES = {
    2: "multiple regression model:  y = b0 + b1*x1 + b2*x2",
    3: "regression model:   y = b0 + b1*x1 + b2*x2 + b3*x3",
    4: "model:      y = b0 + b1*x1 + b2*x2 + b3*x3 + b4*x4",
}


def regression(rows, k):
    """The reference's results, held to the program's rules where the
    reference module leaves them: these cases are ordinary fits, so any
    stop is a fault of the case."""
    result = oracle.regression(rows, k)
    assert not result["messages"], result["messages"]
    if k == 2:
        # A negative partial F (a variable that adds nothing) gives t = 0;
        # these cases are ordinary fits and keep clear of it. Their t values
        # carry the sign of their slopes, as the reference gives them.
        assert all(q >= 0 for q in result["radicands"]), "negative radicand"
    else:
        # The product of the inversion's pivots is kept unrounded, so it
        # neither overflows nor underflows; these cases have no zero pivot
        # either, and stay within single range even if it were stored.
        matrix, _ = oracle.normal_equations(rows, k)
        _, det = oracle.invert(matrix, [], det_in_single=True)
        assert det != 0
    return result


def report(k, n, result):
    df = n - k - 1

    def label(j):
        return " b%d   " % j

    lines = (menu.blank_lines(1) + [menu.list_record(RULE), menu.list_record(MODEL_LINES[k])]
             + menu.blank_lines(1) + [label(0) + exponent(9, 3, result["b"][0])])
    for j in range(1, k + 1):
        line = (label(j) + exponent(9, 3, result["b"][j]) + "     t "
                + fixed(6, 2, result["t"][j]) + " with " + integer(4, df) + " d.f.")
        assert len(line) == 43
        lines.append(line)
    lines += menu.blank_lines(1) + [" number of data points " + integer(4, n)]
    lines += menu.blank_lines(1)
    lines += [" multiple correlation coefficient " + fixed(5, 2, result["multipleR"]),
              " squared R" + " " * 24 + fixed(5, 2, result["rSquared"]),
              " adjusted squared R" + " " * 15 + fixed(5, 2, result["adjustedRSquared"])]
    lines += menu.blank_lines(1)
    lines += [" standard deviation of residuals   " + exponent(9, 3, result["residualSd"])]
    lines += menu.blank_lines(1)
    f_line = (" F     " + fixed(7, 2, result["fValue"]) + " with   %d and " % k
              + integer(4, df) + " degrees of freedom")
    assert len(f_line) == 51
    lines += [f_line, menu.list_record(RULE)]
    return lines


def residual_records(rows, k, result):
    """The residual file: yFit and yRes of every row in (2(E14.4)), CR LF."""
    x = oracle.xs(rows, k)
    y = oracle.column(rows, "y")
    b = result["b"]
    records = []
    for i in range(len(rows)):
        y_fit = S(oracle.fitted(x, b, k, i))
        y_res = S(oracle.residual(x, y, b, k, i))
        record = exponent(14, 4, y_fit) + exponent(14, 4, y_res)
        assert len(record) == 28
        records.append(record + CRLF)
    return "".join(records)


# ---------------------------------------------------------------------------
# A whole session: typed lines, records shown, files given and expected.


def reply_is(typed, choice):
    """The 2-character Reply of a typed line compared with a choice."""
    return (typed + "  ")[:2] == (choice + " ")[:2]


class Session:
    def __init__(self):
        self.typed = []
        self.records = []
        self.given = {}
        self.expected = {}

    def show(self, records):
        self.records.extend(records)

    def type(self, line):
        self.typed.append(line)

    def main_menu(self, reply):
        self.show(menu.menu())
        self.type(reply)
        self.show(menu.after_menu_reply())

    def regression(self, k_replies, data_name, data_text, count_replies,
                   residual_name, return_replies):
        """Choice 1 from its title to the return prompt. count_replies and
        k_replies end with the accepted answer; return_replies with 1, 2
        or e."""
        self.given[data_name] = data_text
        self.show([menu.list_record("      **** multiple linear regression ****")]
                  + menu.blank_lines(3) + [menu.list_record("      name of datafile")])
        self.type(data_name)
        for answer in count_replies:
            self.show(menu.blank_lines(1) + [menu.list_record("      number of rows")])
            self.type(answer)
            n = int(answer)
            if not 6 <= n <= MAX_ROWS:
                self.show(menu.blank_lines(1) + [" n should be 6,7,...," + integer(4, MAX_ROWS)])
        assert 6 <= n <= MAX_ROWS
        for answer in k_replies:
            self.show(menu.blank_lines(1) + [menu.list_record(
                "      two (2), three (3), or four (4) independent variables")])
            self.type(answer)
            accepted = [k for k in (2, 3, 4) if reply_is(answer, str(k))]
            if not accepted:
                self.show(menu.blank_lines(1) + [menu.list_record("input not correct")])
        k = accepted[0]

        rows = load_rows(data_text, k, n)
        result = regression(rows, k)

        self.show(menu.blank_lines(1) + [menu.list_record(
            "      name of output file (ENTER for none) for residuals (y-fit , y-res)")])
        self.type(residual_name)
        assert residual_name.strip() != data_name.strip()
        if residual_name.strip():
            self.expected[residual_name.strip()] = residual_records(rows, k, result)
        self.show(report(k, n, result))

        for answer in return_replies:
            self.show(menu.blank_lines(1) + [menu.list_record(
                "      back to menu (1) or exit (2)")])
            self.type(answer)
            if reply_is(answer, "1"):
                return
            if reply_is(answer, "2") or reply_is(answer, "e"):
                self.show(menu.exit_sequence())
                return
            self.show(menu.blank_lines(1) + [menu.list_record("input not correct")])
        raise AssertionError("the return prompt got no answer that leaves it")

    def write(self, name):
        folder = os.path.join(HERE, name)
        shutil.rmtree(folder, ignore_errors=True)
        write_bytes(os.path.join(folder, "stdin"), "".join(t + "\n" for t in self.typed))
        for file_name, text in self.given.items():
            write_bytes(os.path.join(folder, "files", file_name), text)
        for file_name, text in self.expected.items():
            write_bytes(os.path.join(folder, "expected", "files", file_name), text)
        write_bytes(os.path.join(folder, "expected", "stdout"),
                    menu.piped_console(self.records))
        write_bytes(os.path.join(folder, "expected", "stderr"), "")
        write_bytes(os.path.join(folder, "expected", "status"), "0\n")


def write_bytes(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(text.encode("ascii"))


def one_regression(k, data_name, data_text, n, residual_name, leave="2",
                   count_replies=None, k_replies=None):
    session = Session()
    session.main_menu("1")
    session.regression(k_replies or [str(k)], data_name, data_text,
                       count_replies or [str(n)], residual_name, [leave])
    return session


# ---------------------------------------------------------------------------
# Data sets that look like measurements: x columns drawn from ranges with 2
# or 3 decimals, y a linear function of them plus noise, rounded to its
# decimals.


# x1 an altitude, y, x2 and x3 two concentrations on one scale.
FORMS_COLUMNS = [(1000, 2000, 2), (0, 5, 3), (0, 5, 3)]
FORMS_COEFFICIENTS = [4.2, 0.0035, 1.8, -0.9]
FORMS_FIXED = {5: {1: "0.015"}, 6: {0: "1500"}, 7: {1: "3.5", 2: "3.5"},
               9: {1: "2"}, 10: {1: "4", 2: "0.5"}}


def forms_text():
    """Twenty rows for k = 3 written with the list input's other forms."""
    rows = measurements(41, 20, FORMS_COLUMNS, FORMS_COEFFICIENTS, 0.6,
                        fixed_x=FORMS_FIXED)
    decimals = decimals_of(FORMS_COLUMNS, 2)
    plain = [[decimal_text(v, d) for v, d in zip(row, decimals)] for row in rows]
    lines = []
    for i, texts in enumerate(plain):
        x1, y, x2, x3 = texts
        if i == 1:
            line = ",".join(texts)                       # commas alone
        elif i == 2:
            line = "\t".join(texts)                      # tabs
        elif i == 3:
            line = f"{x1} , {y},{x2} ,\t{x3}"            # commas among blanks
        elif i == 4:
            line = f"{x1} {y} {x2} {x3} 17.25 -3.5"      # further values skipped
        elif i == 5:
            line = f"{x1} {y} 1.5D-2 {x3}"               # D exponent
        elif i == 6:
            line = f"1.5+3 {y} {x2} {x3}"                # exponent without letter
        elif i == 7:
            line = f"{x1} {y} 2*3.5"                     # a repeat count
        elif i == 8:
            line = "  ".join([scientific(rows[i][0], 2, "E"), scientific(rows[i][1], 2, "d"),
                              scientific(rows[i][2], 3, "e"), scientific(rows[i][3], 3, "")])
        elif i == 9:
            line = f"{x1} {y} 2 {x3}"                    # a whole number
        elif i == 10:
            line = f"{x1} {y} 4. .5"                     # point last, point first
        elif i == 11:
            line = f"{x1} {y}\n   {x2} {x3}"             # one row over two lines
        elif i == 12:
            line = f"\n+{x1}   +{y}   {x2}   {x3}   "    # a blank line, plus signs
        else:
            line = "  ".join(texts)
        lines.append(line)
    assert plain[5][2] == "0.015"
    assert plain[6][0] == "1500.00" and plain[7][2:] == ["3.500", "3.500"]
    return "\n".join(lines)  # the last line has no line end


CASES = {}


def case(function):
    CASES[function.__name__.replace("_", "-")] = function
    return function


# k = 2: a yield against temperature and humidity, a DOS file with CR LF.
K2_COLUMNS = [(15, 35, 2), (40, 90, 2)]


@case
def session_k2_residual_file():
    rows = measurements(3, 24, K2_COLUMNS, [12.5, 0.85, -0.12], 1.5)
    text = table_text(rows, decimals_of(K2_COLUMNS, 2), line_end="\r\n")
    return one_regression(2, "yield.dat", text, 24, "yield.res")


@case
def session_k2_no_residual_file():
    columns = [(0.5, 4.5, 3), (100, 250, 2)]
    rows = measurements(8, 18, columns, [-3.2, 4.1, 0.031], 0.8)
    return one_regression(2, "dose.txt", table_text(rows, decimals_of(columns, 2)),
                          18, "", leave="e")


@case
def session_k3_list_forms_residual_file():
    return one_regression(3, "forms.dat", forms_text(), 20, "forms.res")


K3_COLUMNS = [(10, 30, 2), (0, 5, 3), (100, 200, 2)]


@case
def session_k3_no_residual_file():
    rows = measurements(12, 32, K3_COLUMNS, [-4.0, 0.6, 2.5, 0.03], 2.0)
    session = Session()
    session.main_menu("1")
    session.regression(["3"], "plant.txt", table_text(rows, decimals_of(K3_COLUMNS, 2)),
                       ["32"], "", ["x", "e"])
    return session


K4_COLUMNS = [(10, 30, 2), (0, 5, 3), (100, 200, 2), (1, 3, 3)]


@case
def session_k4_residual_file():
    rows = measurements(23, 36, K4_COLUMNS, [12.0, -0.9, 1.7, 0.05, -3.2], 1.0)
    return one_regression(4, "survey.dat", table_text(rows, decimals_of(K4_COLUMNS, 2)),
                          36, "survey.res")


@case
def session_k4_no_residual_file():
    rows = measurements(29, 15, K4_COLUMNS, [2.0, 0.4, -1.1, 0.02, 2.6], 0.7)
    return one_regression(4, "batch.dat", table_text(rows, decimals_of(K4_COLUMNS, 2)),
                          15, "", count_replies=["9001", "15"], k_replies=["1", "4"])


@case
def session_two_regressions():
    """A k = 4 regression on 30 rows, back to the menu, then k = 2 on 14 of
    the 18 lines of another file: the second uses its own 14 rows only, and
    its residual file replaces the first one's."""
    first = measurements(31, 30, K4_COLUMNS, [5.0, 0.7, -2.2, 0.04, 1.5], 1.2)
    second = measurements(37, 18, K2_COLUMNS, [30.0, -0.45, 0.2], 1.0)
    session = Session()
    session.main_menu("1")
    session.regression(["4"], "survey.dat", table_text(first, decimals_of(K4_COLUMNS, 2)),
                       ["30"], "fit.res", ["1"])
    session.main_menu("1")
    session.regression(["2"], "pilot.dat", table_text(second, decimals_of(K2_COLUMNS, 2)),
                       ["14"], "fit.res", ["e"])
    return session


@case
def report_n6_k4():
    rows = measurements(43, 6, K4_COLUMNS, [1.0, 0.3, 2.1, -0.01, 1.4], 0.9)
    return one_regression(4, "six.dat", table_text(rows, decimals_of(K4_COLUMNS, 2)),
                          6, "six.res")


@case
def report_n9000_k2():
    columns = [(10, 30, 2), (0, 5, 2)]
    rows = measurements(53, MAX_ROWS, columns, [3.0, 1.2, -0.8], 12.0)
    return one_regression(2, "large.dat",
                          table_text(rows, decimals_of(columns, 2), width=7),
                          MAX_ROWS, "")


@case
def report_negative_adjusted_r2():
    rows = measurements(61, 9, K3_COLUMNS, [50.0, 0.0, 0.0, 0.0], 5.0)
    return one_regression(3, "noise.dat", table_text(rows, decimals_of(K3_COLUMNS, 2)),
                          9, "")


@case
def report_t_and_f_overflow():
    """A fit close to exact: t of x1 and x2 beyond F6.2 (one positive, one
    negative), t of x3 within it, F beyond F7.2."""
    rows = measurements(71, 20, K3_COLUMNS, [5.0, 2.5, -4.0, 0.002], 0.005, y_decimals=3)
    return one_regression(3, "exact.dat", table_text(rows, decimals_of(K3_COLUMNS, 3)),
                          20, "exact.res")


def main(names):
    check_examples()
    unknown = [name for name in names if name not in CASES]
    if unknown:
        sys.exit(f"no such case: {', '.join(unknown)}; cases: {', '.join(CASES)}")
    for name in names or CASES:
        CASES[name]().write(name)
        print(f"wrote {name}")


if __name__ == "__main__":
    main(sys.argv[1:])
