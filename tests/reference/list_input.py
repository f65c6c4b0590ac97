"""A data file read by the list-input rules, as the program reads unit 13.

Every value is converted as the program does: the significant digits (at
most 18) as an exact integer, multiplied or divided by 10**q at the 64-bit
extended precision (10**q exact up to q = 27, else the nearest extended
value), rounded to double, then to single. Null values and slashes are not
used by the cases and are refused here, as are the read's own stops: a value
that is no real, or a file that ends too soon, is a fault of the case.
"""

import re
from fractions import Fraction

from reference.arithmetic import S, X, double


def extended_power_of_ten(q):
    """10**q as the conversion uses it: exact up to 10**27 (5**27 still fits
    a 64-bit significand), the nearest extended value above."""
    return Fraction(10 ** q) if q <= 27 else X(10 ** q)


REAL = re.compile(r"([+-]?)(\d*)(?:\.(\d*))?(?:[EeDd]([+-]?\d+)|([+-]\d+))?")


def real_value(token):
    """The single-precision value of one real item of list input."""
    match = REAL.fullmatch(token)
    if match is None:
        raise ValueError(f"not a real value of list input: {token!r}")
    sign, whole, fraction, letter_exponent, sign_exponent = match.groups()
    fraction = fraction or ""
    exponent = int(letter_exponent or sign_exponent or 0) - len(fraction)
    digits = (whole + fraction).lstrip("0")
    if not digits:
        return Fraction(0)
    if len(digits) > 18:  # further digits only place the point
        exponent += len(digits) - 18
        digits = digits[:18]
    m = int(digits)
    if exponent >= 0:
        extended = X(m * extended_power_of_ten(exponent))
    else:
        extended = X(Fraction(m) / extended_power_of_ten(-exponent))
    single = S(double(extended))
    return -single if sign == "-" else single


class ListInput:
    """The data file as unit 13 reads it: every read starts on the line after
    the last line an earlier read touched, a line end separates like a blank,
    the rest of the line after the last value of a read is skipped."""

    def __init__(self, text):
        lines = text.split("\n")
        if lines[-1] == "":  # the last line's own line end
            lines.pop()
        self.lines = [line[:-1] if line.endswith("\r") else line for line in lines]
        self.next_line = 0

    def read(self, count):
        values = []
        line, position = self.next_line, 0
        after_comma = True  # a comma at the start of a read is a null value
        last_line = line
        while len(values) < count:
            if line >= len(self.lines):
                raise ValueError("the data file ends before the last row")
            text = self.lines[line]
            if position >= len(text):
                line, position = line + 1, 0
                continue
            char = text[position]
            if char in " \t":
                position += 1
                continue
            if char == ",":
                if after_comma:
                    raise ValueError(f"null value on line {line + 1}")
                after_comma = True
                position += 1
                continue
            if char == "/":
                raise ValueError(f"slash on line {line + 1}")
            end = position
            while end < len(text) and text[end] not in " \t,/":
                end += 1
            token = text[position:end]
            repeat = 1
            repeated = re.fullmatch(r"(\d+)\*(.+)", token)
            if repeated:
                repeat, token = int(repeated.group(1)), repeated.group(2)
                assert repeat >= 1
            value = real_value(token)
            values.extend([value] * min(repeat, count - len(values)))
            last_line, position, after_comma = line, end, False
        self.next_line = last_line + 1
        return values


def load_rows(text, k, n):
    """Rows 1 to n as (x1, y, x2, x3, x4), the columns not read as 0."""
    source = ListInput(text)
    rows = []
    for _ in range(n):
        values = source.read(k + 1) + [Fraction(0)] * (4 - k)
        rows.append(values)
    return rows
