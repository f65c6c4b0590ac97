#!/usr/bin/env python3
"""pavlex-audit against PAVLEX itself and against an exact reference.

Usage: against_pavlex.py AUDIT PAVLEX

For the examples and for generated data sets (every k, offsets, scales up to
1e6, 9000 rows, exact fits, dependent columns, bad data) it runs PAVLEX
through a scripted session and pavlex-audit --json on the same file, then
checks:
  - the stop: the code PAVLEX's run ends with is the audit's "stop"; a stop
    while the data are read is the audit's "readStop", with the same
    message on standard error and exit status 1;
  - the printed figures: every "printed" is the field of PAVLEX's report;
  - both exact fits, of the stored values and of the data as written (the
    decimals of the file), against a reference of this script's own
    (fractions, and decimals of 80 digits for the square roots): every
    exact value to 12 significant digits, its field, the digits against
    each, the two losses, the "wrong" flag, the ranks, and the condition
    numbers of X'X, of the centred x's and of their correlation matrix to
    1e-9 (with mpmath, when it is installed);
  - the residual file PAVLEX writes, record by record, against the exact
    fit of the data as written in the same E14.4 fields: the audit's
    counts of right records and its worst rows;
  - the remedy of an offset: its command run as printed by a shell, the
    shifted file it writes (every value less its column's constant,
    exactly), the audit of that file (the figures still wrong, the stop)
    and the b0 that the formula gives from that run's values.
It also checks that examples/offset.dat is what make_offset_data.py writes
and that it shows what it is there for. Prints one line per failure and
exits 1 on any.
"""

import json
import math
import os
import random
import struct
import sys
import tempfile
from decimal import ROUND_HALF_UP, Decimal, getcontext
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tests"))
from make_offset_data import offset_rows  # noqa: E402
from program_run import run  # noqa: E402

getcontext().prec = 80
NAMES_AFTER_T = ["multipleR", "rSquared", "adjustedRSquared", "residualSd", "F"]
FIELDS = {"b": ("E", 9, 3), "t": ("F", 6, 2), "multipleR": ("F", 5, 2),
          "rSquared": ("F", 5, 2), "adjustedRSquared": ("F", 5, 2),
          "residualSd": ("E", 9, 3), "F": ("F", 7, 2)}

failures = []


def fail(case, text):
    failures.append(f"{case}: {text}")


# ---------------------------------------------------------------------------
# Running both programs.


RESIDUAL_FILE = "residuals.txt"


def run_pavlex(pavlex, folder, name, k, n):
    """PAVLEX's run, which writes its residual file RESIDUAL_FILE."""
    path = os.path.join(folder, RESIDUAL_FILE)
    if os.path.exists(path):
        os.remove(path)
    script = f"1\n{name}\n{n}\n{k}\n{RESIDUAL_FILE}\n2\n"
    done = run(pavlex, folder, script.encode(), timeout=60)
    return done.status, done.stdout.decode("latin-1"), done.stderr


def residual_records(folder):
    """The (y-fit, y-res) fields of PAVLEX's residual file, or None."""
    path = os.path.join(folder, RESIDUAL_FILE)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    return [(line[:14].strip(), line[14:28].strip()) for line in lines if line]


def report_fields(stdout, k):
    """The report's printed fields, by name, from PAVLEX's screen lines."""
    lines = stdout.replace("\r", "").split("\n")
    fields = {}
    for line in lines:
        tokens = line.split()
        if not tokens:
            continue
        if len(tokens[0]) == 2 and tokens[0][0] == "b" and tokens[0][1].isdigit():
            j = int(tokens[0][1])
            fields[f"b{j}"] = tokens[1]
            if j > 0:
                fields[f"t{j}"] = tokens[3]
        elif line.startswith("multiple correlation coefficient"):
            fields["multipleR"] = tokens[-1]
        elif line.startswith("squared R"):
            fields["rSquared"] = tokens[-1]
        elif line.startswith("adjusted squared R"):
            fields["adjustedRSquared"] = tokens[-1]
        elif line.startswith("standard deviation of residuals"):
            fields["residualSd"] = tokens[-1]
        elif line.startswith("F ") and "degrees of freedom" in line:
            fields["F"] = tokens[1]
    return fields


def stop_code(stderr):
    text = stderr.decode("latin-1")
    marker = "run-time error "
    if marker not in text:
        return None
    start = text.index(marker) + len(marker)
    return text[start:text.index(":", start)]


def run_audit(audit, folder, name, k, n):
    arguments = ["--json", name, str(k)] + ([str(n)] if n else [])
    done = run(audit, folder, args=arguments, timeout=120)
    return done.status, done.stdout.decode(), done.stderr


# ---------------------------------------------------------------------------
# The exact reference.


def single(text):
    """The single-precision value of a decimal, as a fraction."""
    return Fraction(struct.unpack("f", struct.pack("f", float(text)))[0])


def read_rows(path, k, n, convert=single):
    """Rows of k + 1 values, for the plain files of this script: the
    stored values, or with convert=Fraction the values as written."""
    values = []
    with open(path) as f:
        for line in f:
            row = line.replace(",", " ").split()[:k + 1]
            values.append([convert(v) for v in row])
    return values[:n]


def exact_fitted(rows, k):
    """The exact fitted values of the rows, or None without a unique fit."""
    xs = [[Fraction(1)] + [r[0]] + r[2:k + 1] for r in rows]
    ys = [r[1] for r in rows]
    size = k + 1
    gram = [[sum(x[a] * x[b] for x in xs) for b in range(size)] for a in range(size)]
    xy = [sum(x[a] * y for x, y in zip(xs, ys)) for a in range(size)]
    _, inverse = rank_and_inverse(gram)
    if inverse is None:
        return None
    b = [sum(inverse[i][j] * xy[j] for j in range(size)) for i in range(size)]
    return [sum(bj * xj for bj, xj in zip(b, x)) for x in xs], b


def rank_and_inverse(a):
    size = len(a)
    m = [row[:] + [Fraction(int(i == j)) for j in range(size)]
         for i, row in enumerate(a)]
    rank = 0
    for column in range(size):
        pivot = next((r for r in range(rank, size) if m[r][column] != 0), None)
        if pivot is None:
            continue
        m[rank], m[pivot] = m[pivot], m[rank]
        p = m[rank][column]
        m[rank] = [v / p for v in m[rank]]
        for r in range(size):
            if r != rank and m[r][column] != 0:
                f = m[r][column]
                m[r] = [v - f * w for v, w in zip(m[r], m[rank])]
        rank += 1
    if rank < size:
        return rank, None
    return rank, [row[size:] for row in m]


def dec(fraction):
    return Decimal(fraction.numerator) / Decimal(fraction.denominator)


def reference(rows, k):
    """Exact figures (Decimal, or None where undefined), rank, X'X, inverse."""
    n = len(rows)
    xs = [[Fraction(1)] + [r[0]] + r[2:k + 1] for r in rows]
    ys = [r[1] for r in rows]
    size = k + 1
    gram = [[sum(x[a] * x[b] for x in xs) for b in range(size)] for a in range(size)]
    xy = [sum(x[a] * y for x, y in zip(xs, ys)) for a in range(size)]
    rank, inverse = rank_and_inverse(gram)
    names = [f"b{j}" for j in range(size)] + [f"t{j}" for j in range(1, size)] + NAMES_AFTER_T
    if inverse is None:
        return {name: None for name in names}, rank, gram, None
    b = [sum(inverse[i][j] * xy[j] for j in range(size)) for i in range(size)]
    fitted = [sum(bj * xj for bj, xj in zip(b, x)) for x in xs]
    mean = sum(ys) / n
    ss_res = sum((y - f) ** 2 for y, f in zip(ys, fitted))
    ss_reg = sum((f - mean) ** 2 for f in fitted)
    df = n - k - 1
    figures = {f"b{j}": dec(b[j]) for j in range(size)}
    for j in range(1, size):
        if ss_res == 0:
            figures[f"t{j}"] = None
        else:
            figures[f"t{j}"] = dec(b[j]) / dec(inverse[j][j] * ss_res / df).sqrt()
    total = ss_reg + ss_res
    r2 = ss_reg / total if total != 0 else None
    figures["multipleR"] = dec(r2).sqrt() if r2 is not None else None
    figures["rSquared"] = dec(r2) if r2 is not None else None
    figures["adjustedRSquared"] = (dec(1 - (1 - r2) * (n - 1) / df)
                                   if r2 is not None else None)
    figures["residualSd"] = dec(ss_res / df).sqrt()
    figures["F"] = dec((ss_reg / k) / (ss_res / df)) if ss_res != 0 else None
    return figures, rank, gram, inverse


def wide_value(value, decimals):
    """The value as a wide Fw.d field of a single-precision value shows it:
    rounded to d decimals or 7 significant digits, whichever is fewer."""
    if value == 0:
        return Decimal(0)
    e = abs(value).adjusted() + 1
    places = min(decimals, 7 - e)
    return value.quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)


def prints_otherwise(value, exact, form, width, decimals):
    """The wrong flag's rule: fields compared, asterisks by their values."""
    if value is None or exact is None:
        return (value is None) != (exact is None)
    a, b = field(value, form, width, decimals), field(exact, form, width, decimals)
    if "*" in a and "*" in b:
        return wide_value(value, decimals) != wide_value(exact, decimals)
    return a != b


def lost(value, exact):
    if value is None and exact is None:
        return 0
    if value is None or exact is None:
        return 7
    return 7 - min(7, digits_rule(value, exact))


def field(value, form, width, decimals):
    """The value in an Fw.d or Ew.d field, rounded half away from zero: the
    script's own, apart from the audit's (audit/exact/exact_field.cc) on purpose,
    as the check of its exactPrinted."""
    negative = value < 0
    size = abs(value)
    if form == "F":
        if size != 0 and size < Decimal(10) ** (-decimals - 1):
            text = "." + "0" * decimals
        else:
            q = size.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
            whole, _, fraction = format(q, "f").partition(".")
            whole = whole.lstrip("0") or ("0" if decimals == 0 else "")
            text = ("-" if negative else "") + whole + "." + fraction
    else:
        if size == 0:
            digits, e = 0, 0
        else:
            e = size.adjusted() + 1
            digits = int((size.scaleb(decimals - e)).quantize(Decimal(1), rounding=ROUND_HALF_UP))
            if digits == 10 ** decimals:
                digits //= 10
                e += 1
        exponent = f"E{'-' if e < 0 else '+'}{abs(e):02d}" if abs(e) <= 99 else \
            f"{'-' if e < 0 else '+'}{abs(e)}"
        text = ("-" if negative else "") + "." + str(digits).zfill(decimals) + exponent
    return "*" * width if len(text) > width else text


def digits_rule(legacy, exact):
    legacy = Decimal(repr(legacy)) if not isinstance(legacy, Decimal) else legacy
    if exact == 0:
        return 17 if legacy == 0 else 0
    if legacy == exact:
        return 17
    error = abs(legacy - exact) / abs(exact)
    return max(0, min(17, math.floor(-error.log10())))


def condition_numbers(gram, n):
    """Of X'X, of diag(n, C) for the centred cross products C, and of the
    correlation matrix; None where singular (or without mpmath)."""
    try:
        import mpmath
    except ImportError:
        return None
    mpmath.mp.dps = 80

    def cond(matrix):
        values = mpmath.eigsy(matrix, eigvals_only=True)
        values = [values[i] for i in range(matrix.rows)]
        return float(max(values) / min(values)) if min(values) > 0 else None

    size = len(gram)
    mp = [[mpmath.mpf(v.numerator) / v.denominator for v in row] for row in gram]
    raw = cond(mpmath.matrix(mp))
    c = [[mp[a][b] - mp[0][a] * mp[0][b] / n for b in range(1, size)] for a in range(1, size)]
    if any(c[j][j] <= 0 for j in range(size - 1)):
        return raw, None, None
    eig = mpmath.eigsy(mpmath.matrix(c), eigvals_only=True)
    eig = [eig[i] for i in range(size - 1)]
    centred = float(max(max(eig), n) / min(min(eig), n)) if min(eig) > 0 else None
    r = [[c[a][b] / mpmath.sqrt(c[a][a] * c[b][b]) for b in range(size - 1)]
         for a in range(size - 1)]
    return raw, centred, cond(mpmath.matrix(r))


def relative(a, b):
    return abs(a - b) / abs(b) if b != 0 else abs(a)


# ---------------------------------------------------------------------------
# The checks of one data set.


def check_case(case, audit, pavlex, folder, name, k, n, rows, written_rows=None):
    status, stdout, stderr = run_pavlex(pavlex, folder, name, k, n or len(rows))
    pavlex_stop = stop_code(stderr)
    audit_status, audit_out, audit_err = run_audit(audit, folder, name, k, n)
    if pavlex_stop and pavlex_stop.startswith("F"):
        # A stop while the data are read: the audit stops with it, and its
        # object says so.
        result = json.loads(audit_out) if audit_out else None
        if (audit_status != 1 or audit_err != stderr or result is None
                or result["readStop"] is None
                or result["readStop"]["code"] != pavlex_stop
                or result["readStop"]["message"] != stderr.decode("latin-1")):
            fail(case, f"data stop {pavlex_stop}: audit status {audit_status}, "
                       f"stderr {audit_err!r}, stdout {audit_out!r}")
        return None
    if audit_status != 0:
        fail(case, f"audit status {audit_status}: {audit_err!r}")
        return None
    result = json.loads(audit_out)
    if result["stop"] != pavlex_stop:
        fail(case, f"stop {result['stop']}, PAVLEX {pavlex_stop}")
    if result["n"] != len(rows) or result["k"] != k or result["file"] != name:
        fail(case, f"file, k, n: {result['file']} {result['k']} {result['n']}")
    printed = report_fields(stdout, k) if pavlex_stop is None else {}

    figures, rank, gram, inverse = reference(rows, k)
    written, written_rank, _, _ = reference(written_rows or rows, k)
    if result["rank"] != rank or result["rankWritten"] != written_rank:
        fail(case, f"ranks {result['rank']} {result['rankWritten']}, "
                   f"reference {rank} {written_rank}")
    names = [q["name"] for q in result["quantities"]]
    if names != list(figures):
        fail(case, f"quantities {names}")
    for q in result["quantities"]:
        name_ = q["name"]
        form, width, decimals = FIELDS[name_[0] if name_[0] in "bt" and name_[1:].isdigit()
                                       else name_]
        legacy = None
        if pavlex_stop is None:
            if q["printed"] != printed.get(name_):
                fail(case, f"{name_} printed {q['printed']!r}, PAVLEX {printed.get(name_)!r}")
            legacy = Decimal(struct.unpack("f", struct.pack("f", q["legacy"]))[0])
        elif (q["printed"] is not None or q["legacy"] is not None or q["digits"] is not None
              or q["arithmeticLoss"] is not None or q["wrong"] is not None):
            fail(case, f"{name_} has printed figures after the stop")
        for key, reference_value in (("exact", figures.get(name_)),
                                     ("written", written.get(name_))):
            shown = "exactPrinted" if key == "exact" else "writtenPrinted"
            digits_key = "digits" if key == "exact" else "digitsWritten"
            if reference_value is None:
                if q[key] is not None or q[shown] is not None or q[digits_key] is not None:
                    fail(case, f"{name_} {key} is undefined, audit has {q}")
                continue
            if q[key] is None or relative(Decimal(repr(q[key])), reference_value) > Decimal("1e-12"):
                fail(case, f"{name_} {key} {q[key]}, reference {reference_value:.17g}")
            expected_field = field(reference_value, form, width, decimals)
            if q[shown] != expected_field:
                fail(case, f"{name_} {shown} {q[shown]!r}, reference {expected_field!r}")
            if legacy is not None and q[digits_key] != digits_rule(legacy, reference_value):
                fail(case, f"{name_} {digits_key} {q[digits_key]}, "
                           f"reference {digits_rule(legacy, reference_value)}")
        exact, as_written = figures.get(name_), written.get(name_)
        if q["storageLoss"] != lost(exact, as_written):
            fail(case, f"{name_} storageLoss {q['storageLoss']}, "
                       f"reference {lost(exact, as_written)}")
        if legacy is not None:
            if q["arithmeticLoss"] != lost(legacy, exact):
                fail(case, f"{name_} arithmeticLoss {q['arithmeticLoss']}, "
                           f"reference {lost(legacy, exact)}")
            wrong = prints_otherwise(legacy, as_written, form, width, decimals)
            if q["wrong"] != wrong:
                fail(case, f"{name_} wrong {q['wrong']}, reference {wrong}")
    check_residual_file(case, result, folder, written_rows or rows, k, pavlex_stop)
    if result["remedy"] is not None:
        check_remedy(case, result, audit, folder, written_rows or rows, k)
    if inverse is None:
        if result["condition"] is not None:
            fail(case, f"condition {result['condition']} of a singular X'X")
    else:
        conditions = condition_numbers(gram, len(rows))
        if conditions is not None:
            for key, value in zip(("condition", "conditionCentred", "conditionCorrelation"),
                                  conditions):
                if value is None:
                    continue
                if result[key] is None or abs(result[key] / value - 1) > 1e-9:
                    fail(case, f"{key} {result[key]}, reference {value:.17g}")
    return result


def check_residual_file(case, result, folder, rows, k, pavlex_stop):
    """The audit of the residual file against PAVLEX's own file and the
    exact fit of the data as written, record by record."""
    audited = result["residualFile"]
    records = residual_records(folder)
    fit = exact_fitted(rows, k)
    if pavlex_stop is not None or fit is None:
        if audited is not None:
            fail(case, f"residualFile {audited} without PAVLEX's file or an exact fit")
        return
    if audited is None or records is None:
        fail(case, f"residualFile {audited}, PAVLEX's file {records is not None}")
        return
    fitted, _ = fit
    exact = [(field(dec(f), "E", 14, 4), field(dec(r[1] - f), "E", 14, 4))
             for r, f in zip(rows, fitted)]
    right = sum(p == e for p, e in zip(records, exact))
    fitted_right = sum(p[0] == e[0] for p, e in zip(records, exact))
    residual_right = sum(p[1] == e[1] for p, e in zip(records, exact))
    counts = (audited["records"], audited["right"], audited["fittedRight"],
              audited["residualRight"])
    if counts != (len(records), right, fitted_right, residual_right):
        fail(case, f"residual file counts {counts}, reference "
                   f"{(len(records), right, fitted_right, residual_right)}")
    for row in audited["worst"]:
        i = row["row"] - 1
        if ((row["fitted"], row["residual"]) != records[i]
                or (row["exactFitted"], row["exactResidual"]) != exact[i]
                or records[i] == exact[i]):
            fail(case, f"residual file row {row}, PAVLEX {records[i]}, exact {exact[i]}")
    if len(audited["worst"]) != min(5, len(records) - right):
        fail(case, f"{len(audited['worst'])} worst records of {len(records) - right}")


def check_remedy(case, result, audit, folder, rows, k):
    """The remedy's command run as printed, by a shell that finds the audit
    by its name: the file it writes holds each value as written less its
    column's constant, exactly; the audit of that file has the figures the
    remedy says are still wrong; and the formula for b0, with PAVLEX's
    values of the shifted run, gives the b0 it says."""
    remedy = result["remedy"]
    bin_folder = os.path.join(folder, "bin")
    os.makedirs(bin_folder, exist_ok=True)
    link = os.path.join(bin_folder, "pavlex-audit")
    if not os.path.exists(link):
        os.symlink(audit, link)
    environment = dict(os.environ, PATH=bin_folder + os.pathsep + os.environ["PATH"])
    done = run("/bin/sh", folder, args=["-c", remedy["command"] + " >/dev/null"],
               env=environment, timeout=120)
    if done.status != 0:
        fail(case, f"the remedy {remedy['command']!r} ends with {done.status}")
        return
    constants = [Fraction(str(remedy["constants"][name]))
                 for name in ["x1", "y"] + [f"x{j}" for j in range(2, k + 1)]]
    shifted = read_rows(os.path.join(folder, remedy["file"]), k, 9000, Fraction)
    if shifted != [[v - c for v, c in zip(row, constants)] for row in rows]:
        fail(case, f"{remedy['file']} is not the data less {constants}")
    status, out, _ = run_audit(audit, folder, remedy["file"], k, None)
    after = json.loads(out)
    if status != 0 or after["stop"] != remedy["stop"]:
        fail(case, f"the shifted file's audit: status {status}, stop {after['stop']}")
        return
    wrong = [q["name"] for q in after["quantities"] if q["wrong"]]
    labels = {"multipleR": "multiple R", "rSquared": "squared R",
              "adjustedRSquared": "adj. sq. R", "residualSd": "residual SD"}
    if [labels.get(name, name) for name in wrong] != remedy["stillWrong"]:
        fail(case, f"still wrong {remedy['stillWrong']}, the shifted file's audit {wrong}")
    digits = [q["digitsWritten"] for q in after["quantities"] if q["digitsWritten"] is not None]
    if remedy["leastDigits"] != (min(digits) if digits else None):
        fail(case, f"leastDigits {remedy['leastDigits']}, the shifted file's audit {digits}")
    fitted = exact_fitted(rows, k)
    b0 = field(dec(fitted[1][0]), "E", 9, 3)
    if remedy["b0Printed"] != b0:
        fail(case, f"b0Printed {remedy['b0Printed']}, reference {b0}")
    values = [Fraction(struct.unpack("f", struct.pack("f", q["legacy"]))[0])
              for q in after["quantities"][:k + 1]]
    recovered = values[0] + constants[1] - sum(
        c * b for c, b in zip([constants[0]] + constants[2:], values[1:]))
    if remedy["b0FromValuesPrinted"] != field(dec(recovered), "E", 9, 3):
        fail(case, f"b0FromValuesPrinted {remedy['b0FromValuesPrinted']}, "
                   f"reference {field(dec(recovered), 'E', 9, 3)}")


# ---------------------------------------------------------------------------
# The data sets.


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def drawn_set(rng, k, n, offset, scale, noise, integers=False, dependent=False,
              exact=False):
    """Rows of single-precision values: x of `scale` around `offset`, y
    linear in them with some noise; written with 9 digits, which give back
    the same single-precision values."""
    rows = []
    for _ in range(n):
        xs = [offset + rng.uniform(-scale, scale) for _ in range(k)]
        if integers:
            xs = [float(round(x)) for x in xs]
        if dependent:
            xs[1] = 2 * xs[0] + 1
        if exact:
            y = 1 + sum((j + 2) * x for j, x in enumerate(xs))
        else:
            y = 3 + sum((j + 2) / 3 * x for j, x in enumerate(xs)) + rng.uniform(-noise, noise)
        rows.append([f32(v) for v in [xs[0], y] + xs[1:]])
    return rows


def write(folder, name, rows):
    with open(os.path.join(folder, name), "w") as f:
        for row in rows:
            f.write(" ".join("%.9g" % v for v in row) + "\n")


def generated_sets():
    rng = random.Random(13)
    sets = []
    for k in (2, 3, 4):
        sets.append((f"plain-k{k}", k, drawn_set(rng, k, 40, 0, 10, 2)))
        sets.append((f"offset-k{k}", k, drawn_set(rng, k, 60, 1000, 3, 0.5)))
        sets.append((f"scale-k{k}", k, drawn_set(rng, k, 30, 0, 1e6, 1e5)))
        sets.append((f"small-k{k}", k, drawn_set(rng, k, 30, 0, 1e-3, 1e-4)))
        sets.append((f"offset-scale-k{k}", k, drawn_set(rng, k, 30, 1e6, 500, 20)))
        sets.append((f"exact-k{k}", k, drawn_set(rng, k, 12, 0, 5, 0, integers=True,
                                                 exact=True)))
        sets.append((f"dependent-k{k}", k, drawn_set(rng, k, 20, 0, 10, 1, integers=True,
                                                     dependent=True)))
    sets.append(("rows-9000-k4", 4, drawn_set(rng, 4, 9000, 50, 20, 4)))
    sets.append(("smallest-k4", 4, drawn_set(rng, 4, 6, 0, 10, 3)))
    return sets


def check_offset_example(result):
    """The offset set: PAVLEX's figures far from the exact ones."""
    by_name = {q["name"]: q for q in result["quantities"]}
    b0, r2 = by_name["b0"], by_name["rSquared"]
    if not (b0["digits"] == 0 and b0["printed"] != b0["exactPrinted"]
            and abs(b0["legacy"]) > 10 * abs(b0["exact"])):
        fail("offset.dat", f"b0 is not far off: {b0}")
    if not (r2["exact"] > 0.99 and float(r2["printed"]) < 0.5):
        fail("offset.dat", f"squared R is not far off: {r2}")
    if result["stop"] is not None or result["rank"] != 3:
        fail("offset.dat", "stops or has not full rank")


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    audit, pavlex = (os.path.abspath(p) for p in argv)
    examples = os.path.join(ROOT, "examples")
    with open(os.path.join(examples, "offset.dat")) as f:
        if f.read() != offset_rows():
            fail("offset.dat", "differs from what make_offset_data.py writes")
    cases = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, k in (("fuel.dat", 2), ("harvest.dat", 3), ("concrete.dat", 4),
                        ("offset.dat", 2)):
            with open(os.path.join(examples, name)) as source, \
                    open(os.path.join(folder, name), "w") as copy:
                copy.write(source.read())
            rows = read_rows(os.path.join(folder, name), k, 9000)
            written = read_rows(os.path.join(folder, name), k, 9000, Fraction)
            result = check_case(name, audit, pavlex, folder, name, k, None, rows, written)
            cases += 1
            if name == "offset.dat" and result:
                check_offset_example(result)
        # N given, fewer than the file holds.
        rows = read_rows(os.path.join(folder, "harvest.dat"), 3, 20)
        written = read_rows(os.path.join(folder, "harvest.dat"), 3, 20, Fraction)
        check_case("harvest.dat 20", audit, pavlex, folder, "harvest.dat", 3, 20, rows, written)
        cases += 1
        for name, k, rows in generated_sets():
            write(folder, name, rows)
            stored = read_rows(os.path.join(folder, name), k, 9000)
            if stored != [[Fraction(v) for v in row] for row in rows]:
                fail(name, "the file does not hold its single-precision values")
            written = read_rows(os.path.join(folder, name), k, 9000, Fraction)
            check_case(name, audit, pavlex, folder, name, k, None, stored, written)
            cases += 1
        # Bad data: the same stop with the same message.
        for name, text in (("bad-real.dat", "1 2 3\n" * 4 + "4 x 6\n" + "1 2 3\n" * 4),
                           ("overflow.dat", "1 2 3\n" * 4 + "4 1e40 6\n" + "1 2 3\n" * 4),
                           ("short.dat", "1 2 3\n" * 7)):
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
            check_case(name, audit, pavlex, folder, name, 2, 8, [])
            cases += 1
    for line in failures:
        print("FAIL", line)
    print(f"{cases} data sets, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
