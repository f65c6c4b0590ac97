"""Exact arithmetic in the program's number formats.

Values are fractions.Fraction. Every evaluation step is rounded to nearest,
ties to even, to the 64-bit significand and exponent range of the extended
format (X), every store to binary32 with its subnormals (S). A store beyond
the single range, and the checked division and square root, raise Stop
where the program stops.
"""

from fractions import Fraction
from math import isqrt


class Stop(Exception):
    """A stop of the run: kind 'arithmetic' (code 1 invalid, 3 divide by 0,
    4 overflow) or 'math' (code 1: square root of a negative number; 3: of
    an infinity, which an overflow always stops before)."""

    def __init__(self, kind, code):
        super().__init__(f"{kind} {code}")
        self.kind = kind
        self.code = code


def round_to(x, p, emin, emax):
    """x rounded to nearest, ties to even, to a p-bit significand with
    normal exponents emin..emax and gradual underflow below 2**emin."""
    x = Fraction(x)
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    if e < emin:
        e = emin
    quantum = Fraction(2) ** (e - (p - 1))
    scaled = a / quantum
    m = scaled.numerator // scaled.denominator
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m % 2 == 1):
        m += 1
    r = m * quantum
    largest = (2 - Fraction(2) ** (1 - p)) * Fraction(2) ** emax
    if r > largest:
        raise Stop("arithmetic", 4)
    return sign * r


def X(v):
    """One evaluation step at the extended precision."""
    return round_to(v, 64, -16382, 16383)


def double(v):
    """v rounded to double precision."""
    return round_to(v, 53, -1022, 1023)


def S(v):
    """A store to single precision; beyond its range is the overflow."""
    return round_to(v, 24, -126, 127)


def add(a, b):
    return X(a + b)


def sub(a, b):
    return X(a - b)


def mul(a, b):
    return X(a * b)


def div(a, b):
    if b == 0:
        raise Stop("arithmetic", 1 if a == 0 else 3)
    return X(Fraction(a) / b)


SMALLEST_NORMAL_X = Fraction(2) ** -16382


def sqrt(v):
    """The square root at the extended precision: 0 for zero and for
    magnitudes below the smallest normal, the math stop when negative."""
    v = Fraction(v)
    if abs(v) < SMALLEST_NORMAL_X:
        return Fraction(0)
    if v < 0:
        raise Stop("math", 1)
    # re: the exponent of the root, 2**re <= sqrt(v) < 2**(re + 1)
    re = (v.numerator.bit_length() - v.denominator.bit_length()) // 2
    while Fraction(4) ** re > v:
        re -= 1
    while Fraction(4) ** (re + 1) <= v:
        re += 1
    q = re - 63  # the quantum of a 64-bit significand
    y = v / Fraction(4) ** q
    m = isqrt(y.numerator // y.denominator)  # floor of sqrt(y)
    half = Fraction(2 * m + 1, 2)
    if y > half * half or (y == half * half and m % 2 == 1):
        m += 1
    return Fraction(m) * Fraction(2) ** q


def bits(v):
    """The binary32 bit pattern of a stored single."""
    v = Fraction(v)
    if v == 0:
        return 0
    sign = 0x80000000 if v < 0 else 0
    a = abs(v)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    if e < -126:
        return sign | int(a / Fraction(2) ** -149)
    mantissa = a / Fraction(2) ** e - 1
    m = int(mantissa * 2 ** 23)
    assert Fraction(m, 2 ** 23) == mantissa, "not a single"
    return sign | ((e + 127) << 23) | m


def single_of_bits(b):
    """The value of a binary32 bit pattern of a finite positive number."""
    e, m = (b >> 23) & 0xFF, b & 0x7FFFFF
    if e == 0:
        return Fraction(m) * Fraction(2) ** -149
    return (1 + Fraction(m, 2 ** 23)) * Fraction(2) ** (e - 127)
