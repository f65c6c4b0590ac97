#!/usr/bin/env python3
"""The session cases of whole regressions, from the menu to the exit, with
their reports and residual files; the program is never run.

Each case writes its data file text; the session (tests/reference) reads
it back by the list-input rules, runs the exact reference of the
regression arithmetic and writes the report and the residual records from
the digits of the stored single values.

Usage: report_cases.py [NAME...]   (no names: every case)

A run takes some 25 seconds, most of them for the 9000-row case: the
reference is exact.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from reference import fields  # noqa: E402
from reference.case_folder import main  # noqa: E402
from reference.data_files import decimals_of, measurements, table_text  # noqa: E402
from reference.dialog_texts import MAX_ROWS  # noqa: E402
from reference.number_forms import decimal_text, scientific  # noqa: E402
from reference.regression import invert, normal_equations  # noqa: E402
from reference.session import Session  # noqa: E402


def ordinary_fit(session):
    """The rows read and the regression computed, held to what these cases
    are: ordinary fits, so any stop is a fault of the case."""
    session.fit()
    assert session.status is None, session.stderr
    if session.k == 2:
        # A negative partial F (a variable that adds nothing) gives t = 0;
        # these cases are ordinary fits and keep clear of it. Their t values
        # carry the sign of their slopes, as the reference gives them.
        assert all(q >= 0 for q in session.result["radicands"]), "negative radicand"
    else:
        # The product of the inversion's pivots is kept unrounded, so it
        # neither overflows nor underflows; these cases have no zero pivot
        # either, and stay within single range even if it were stored.
        matrix, _ = normal_equations(session.rows, session.k)
        _, det = invert(matrix, [], det_in_single=True)
        assert det != 0
    return session


def one_regression(k, data_name, data_text, n, residual_name, leave="2"):
    """The menu's choice 1, every answer accepted at once, and the exit."""
    session = Session(files={data_name: data_text}).regression_dialog(data_name, n, str(k))
    return ordinary_fit(session).residual_reply(residual_name).report().return_reply(leave)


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
    text = table_text(rows, decimals_of(K3_COLUMNS, 2))
    session = Session(files={"plant.txt": text}).regression_dialog("plant.txt", 32, "3")
    return ordinary_fit(session).residual_reply("").report().return_reply("x").return_reply("e")


K4_COLUMNS = [(10, 30, 2), (0, 5, 3), (100, 200, 2), (1, 3, 3)]


@case
def session_k4_residual_file():
    rows = measurements(23, 36, K4_COLUMNS, [12.0, -0.9, 1.7, 0.05, -3.2], 1.0)
    return one_regression(4, "survey.dat", table_text(rows, decimals_of(K4_COLUMNS, 2)),
                          36, "survey.res")


@case
def session_k4_no_residual_file():
    """A row count and a k reply refused before the accepted ones."""
    rows = measurements(29, 15, K4_COLUMNS, [2.0, 0.4, -1.1, 0.02, 2.6], 0.7)
    session = (Session(files={"batch.dat": table_text(rows, decimals_of(K4_COLUMNS, 2))})
               .main_menu("1").file_name("batch.dat")
               .row_count("9001", 9001).row_count("15", 15).k_reply("1").k_reply("4"))
    return ordinary_fit(session).residual_reply("").report().return_reply("2")


@case
def session_two_regressions():
    """A k = 4 regression on 30 rows, back to the menu, then k = 2 on 14 of
    the 18 lines of another file: the second uses its own 14 rows only, and
    its residual file replaces the first one's."""
    first = measurements(31, 30, K4_COLUMNS, [5.0, 0.7, -2.2, 0.04, 1.5], 1.2)
    second = measurements(37, 18, K2_COLUMNS, [30.0, -0.45, 0.2], 1.0)
    session = Session(files={"survey.dat": table_text(first, decimals_of(K4_COLUMNS, 2)),
                             "pilot.dat": table_text(second, decimals_of(K2_COLUMNS, 2))})
    ordinary_fit(session.regression_dialog("survey.dat", 30, "4"))
    session.residual_reply("fit.res").report().return_reply("1")
    ordinary_fit(session.regression_dialog("pilot.dat", 14, "2"))
    return session.residual_reply("fit.res").report().return_reply("e")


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


if __name__ == "__main__":
    fields.check_examples()
    main(CASES)
