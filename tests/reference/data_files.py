"""Data for the cases that looks like measurements: a deterministic drawing
of decimals, rows of x columns with y a linear function of them plus noise,
and the texts of such rows in a data file (the numbers written by
number_forms.py)."""

from fractions import Fraction

from reference.number_forms import decimal_text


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

