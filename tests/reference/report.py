"""What a regression writes from its results (regression.py): the report
records and the residual file."""

from reference.arithmetic import S
from reference.console import CRLF, blank_lines, list_record
from reference.fields import exponent, fixed, integer
from reference.regression import column, fitted, residual, xs

RULE = "-" * 51
MODEL_LINES = {
    2: "multiple regression model:  y = b0 + b1*x1 + b2*x2",
    3: "regression model:   y = b0 + b1*x1 + b2*x2 + b3*x3",
    4: "model:      y = b0 + b1*x1 + b2*x2 + b3*x3 + b4*x4",
}


def report_records(k, n, result):
    """The report's records, from the blank line before its first rule to
    its last rule."""
    df = n - k - 1

    def label(j):
        return " b%d   " % j

    lines = (blank_lines(1) + [list_record(RULE), list_record(MODEL_LINES[k])]
             + blank_lines(1) + [label(0) + exponent(9, 3, result["b"][0])])
    for j in range(1, k + 1):
        line = (label(j) + exponent(9, 3, result["b"][j]) + "     t "
                + fixed(6, 2, result["t"][j]) + " with " + integer(4, df) + " d.f.")
        assert len(line) == 43
        lines.append(line)
    lines += blank_lines(1) + [" number of data points " + integer(4, n)]
    lines += blank_lines(1)
    lines += [" multiple correlation coefficient " + fixed(5, 2, result["multipleR"]),
              " squared R" + " " * 24 + fixed(5, 2, result["rSquared"]),
              " adjusted squared R" + " " * 15 + fixed(5, 2, result["adjustedRSquared"])]
    lines += blank_lines(1)
    lines += [" standard deviation of residuals   " + exponent(9, 3, result["residualSd"])]
    lines += blank_lines(1)
    f_line = (" F     " + fixed(7, 2, result["fValue"]) + " with   %d and " % k
              + integer(4, df) + " degrees of freedom")
    assert len(f_line) == 51
    lines += [f_line, list_record(RULE)]
    return lines


def residual_file(rows, k, result):
    """The residual file: yFit and yRes of every row in (2(E14.4)), CR LF."""
    x = xs(rows, k)
    y = column(rows, "y")
    b = result["b"]
    records = []
    for i in range(len(rows)):
        y_fit = S(fitted(x, b, k, i))
        y_res = S(residual(x, y, b, k, i))
        record = exponent(14, 4, y_fit) + exponent(14, 4, y_res)
        assert len(record) == 28
        records.append(record + CRLF)
    return "".join(records)
