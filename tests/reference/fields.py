"""The numeric fields of a formatted record: Iw, Fw.d and Ew.d of a stored
single, from the digits of its exact value.

A second implementation of the field rules on purpose, in exact fractions:
it shares nothing with the program's formatter (textio/fields.cc) or with
the fuzz targets' reference (tests/fuzz/exact_fields.cc), so that a slip in
one is not copied into another. check_examples() holds it to the examples
of the rules; the session cases written from it (the reports, the residual
files, the row limit in the dialog's records) hold the program to it, byte
for byte."""

from fractions import Fraction

from reference.arithmetic import S

MOST_DIGITS = 7  # significant digits taken from a single


def decimal_exponent(a):
    """e with 10**(e-1) <= a < 10**e, for a > 0."""
    e = len(str(a.numerator)) - len(str(a.denominator))
    while Fraction(10) ** e <= a:
        e += 1
    while Fraction(10) ** (e - 1) > a:
        e -= 1
    return e


def rounded_digits(a, e, count):
    """The first count digits of a > 0 (0.D1D2... * 10**e), rounded up in
    magnitude when the next digit alone is 5 or more; (digits, e)."""
    scaled = a * Fraction(10) ** (count - e)
    kept = scaled.numerator // scaled.denominator
    next_digit = int(scaled * 10) % 10
    if next_digit >= 5:
        kept += 1
        if kept == 10 ** count:  # carry out of D1
            e += 1
            kept = 10 ** (count - 1) if count > 0 else 1
    digits = str(kept) if kept else ""
    if count == 0 and kept:  # the digit 1 one place left of D1
        return "1", e
    assert len(digits) == count, (a, count, digits)
    return digits, e


def fit(text, width):
    return text.rjust(width) if len(text) <= width else "*" * width


def fixed(width, decimals, value):
    """Fw.d of a stored single."""
    value = Fraction(value)
    if value == 0:
        return fit("." + "0" * decimals, width)
    a = abs(value)
    e = decimal_exponent(a)
    if e < -decimals:  # below a unit of the (d+1)th decimal: zero, no sign
        return fit("." + "0" * decimals, width)
    reach = decimals + e
    digits, e = rounded_digits(a, e, min(reach, MOST_DIGITS))
    digits = digits.ljust(decimals + e, "0")  # beyond the 7th digit: "0"
    if e > 0:
        whole, after = digits[:e], digits[e:]
    else:
        whole, after = "", "0" * -e + digits
    after = after.ljust(decimals, "0")
    assert len(after) == decimals, (value, after)
    text = ("-" if value < 0 else "") + whole + "." + after
    return fit(text, width)


def exponent(width, decimals, value):
    """Ew.d of a stored single."""
    value = Fraction(value)
    if value == 0:
        digits, e = "", 0
    else:
        digits, e = rounded_digits(abs(value), decimal_exponent(abs(value)),
                                   min(decimals, MOST_DIGITS))
    digits = digits.ljust(decimals, "0")
    assert abs(e) <= 99
    text = ("-" if value < 0 else "") + "." + digits + "E"
    text += ("+" if e >= 0 else "-") + "%02d" % abs(e)
    return fit(text, width)


def integer(width, value):
    return fit(str(value), width)


def check_examples():
    """The examples of the field rules, as the formatter must show them."""
    examples = [
        (fixed, 5, 2, "0.5", "  .50"), (fixed, 5, 2, "-0.5", " -.50"),
        (fixed, 5, 2, "0.987", "  .99"), (fixed, 5, 2, "0.995", " 1.00"),
        (fixed, 5, 2, "0.125", "  .13"), (fixed, 5, 2, "0", "  .00"),
        (fixed, 5, 2, "-0.004", " -.00"), (fixed, 5, 2, "-0.0001", "  .00"),
        (fixed, 5, 2, "0.006", "  .01"), (fixed, 5, 2, "1", " 1.00"),
        (fixed, 5, 2, "12.345", "12.35"), (fixed, 5, 2, "99.995", "*****"),
        (fixed, 6, 2, "-2.5", " -2.50"), (fixed, 6, 2, "999.994", "999.99"),
        (fixed, 6, 2, "-123.456", "******"), (fixed, 7, 2, "-234.567", "-234.57"),
        (fixed, 7, 2, "12345.6", "*******"),
        (exponent, 9, 3, "1.234", " .123E+01"), (exponent, 9, 3, "-1.234", "-.123E+01"),
        (exponent, 9, 3, "9.9996", " .100E+02"), (exponent, 9, 3, "0.00001", " .100E-04"),
        (exponent, 9, 3, "0", " .000E+00"),
        (exponent, 14, 4, "1.23456", "     .1235E+01"),
        (exponent, 14, 4, "-0.0123456", "    -.1235E-01"),
    ]
    for form, width, decimals, decimal, field in examples:
        shown = form(width, decimals, S(Fraction(decimal)))
        assert shown == field, (form.__name__, width, decimal, shown, field)
    assert integer(4, 0) == "   0" and integer(4, 12345) == "****"
    assert integer(5, 9000) == " 9000"
