"""Data for the cases that looks like measurements: a deterministic drawing
of decimals, rows of x columns with y a linear function of them plus noise,
and the texts of such rows in a data file."""

from fractions import Fraction


class Lcg:
    """A linear congruential generator: the same draws on every machine."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % 2 ** 31
        return self.state

    def uniform(self, lo, hi, decimals):
        scale = 10 ** decimals
        span = int((hi - lo) * scale)
        return Fraction(int(lo * scale) + self.next() % (span + 1), scale)


def decimal_text(v, decimals):
    """An exact decimal v with the given number of decimals (at least 1),
    as a data file holds it: 0.015, -12.50."""
    scaled = v * 10 ** decimals
    assert scaled.denominator == 1
    s = "-" if scaled < 0 else ""
    digits = str(abs(scaled.numerator)).rjust(decimals + 1, "0")
    return s + digits[:-decimals] + "." + digits[-decimals:]


def measurements(seed, n, columns, coefficients, noise, y_decimals=2, fixed_x=None):
    """Rows (x1, y, x2, ...) of exact decimals. columns: (low, high,
    decimals) of x1 ... xk; fixed_x: {row index: {x index: value}}."""
    rng = Lcg(seed)
    rows = []
    for i in range(n):
        x = [rng.uniform(low, high, d) for low, high, d in columns]
        for j, value in (fixed_x or {}).get(i, {}).items():
            x[j] = Fraction(value)
        y = Fraction(str(coefficients[0]))
        y += sum(Fraction(str(c)) * v for c, v in zip(coefficients[1:], x))
        y += rng.uniform(-noise, noise, 3)
        scale = 10 ** y_decimals
        rows.append([x[0], Fraction(round(y * scale), scale)] + x[1:])
    return rows


def decimals_of(columns, y_decimals):
    """The decimals of each file column: x1, y, x2, ..."""
    return [columns[0][2], y_decimals] + [c[2] for c in columns[1:]]


def table_text(rows, decimals, line_end="\n", width=10):
    """Rows as a table of right-justified columns, one row a line."""
    return "".join("".join(decimal_text(v, d).rjust(width)
                           for v, d in zip(row, decimals)) + line_end
                   for row in rows)


def scientific(value, decimals, letter):
    """An exact decimal written with one digit before the point and an
    exponent: letter E, e, D or d, or none (then the exponent's sign alone)."""
    digits = str(abs(value * 10 ** decimals).numerator)
    power = len(digits) - 1 - decimals
    mantissa = digits[0] + ("." + digits[1:].rstrip("0") if digits[1:].rstrip("0") else "")
    if letter:
        text = f"{mantissa}{letter}{power}"
    else:
        text = f"{mantissa}{power:+d}"
    return ("-" if value < 0 else "") + text
