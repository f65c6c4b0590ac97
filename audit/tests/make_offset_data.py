#!/usr/bin/env python3
"""Writes examples/offset.dat: 50 rows of x1 y x2 whose x1 lies near 1000
and x2 near 5000, each spread over a few units only, with
y = 48.97 + 0.5 x1 + 0.3 x2 and a little noise. A well-posed fit whose
raw single-precision sums lose every printed digit.

    python3 audit/tests/make_offset_data.py > examples/offset.dat

The rows come from a fixed linear congruential sequence, so the file is
the same on every machine; against_pavlex.py checks that it still is.
"""

import sys


def offset_rows(seed=2, rows=50, spread=4.0, noise=0.2):
    state = seed

    def uniform():
        nonlocal state
        state = (state * 1103515245 + 12345) % 2**31
        return state / 2**31

    lines = []
    for _ in range(rows):
        x1 = 1000 + round((uniform() - 0.5) * spread, 1)
        x2 = 5000 + round((uniform() - 0.5) * spread, 1)
        y = 48.97 + 0.5 * x1 + 0.3 * x2 + (uniform() - 0.5) * noise
        lines.append(f"{x1:.1f} {y:.2f} {x2:.1f}\n")
    return "".join(lines)


if __name__ == "__main__":
    sys.stdout.write(offset_rows())
