#!/usr/bin/env python3
"""Differential check of the program's arithmetic and list input against
the exact references.

Generates data sets (k = 2, 3, 4; measured-looking decimals at several
scales, integer data with exact fits, large offsets with a small spread,
nearly collinear and dependent columns, negative slopes, noise) and data
file texts (signs, points, E/D/e/d and letterless exponents, leading zeros,
more than 18 significant digits, values near the ends of the single range
and halfway between two singles, blanks, tabs, commas, repeat counts, rows
over several lines, blank lines, CR LF, a last line without a line end).
The helper differential_driver runs the program's code on them; the
regression is compared with the reference of tests/reference/regression.py,
bit for bit and stop for stop, and every value read with the reader of
tests/reference/list_input.py.

The references compute in exact rationals and so have no signed zero: the
program may store -0 (0 divided by a negative number, or "-0" read), which
every field shows as zero; -0 and +0 count as equal here. The data files
keep to what the second reference reads: no null values, slashes, signed
repeat counts, end marks or values of more than 100 characters, and no
magnitudes beyond 10^38.

Usage: differential_check.py DRIVER [--seed N] [--scale N]
(--scale multiplies the number of sets and files; the default runs in a few
seconds). Exit status 0 when everything agrees, 1 otherwise.
"""

import argparse
import multiprocessing
import os
import random
import sys
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from program_run import run  # noqa: E402
from reference.arithmetic import S, Stop, bits, single_of_bits  # noqa: E402
from reference.list_input import load_rows, real_value  # noqa: E402
from reference.number_forms import decimal_text, drawn  # noqa: E402
from reference.regression import column, fitted, regression, residual, xs  # noqa: E402

NEGATIVE_ZERO = 0x80000000


def same_bits(a, b):
    return a == b or {a, b} == {"%08X" % NEGATIVE_ZERO, "00000000"}


def same_line(a, b):
    x, y = a.split(), b.split()
    return len(x) == len(y) and all(same_bits(p, q) for p, q in zip(x, y))


# ---------------------------------------------------------------------------
# Data sets for the regression: rows (x1, y, x2, x3, x4) of singles.


def decimal(v, decimals):
    """v rounded to the given decimals (negative: to tens, hundreds, ...),
    read as the program reads it."""
    if decimals >= 0:
        text = decimal_text(Fraction(round(v * 10 ** decimals), 10 ** decimals),
                            decimals) if decimals else str(round(v))
    else:
        text = str(round(v / 10 ** -decimals) * 10 ** -decimals)
    return real_value(text)


def file_order(x, y, k):
    return [x[0], y] + x[1:] + [Fraction(0)] * (4 - k)


def linear_rows(rng, k, n, draw_x, coefficients, noise, y_decimals):
    rows = []
    for _ in range(n):
        x = draw_x()
        y = coefficients[0] + sum(c * v for c, v in zip(coefficients[1:], x))
        rows.append(file_order(x, decimal(y + Fraction(rng.gauss(0, noise)), y_decimals), k))
    return rows


def measured_set(rng, k):
    scale, decimals = rng.choice([(1e-3, 6), (1.0, 3), (1e3, 1), (1e6, -1)])
    n = rng.choice([6, 7, 10, 15, 30, 60])
    coefficients = [Fraction(rng.uniform(-5, 5) * scale)] + [
        Fraction(rng.uniform(-3, 3)) for _ in range(k)]
    noise = scale * rng.choice([0.001, 0.01, 0.1, 1.0])
    return linear_rows(rng, k, n, lambda: [decimal(Fraction(rng.uniform(0, scale)), decimals)
                                           for _ in range(k)],
                       coefficients, noise, decimals)


def integer_set(rng, k):
    """Small integers, y often an exact linear function: the exact fits stop."""
    coefficients = [rng.randint(-9, 9) for _ in range(k + 1)]
    exact = rng.random() < 0.6
    rows = []
    for _ in range(rng.randint(6, 30)):
        x = [Fraction(rng.randint(-20, 20)) for _ in range(k)]
        y = coefficients[0] + sum(c * v for c, v in zip(coefficients[1:], x))
        rows.append(file_order(x, Fraction(y + (0 if exact else rng.choice([-1, 0, 1]))), k))
    return rows


def offset_set(rng, k):
    """A large common offset with a small spread."""
    offsets = [rng.choice([1000, 10000, 100000]) * rng.choice([1, 2, 3]) for _ in range(k)]
    spreads = [rng.choice([0.9, 1, 10]) for _ in range(k)]
    coefficients = [Fraction(rng.uniform(-50, 50))] + [Fraction(rng.uniform(-2, 2))
                                                        for _ in range(k)]
    return linear_rows(rng, k, rng.choice([8, 20, 40]),
                       lambda: [decimal(Fraction(o + rng.uniform(0, s)), 2)
                                for o, s in zip(offsets, spreads)],
                       coefficients, 0.05, 2)


def collinear_set(rng, k):
    """Every other column a small disturbance of x1, or a multiple of it."""
    eps = rng.choice([1e-2, 1e-3, 1e-4])

    def draw():
        base = rng.uniform(0, 10)
        return [decimal(Fraction(base if j == 0 else base * rng.uniform(0.5, 2) if j % 2
                                 else base + rng.gauss(0, eps)), 4) for j in range(k)]
    coefficients = [Fraction(rng.uniform(-5, 5))] + [Fraction(rng.uniform(-3, 3))
                                                      for _ in range(k)]
    return linear_rows(rng, k, rng.choice([8, 20, 40]), draw, coefficients, 0.1, 3)


def dependent_set(rng, k):
    """The last column constant, equal to x1, twice x1 or x1 + x2."""
    kind = rng.choice(["constant", "equal", "double", "sum"])
    constant = decimal(Fraction(rng.uniform(-10, 10)), 2)
    rows = []
    for _ in range(rng.choice([6, 7, 10, 30])):
        x = [decimal(Fraction(rng.uniform(0, 10)), rng.choice([0, 2])) for _ in range(k)]
        x[-1] = {"constant": constant, "equal": x[0], "double": 2 * x[0],
                 "sum": S(x[0] + x[1])}[kind]
        rows.append(file_order(x, decimal(Fraction(rng.uniform(0, 100)), 2), k))
    return rows


def negative_slopes_set(rng, k):
    """Negative slopes, one variable irrelevant, or pure noise."""
    coefficients = [Fraction(rng.uniform(-5, 5))] + [Fraction(-rng.uniform(0.1, 3))
                                                      for _ in range(k)]
    coefficients[1 + rng.randrange(k)] = Fraction(0)
    if rng.random() < 0.3:
        coefficients = [Fraction(50)] + [Fraction(0)] * k
    return linear_rows(rng, k, rng.choice([6, 7, 9, 15, 40]),
                       lambda: [decimal(Fraction(rng.uniform(0, 1)), 2) for _ in range(k)],
                       coefficients, rng.choice([0.1, 1, 5]), 2)


SET_KINDS = [measured_set, measured_set, integer_set, offset_set, collinear_set,
             dependent_set, negative_slopes_set]


def data_sets(rng, count):
    sets = []
    for i in range(count):
        k = 2 + i % 3
        kind = SET_KINDS[(i // 3) % len(SET_KINDS)]
        sets.append(("%s-%d" % (kind.__name__, i), k, kind(rng, k)))
    return sets


def expected_regression(k, rows):
    """The reference's results in the driver's lines."""
    messages = []
    try:
        result = regression(rows, k, messages)
    except Stop as stop:
        return ["messages %d" % len(messages), "stop %s %d" % (stop.kind, stop.code)]

    def hexes(values):
        return " ".join("%08X" % bits(v) for v in values)
    lines = ["messages %d" % len(messages), "b " + hexes(result["b"]),
             "t " + hexes(result["t"][1:])]
    lines += ["%s %08X" % (name, bits(result[key])) for name, key in (
        ("R", "multipleR"), ("adj", "adjustedRSquared"), ("F", "fValue"),
        ("r2", "rSquared"), ("sd", "residualSd"))]
    x, y, b = xs(rows, k), column(rows, "y"), result["b"]
    for i in range(len(rows)):
        lines.append("row %d %s" % (i + 1, hexes([S(fitted(x, b, k, i)),
                                                  S(residual(x, y, b, k, i))])))
    return lines


# ---------------------------------------------------------------------------
# Data file texts.


def digits_at(rng, count):
    return str(rng.randrange(10 ** (count - 1), 10 ** count))


def halfway(rng):
    """A decimal at or near the midpoint of two neighbouring singles: where
    rounding through double differs from rounding straight to single."""
    bits = rng.randrange(1, 0x7F7FFFFE)
    mid = (single_of_bits(bits) + single_of_bits(bits + 1)) / 2
    quantum = Fraction(2) ** (mid.numerator.bit_length() - mid.denominator.bit_length() - 55)
    value = mid + rng.randint(-3, 3) * quantum
    exponent = 0
    while value >= 10 ** 18:
        value /= 10
        exponent += 1
    while value < 10 ** 17:
        value *= 10
        exponent -= 1
    return drawn(rng, str(round(value)), exponent)


def real_text(rng):
    sign = rng.choice(["", "", "-", "+"])
    kind = rng.random()
    if kind < 0.45:
        count = rng.randint(1, 9)
        text = drawn(rng, digits_at(rng, count), rng.randint(-8, 6) - count + 1)
    elif kind < 0.6:
        count = rng.randint(15, 30)
        text = drawn(rng, digits_at(rng, count), rng.randint(-20, 20) - count)
    elif kind < 0.85:
        text = halfway(rng)
    elif kind < 0.9:
        count = rng.randint(1, 12)
        text = drawn(rng, digits_at(rng, count), rng.randint(30, 37) - count + 1)
    elif kind < 0.97:
        count = rng.randint(1, 20)
        text = drawn(rng, digits_at(rng, count), rng.randint(-50, -36) - count + 1)
    else:
        text = rng.choice(["0", "0.", ".0", "000", "0.000", "E5", "e-3", "00.00E+00"])
    return sign + text


SEPARATORS = [" ", "  ", "\t", ",", ", ", " , ", " ,\t", "\n", ",\n", " \n  "]


def row_text(rng, k):
    items, filled = [], 0
    while filled <= k:
        if rng.random() < 0.08:
            repeat = rng.randint(1, k + 1 - filled)
            items.append("%d*%s" % (repeat, real_text(rng)))
            filled += repeat
        else:
            items.append(real_text(rng))
            filled += 1
    text = "".join(rng.choice(SEPARATORS) + item if i else item for i, item in enumerate(items))
    if rng.random() < 0.15:
        text = rng.choice(["\n", "  ", "\t", "\n\n "]) + text
    if rng.random() < 0.15:
        text += rng.choice([" 17.25 -3.5", " 99", ",5", " x y", " / 3", "   "])
    return text


def data_file(rng, k, n):
    text = "\n".join(row_text(rng, k) for _ in range(n))
    text += rng.choice(["\n", "\n", "", "\n\n  \n"])
    if rng.random() < 0.35:
        text = text.replace("\n", "\r\n")
    return text.encode("ascii")


def expected_rows(data, k, n):
    rows = load_rows(data.decode("ascii"), k, n)
    return ["row " + " ".join("%08X" % bits(v) for v in row[:k + 1]) for row in rows]


# ---------------------------------------------------------------------------


def regression_case(case):
    _, k, rows = case
    return expected_regression(k, rows)


def file_case(case):
    _, k, n, data = case
    return expected_rows(data, k, n)


# The longest the driver may take for the inputs of --scale 1 (it takes
# about a second; under an emulator, some more).
DRIVER_SECONDS = 120


def run_driver(driver, mode, payload, scale):
    done = run(driver, os.curdir, payload, args=[mode], timeout=DRIVER_SECONDS * scale,
               stderr=None)
    if done.status != 0:
        sys.exit(f"{driver} {mode} ended with status {done.status}")
    output = done.stdout.decode("ascii")
    blocks, current = {}, None
    for line in output.splitlines():
        if line.startswith(("set ", "case ")):
            current = line.split()[1]
            blocks[current] = []
        else:
            blocks[current].append(line)
    return blocks


def compare(name, expected, actual, faults):
    if len(expected) == len(actual) and all(same_line(e, a) for e, a in zip(expected, actual)):
        return
    for e, a in zip(expected + ["(nothing)"], actual + ["(nothing)"]):
        if not same_line(e, a):
            faults.append("%s: reference %s, program %s" % (name, e, a))
            return


def check_regressions(driver, scale, sets, expected_sets, faults):
    payload = "".join("set %s %d %d\n" % (name, k, len(rows)) + "".join(
        " ".join("%08X" % bits(v) for v in row) + "\n" for row in rows)
        for name, k, rows in sets)
    program = run_driver(driver, "regression", payload.encode("ascii"), scale)
    stops = values = 0
    for (name, _, _), expected in zip(sets, expected_sets):
        stops += expected[-1].startswith("stop")
        values += sum(len(line.split()) - 1 for line in expected)
        compare(name, expected, program[name], faults)
    print("regression: %d sets (%d stops), %d values" % (len(sets), stops, values))


def check_data_files(driver, scale, files, expected_files, faults):
    payload = b"".join(b"case %s %d %d %d\n" % (name.encode(), k, n, len(data)) + data
                       for name, k, n, data in files)
    program = run_driver(driver, "read", payload, scale)
    values = 0
    for (name, k, n, _), expected in zip(files, expected_files):
        values += n * (k + 1)
        compare(name, expected, program[name], faults)
    print("list input: %d data files, %d values" % (len(files), values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("driver")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--scale", type=int, default=1)
    options = parser.parse_args()
    rng = random.Random(options.seed)
    sets = data_sets(rng, 42 * options.scale)
    files = []
    for i in range(150 * options.scale):
        k, n = 2 + i % 3, rng.randint(1, 12)
        files.append(("file-%d" % i, k, n, data_file(rng, k, n)))

    # The exact references take most of the time.
    with multiprocessing.Pool(min(8, os.cpu_count() or 1)) as pool:
        expected_sets = pool.map(regression_case, sets, chunksize=1)
        expected_files = pool.map(file_case, files, chunksize=4)
    faults = []
    check_regressions(options.driver, options.scale, sets, expected_sets, faults)
    check_data_files(options.driver, options.scale, files, expected_files, faults)
    for fault in faults[:20]:
        print("DISAGREEMENT " + fault)
    if faults:
        print("%d disagreements" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
