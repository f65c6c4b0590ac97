"""Numbers written as a data file holds them, in the forms list input
reads: the point anywhere among the digits or left out, leading zeros, a
sign, and an exponent after E, e, D or d or after its sign alone (1.5+3).
All the forms of a number stand for the same value, which list_input.py
reads back.

A number is its significant digits (a text) and a decimal exponent,
digits * 10**exponent. The across-builds sessions write each value in a
form they name (written), the differential check in forms drawn at random
(drawn), the generated cases as fixed decimals (decimal_text) and with one
digit before the point (scientific); all of them are built from the same
pieces: the digits with a point, and the exponent."""

from dataclasses import dataclass


# ---------------------------------------------------------------------------
# The pieces.

def with_point(digits, at):
    """The digits with a point after the first `at` of them (0: before all
    of them)."""
    return digits[:at] + "." + digits[at:]


def fixed_point(digits, exponent):
    """digits * 10**exponent with a point and no exponent: zeros filled in
    behind (500.) or in front, one of them before the point (0.05)."""
    if exponent >= 0:
        return digits + "0" * exponent + "."
    digits = digits.rjust(-exponent + 1, "0")
    return with_point(digits, len(digits) + exponent)


def one_digit_mantissa(digits):
    """The digits with a point after the first; a single digit alone."""
    return digits[0] + ("." + digits[1:] if len(digits) > 1 else "")


def exponent_text(power, letter="E", plus=False, leading_zero=False):
    """The exponent: its letter (E, e, D or d; "" for the sign alone, which
    is then always written), its sign ("+" only when plus), a 0 before its
    digits when leading_zero."""
    sign = "-" if power < 0 else "+" if plus or not letter else ""
    return letter + sign + ("0" if leading_zero else "") + str(abs(power))


# ---------------------------------------------------------------------------
# Forms by name, for the across-builds sessions.

@dataclass(frozen=True)
class Decimal:
    """digits * 10^exponent, exactly; digits an integer of either sign."""
    digits: int
    exponent: int = 0

    def scaled(self, power):
        return Decimal(self.digits, self.exponent + power)


FORMS = ("fixed", "fixed", "fixed", "E", "e", "D", "d", "signed exponent",
         "integer mantissa", "long", "padded")


def written(value, form):
    """The text of a Decimal in one of the FORMS."""
    sign = "-" if value.digits < 0 else ""
    digits = str(abs(value.digits))
    exponent = value.exponent
    if form == "integer mantissa":
        return sign + digits + exponent_text(exponent)
    if form in ("E", "e", "D", "d", "signed exponent"):
        power = exponent + len(digits) - 1
        letter = "" if form == "signed exponent" else form
        return sign + one_digit_mantissa(digits) + exponent_text(power, letter)
    if form == "long":
        # More than 18 significant digits, the rest zeros.
        return sign + digits + "0" * 20 + exponent_text(exponent - 20)
    text = fixed_point(digits, exponent)
    if form == "padded":
        # Leading zeros and a sign, plus or minus.
        return ("-" if sign else "+") + "000" + text
    return sign + text


# ---------------------------------------------------------------------------
# Forms drawn at random, for the differential check.

def drawn(rng, digits, exponent):
    """int(digits) * 10**exponent in a form drawn with rng (a
    random.Random): the point after any digit, in front or left out, or
    placed so that no exponent is needed; leading zeros now and then; an
    exponent or none when it is 0, with or without its plus sign and a
    leading zero, after a letter or its sign alone."""
    form = rng.randrange(4)
    if form == 0:
        at = rng.randint(0, len(digits))
        text, exponent = with_point(digits, at), exponent + len(digits) - at
    elif form == 1:
        text = digits
    elif form == 2:
        text, exponent = with_point(digits, 0), exponent + len(digits)
    elif -20 <= exponent < 0 and -exponent < len(digits):
        text, exponent = with_point(digits, len(digits) + exponent), 0
    else:
        text = with_point(digits, 1)
        exponent += len(digits) - 1
    if rng.random() < 0.15:
        text = "0" * rng.randint(1, 3) + text
    if exponent == 0 and rng.random() < 0.5:
        return text
    plus = rng.random() < 0.3
    leading_zero = rng.random() < 0.2
    if (plus or exponent < 0) and rng.random() < 0.25:
        return text + exponent_text(exponent, "", plus, leading_zero)  # 1.5+3
    return text + exponent_text(exponent, rng.choice("EeDd"), plus, leading_zero)


# ---------------------------------------------------------------------------
# Fixed decimals and one digit before the point, for the generated cases.

def decimal_text(v, decimals):
    """An exact decimal v (a Fraction) with the given number of decimals (at
    least 1): 0.015, -12.50."""
    scaled = v * 10 ** decimals
    assert decimals >= 1 and scaled.denominator == 1
    sign = "-" if scaled < 0 else ""
    return sign + fixed_point(str(abs(scaled.numerator)), -decimals)


def scientific(value, decimals, letter):
    """An exact decimal with the given number of decimals, written with one
    digit before the point, no trailing zeros, and an exponent: letter E, e,
    D or d, or none (then the exponent's sign alone)."""
    digits = str(abs(value * 10 ** decimals).numerator)
    power = len(digits) - 1 - decimals
    mantissa = one_digit_mantissa(digits[0] + digits[1:].rstrip("0"))
    return ("-" if value < 0 else "") + mantissa + exponent_text(power, letter or "")
