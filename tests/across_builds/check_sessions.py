#!/usr/bin/env python3
"""The same bytes from every build: a seeded batch of generated sessions,
each compared with the digest of what the x87 build gives for it.

Every printed digit depends on the evaluation with a 64-bit significand,
which the x87 hardware computes on x86 and the software Extended
everywhere else. Whichever computes it, a session must give byte for byte
the same standard output, standard error, exit status and files. The
sessions here are whole regressions of every kind: k = 2, 3 and 4, from 6
to 9000 rows, at scales from 1e-40 to 1e33, with large offsets and a small
spread, exact fits, dependent and constant columns, sums that overflow or
underflow, values at the ends of the single range, numbers in every form
of list input, data that stops the read, two regressions in one run. Over
half stop somewhere; digests.txt shows each session's exit status and stop.

The data are drawn by the generator of tests/reference/data_files.py and
built with integers and fractions only, so they are the same on every
machine; digests.txt holds for each session the digest of its input too,
so that a changed generator is told apart from a changed program.

Usage:
  check_sessions.py PROGRAM            run every session, compare the digests
  check_sessions.py --record PROGRAM   rewrite digests.txt; PROGRAM must be
                                       the x87 build (build/pavlex)
  check_sessions.py --write DIR NAME...
                                       write the sessions named as case
                                       folders of tests/run_session.py (no
                                       expected/): run_session.py --update
                                       with the x87 build records them, and
                                       then shows the differences of another

Exit status 0 when every digest agrees, 1 otherwise.
"""

import argparse
import concurrent.futures
import hashlib
import os
import re
import shutil
import sys
import tempfile
from dataclasses import dataclass, field
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir))
from program_run import Timeout, run as run_program  # noqa: E402
from reference.data_files import Lcg  # noqa: E402
from reference.number_forms import FORMS, Decimal, written  # noqa: E402

DIGESTS = os.path.join(HERE, "digests.txt")
MAX_ROWS = 9000
DATA = "data.txt"
RESIDUAL = "res.txt"
TIMEOUT_SECONDS = 120


# ---------------------------------------------------------------------------
# Data sets, their numbers written by reference/number_forms.py.

def decimal_of(value, places):
    """A fraction rounded to the given decimal places."""
    return Decimal(round(value * 10 ** places), -places)


@dataclass
class Column:
    """A column of x drawn uniformly: low ... low + span (integers, in units
    of 10^-places), written scaled by 10^power."""
    low: int
    span: int
    places: int = 2
    power: int = 0


def draw(rng, column):
    return Fraction(column.low + rng.next() % (column.span + 1), 10 ** column.places)


def rows_of(seed, n, columns, coefficients, noise=Fraction(0), y_places=2,
            y_power=0, dependent=None):
    """n rows (x1, y, x2, ...) as Decimals: y = b0 + b . x + noise, with x
    and y read at the columns' scales. dependent: {j: function of the row's
    x} replacing x_j, for dependent columns."""
    rng = Lcg(seed)
    rows = []
    for _ in range(n):
        x = [draw(rng, c) for c in columns]
        for j, function in (dependent or {}).items():
            x[j] = function(x)
        y = Fraction(coefficients[0])
        y += sum(Fraction(b) * v for b, v in zip(coefficients[1:], x))
        if noise:
            y += noise * (Fraction(rng.next() % 2001, 1000) - 1)
        xs = [decimal_of(v, c.places).scaled(c.power)
              for v, c in zip(x, columns)]
        rows.append([xs[0], decimal_of(y, y_places).scaled(y_power)] + xs[1:])
    return rows


def text_of(rows, seed=0, forms=("fixed",), separators=(" ",), line_end="\n",
            last_line_end=True):
    """The rows as the lines of a data file, each value in a form drawn
    from forms, separated by one of separators."""
    rng = Lcg(seed + 7)
    lines = []
    for row in rows:
        line = ""
        for i, value in enumerate(row):
            if i:
                line += separators[rng.next() % len(separators)]
            line += written(value, forms[rng.next() % len(forms)])
        lines.append(line)
    text = line_end.join(lines)
    return text + line_end if last_line_end else text


# ---------------------------------------------------------------------------
# Sessions.

@dataclass
class Session:
    """One run: the data file, and the regressions typed one after the
    other (n, k, residual file name or ""), the last one ended with 2."""
    name: str
    data: str
    regressions: list = field(default_factory=list)

    def typed(self):
        lines = []
        for number, (n, k, residual) in enumerate(self.regressions, 1):
            last = number == len(self.regressions)
            lines += ["1", DATA, str(n), str(k), residual, "2" if last else "1"]
        return "".join(line + "\n" for line in lines).encode("latin-1")

    def files(self):
        return {DATA: self.data.encode("latin-1")}


def whole(n, k, residual=RESIDUAL):
    return [(n, k, residual)]


def coefficients_for(rng, k):
    return [Fraction(rng.next() % 2001 - 1000, 100) for _ in range(k + 1)]


def ordinary_sessions():
    """Fits at every k and size, several scales and offsets."""
    sessions = []
    scales = [
        # name, x columns as (low, span, places, power), y power
        ("unit", [(0, 1000, 2, 0), (100, 5000, 3, 0), (0, 300, 1, 0), (50, 99, 0, 0)], 0),
        ("small", [(1, 900, 2, -12), (3, 700, 2, -11), (5, 800, 3, -13), (1, 99, 1, -12)], -12),
        ("tiny", [(1, 900, 2, -30), (3, 700, 2, -29), (5, 800, 3, -31), (1, 99, 1, -30)], -30),
        ("large", [(1, 900, 2, 12), (3, 700, 2, 11), (5, 800, 3, 13), (1, 99, 1, 12)], 12),
        ("huge", [(1, 900, 2, 30), (3, 700, 2, 29), (5, 800, 3, 31), (1, 99, 1, 30)], 30),
        ("mixed", [(1, 900, 2, -8), (3, 700, 2, 6), (5, 800, 3, 0), (1, 99, 1, 15)], 3),
        ("offset", [(10000000, 1000, 2, 0), (500000, 50, 3, 0), (20000, 7, 0, 0),
                    (9990000, 99, 2, 0)], 0),
    ]
    seed = 100
    for k in (2, 3, 4):
        for scale, shapes, y_power in scales:
            for n in (6, 11, 40, 600):
                seed += 1
                rng = Lcg(seed)
                columns = [Column(*shape) for shape in shapes[:k]]
                rows = rows_of(seed, n, columns, coefficients_for(rng, k),
                               noise=Fraction(rng.next() % 50 + 1, 10),
                               y_places=3, y_power=y_power)
                residual = RESIDUAL if n != 11 else ""
                sessions.append(Session(f"fit-k{k}-{scale}-n{n}",
                                        text_of(rows, seed), whole(n, k, residual)))
    return sessions


def largest_sessions():
    """9000 rows, the most the dialog takes."""
    sessions = []
    for k, seed, power, forms in [(2, 11, 0, ("fixed",)), (3, 12, 0, FORMS),
                                  (4, 13, 0, ("fixed",)), (2, 14, -6, ("E",)),
                                  (3, 15, 5, FORMS), (4, 16, 0, FORMS),
                                  (2, 18, -20, FORMS), (4, 19, 18, ("d",))]:
        rng = Lcg(seed)
        columns = [Column(0, 3000 + 1000 * j, 2, power) for j in range(k)]
        if seed == 16:
            columns[0] = Column(1000000, 500, 2, 0)  # an offset
        rows = rows_of(seed, MAX_ROWS, columns, coefficients_for(rng, k),
                       noise=Fraction(7), y_places=2, y_power=power)
        sessions.append(Session(f"rows-9000-k{k}-seed{seed}", text_of(rows, seed, forms),
                                whole(MAX_ROWS, k)))
    # More rows in the file than read, and a second regression on fewer.
    columns = [Column(0, 5000), Column(0, 800, 1), Column(20, 60, 0)]
    rows = rows_of(17, MAX_ROWS + 50, columns, [5, 2, -1, "0.5"], noise=Fraction(3))
    sessions.append(Session("rows-9000-k3-then-k2", text_of(rows, 17),
                            [(MAX_ROWS, 3, RESIDUAL), (4500, 2, RESIDUAL)]))
    return sessions


def exact_and_singular_sessions():
    """Exact fits, dependent and constant columns: the determinant, the
    sums of squares and the t values at zero."""
    sessions = []
    integer = [Column(0, 40, 0), Column(0, 30, 0), Column(5, 20, 0), Column(1, 9, 0)]
    dependencies = {
        "equal": {1: lambda x: x[0]},
        "twice": {1: lambda x: 2 * x[0] + 1},
        "constant": {1: lambda x: Fraction(7)},
        "sum": {2: lambda x: x[0] + x[1]},
        "last-equal": {3: lambda x: x[2]},
    }
    seed = 300
    for k in (2, 3, 4):
        for n in (6, 9, 25, 300):
            seed += 1
            rng = Lcg(seed)
            coefficients = [rng.next() % 21 - 10 for _ in range(k + 1)]
            rows = rows_of(seed, n, integer[:k], coefficients, y_places=0)
            sessions.append(Session(f"exact-k{k}-n{n}", text_of(rows, seed),
                                    whole(n, k)))
            # An exact fit up to a small noise: huge t values and F.
            rows = rows_of(seed, n, integer[:k], coefficients,
                           noise=Fraction(1, 1000), y_places=5)
            sessions.append(Session(f"near-exact-k{k}-n{n}", text_of(rows, seed),
                                    whole(n, k)))
        for what, dependent in dependencies.items():
            if max(dependent) >= k:
                continue
            for n in (8, 50):
                seed += 1
                rng = Lcg(seed)
                columns = [Column(0, 500, 1), Column(0, 700, 2), Column(0, 90, 0),
                           Column(0, 300, 1)][:k]
                rows = rows_of(seed, n, columns, coefficients_for(rng, k),
                               noise=Fraction(2), dependent=dependent)
                sessions.append(Session(f"singular-k{k}-{what}-n{n}",
                                        text_of(rows, seed), whole(n, k)))
    # y constant: both sums of squares zero.
    for k in (2, 3, 4):
        rows = rows_of(390 + k, 12, integer[:k], [5] + [0] * k, y_places=0)
        sessions.append(Session(f"constant-y-k{k}", text_of(rows, k), whole(12, k)))
    return sessions


def range_sessions():
    """Sums that overflow or fall into the subnormals of single, and data
    values at the ends of the single range."""
    sessions = []
    seed = 400
    for k in (2, 3, 4):
        for power in (17, 18, 19, 36, 37, -19, -20, -21, -22, -38, -40):
            for n in (7, 30):
                seed += 1
                rng = Lcg(seed)
                columns = [Column(1, 999, 2, power)] + [Column(0, 400, 1)] * (k - 1)
                rows = rows_of(seed, n, columns, coefficients_for(rng, k),
                               noise=Fraction(1), y_power=power if power < 0 else 0)
                sessions.append(Session(f"range-k{k}-e{power}-n{n}",
                                        text_of(rows, seed, FORMS), whole(n, k)))
    # Values beside the largest single, the smallest normal and the
    # smallest subnormal, and halfway between two singles.
    edges = ["3.4028234e38", "3.40282346e38", "3.4028235e38", "3.40282357e38",
             "-3.4028234663852886e+38", "1.1754943e-38", "1.17549435e-38",
             "1.1754942e-38", "1.4e-45", "1.401298464324817e-45", "7.1e-46",
             "7.0064923216240854e-46", "7e-46", "2.8e-45", "1e-44",
             "1.00000005960464477539", "16777217", "33554434.5", "0.1", "-0",
             "1e38", "9.99999999999999999999e37", "123456789012345678901234567890",
             "1" + "0" * 27, "1" + "0" * 28, "1e28", "1e-28", "1e27", "1e-27"]
    for k in (2, 3, 4):
        for first in range(0, len(edges), 3):
            seed += 1
            rng = Lcg(seed)
            n = 8
            lines = []
            for i in range(n):
                values = [str(rng.next() % 100 + i) for _ in range(k + 1)]
                values[i % (k + 1)] = edges[(first + i) % len(edges)]
                lines.append(" ".join(values))
            sessions.append(Session(f"edge-values-k{k}-from{first}",
                                    "\n".join(lines) + "\n", whole(n, k)))
    return sessions


def read_stop_sessions():
    """Data that stops the read: a value that is no real or too large, and
    a file that ends before the last row."""
    sessions = []
    columns = [Column(0, 900), Column(0, 500, 1), Column(0, 50, 0)]
    rows = rows_of(500, 40, columns, [1, 2, 3, 4], noise=Fraction(1))
    text = text_of(rows, 500).splitlines()
    for what, value in [("invalid", "4.5x"), ("two-points", "1.2.3"),
                        ("overflow", "5e38"), ("repeat", "2*7.5"),
                        ("quoted", "'abc'")]:
        lines = list(text)
        values = lines[17].split(" ")
        values[1] = value
        lines[17] = " ".join(values)
        sessions.append(Session(f"read-{what}", "\n".join(lines) + "\n", whole(40, 3)))
    sessions.append(Session("read-short-file", "\n".join(text[:30]) + "\n", whole(40, 3)))
    sessions.append(Session("read-crlf-no-last-line-end",
                            text_of(rows, 501, FORMS, (" ", "\t", ",", " , "), "\r\n",
                                    last_line_end=False), whole(40, 3)))
    return sessions


def random_sessions(count=80):
    """Everything at random: k, n, each column's scale and places, the
    coefficients, the noise (at times none), the forms and separators."""
    sessions = []
    for number in range(count):
        seed = 1000 + number
        rng = Lcg(seed)
        k = 2 + rng.next() % 3
        n = [6, 7, 8, 12, 20, 33, 64, 150, 400][rng.next() % 9]
        columns = []
        for _ in range(k):
            power = [0, 0, 0, -3, 3, -9, 9, -17, 17, -25, 25][rng.next() % 11]
            columns.append(Column(rng.next() % 2000 - 1000, 1 + rng.next() % 5000,
                                  rng.next() % 4, power))
        noise = Fraction(rng.next() % 5000, 100) if rng.next() % 4 else Fraction(0)
        y_power = [0, 0, -6, 6, -20, 20][rng.next() % 6]
        rows = rows_of(seed, n, columns, coefficients_for(rng, k), noise=noise,
                       y_places=rng.next() % 4, y_power=y_power)
        text = text_of(rows, seed, FORMS, (" ", "  ", "\t", ",", " ,"),
                       "\r\n" if rng.next() % 3 == 0 else "\n")
        residual = RESIDUAL if rng.next() % 3 else ""
        sessions.append(Session(f"random-{number:03d}", text, whole(n, k, residual)))
    return sessions


def sessions():
    every = (ordinary_sessions() + largest_sessions() + exact_and_singular_sessions()
             + range_sessions() + read_stop_sessions() + random_sessions())
    names = [s.name for s in every]
    assert len(names) == len(set(names)), "two sessions of one name"
    return every


# ---------------------------------------------------------------------------
# Running and digests.

def digest(*parts):
    h = hashlib.sha256()
    for part in parts:
        h.update(len(part).to_bytes(8, "little"))
        h.update(part)
    return h.hexdigest()[:32]


def input_digest(session):
    parts = [session.typed()]
    for name, content in sorted(session.files().items()):
        parts += [name.encode(), content]
    return digest(*parts)


STOP = re.compile(rb"run-time error ([A-Z]\d+)")


def run(program, session):
    """The session's line of digests.txt: name, exit status, stop code (-
    for none), the input's digest and the digest of everything the run
    gave (standard output and error, status, the files it left)."""
    with tempfile.TemporaryDirectory(prefix="pavlex-across-") as work:
        for name, content in session.files().items():
            with open(os.path.join(work, name), "wb") as f:
                f.write(content)
        try:
            done = run_program(program, work, session.typed(), timeout=TIMEOUT_SECONDS)
        except Timeout as timeout:
            return f"{session.name}: {timeout}"
        parts = [done.stdout, done.stderr, str(done.status).encode()]
        for name in sorted(os.listdir(work)):
            with open(os.path.join(work, name), "rb") as f:
                parts += [name.encode(), f.read()]
    stop = STOP.search(done.stderr)
    code = stop.group(1).decode() if stop else "-"
    return (f"{session.name} {done.status} {code} {input_digest(session)} "
            f"{digest(*parts)}")


def run_all(program, batch):
    workers = min(8, os.cpu_count() or 2)
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        return list(pool.map(lambda s: run(program, s), batch))


HEADER = """\
# What the x87 build gives for each session of check_sessions.py:
# name, exit status, stop, digest of the input, digest of the output
# (standard output and error, status, files). Written by
# check_sessions.py --record build/pavlex; never edit by hand.
"""


def record(program, batch):
    lines = run_all(program, batch)
    broken = [line for line in lines if " did not end " in line]
    if broken:
        print("\n".join(broken))
        return 1
    with open(DIGESTS, "w", encoding="ascii") as f:
        f.write(HEADER + "".join(line + "\n" for line in lines))
    stops = {}
    for line in lines:
        _, status, code = line.split()[:3]
        stops[(status, code)] = stops.get((status, code), 0) + 1
    print(f"recorded {len(lines)} sessions; by status and stop:")
    for (status, code), number in sorted(stops.items()):
        print(f"  {status:>4} {code:6} {number}")
    return 0


def compare(program, batch):
    with open(DIGESTS, encoding="ascii") as f:
        recorded = {line.split()[0]: line.rstrip("\n") for line in f
                    if line.strip() and not line.startswith("#")}
    failed = 0
    names = set()
    for session, line in zip(batch, run_all(program, batch)):
        names.add(session.name)
        want = recorded.get(session.name)
        if want is None:
            failed += 1
            print(f"FAIL {session.name}: not in digests.txt (record it)")
        elif want.split()[3] != line.split()[3]:
            failed += 1
            print(f"FAIL {session.name}: its input is not the one recorded "
                  "(the generator changed: record again)")
        elif want != line:
            failed += 1
            print(f"FAIL {session.name}: the x87 build gave\n  {want}\nthis build\n  {line}")
    for name in sorted(set(recorded) - names):
        failed += 1
        print(f"FAIL {name}: recorded, but no longer generated (record again)")
    if failed:
        print(f"{failed} of {len(batch)} sessions differ; check_sessions.py --write "
              "DIR NAME writes one as a case folder for run_session.py")
        return 1
    print(f"ok   {len(batch)} sessions, byte for byte as the x87 build")
    return 0


def write_cases(folder, names, batch):
    by_name = {s.name: s for s in batch}
    unknown = [name for name in names if name not in by_name]
    if unknown:
        print(f"no such session: {', '.join(unknown)}", file=sys.stderr)
        return 2
    for name in names:
        session = by_name[name]
        case = os.path.join(folder, name)
        shutil.rmtree(case, ignore_errors=True)
        os.makedirs(os.path.join(case, "files"))
        with open(os.path.join(case, "stdin"), "wb") as f:
            f.write(session.typed())
        for file_name, content in session.files().items():
            with open(os.path.join(case, "files", file_name), "wb") as f:
                f.write(content)
        print(f"wrote {case}")
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--record", action="store_true")
    parser.add_argument("--write", metavar="DIR")
    parser.add_argument("program_or_names", nargs="+")
    options = parser.parse_args(argv)
    batch = sessions()
    if options.write:
        return write_cases(options.write, options.program_or_names, batch)
    if len(options.program_or_names) != 1:
        parser.error("one PROGRAM")
    program = os.path.abspath(options.program_or_names[0])
    return record(program, batch) if options.record else compare(program, batch)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
