#!/usr/bin/env python3
"""Writes a data file of ROWS rows with k = 4 (x1 y x2 x3 x4), measured-looking
values with two or three decimals, from a fixed seed.

usage: make_data.py OUTPUT [ROWS]
"""
import random
import sys


def main():
    output = sys.argv[1]
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 9000
    rng = random.Random(20261222)
    with open(output, "w") as f:
        for _ in range(rows):
            x1 = rng.uniform(10, 90)
            x2 = rng.uniform(-5, 5)
            x3 = rng.uniform(100, 400)
            x4 = rng.uniform(0, 1)
            y = 3.5 + 0.8 * x1 - 1.7 * x2 + 0.02 * x3 + 6 * x4 + rng.gauss(0, 2)
            f.write(f"{x1:8.3f} {y:9.3f} {x2:7.3f} {x3:8.2f} {x4:6.3f}\n")


if __name__ == "__main__":
    main()
