#!/usr/bin/env python3
"""Times whole PAVLEX runs against the exact-conversion baseline, pair by pair.

A scripted session (1, the data file, 9000, 4, a residual file name or an
empty line, 2) reads a generated 9000-row, k = 4 data file; with a residual
file it also writes the 9000 fitted values and residuals. The baseline
(exact_baseline) only reads the same file and converts its 45000 numbers by
the program's rule; strtof_baseline does the same with the C library.

Every round runs, in turn: the baseline, the session with a residual file,
the baseline again, the session without one, and the strtof baseline. Each
session run is paired with the baseline run just before it, so that a drift
of the machine's speed moves both alike. After one round that is not
counted, RUNS rounds are timed (30 when left out). The script prints the
median wall time and peak resident memory of each kind of run, and for each
session the median of its pairwise ratios to the baseline.

usage: whole_run.py BUILD_DIR [RUNS]
  BUILD_DIR is a build with -DPAVLEX_BENCHMARKS=ON: it holds pavlex and
  bench/exact_baseline, bench/strtof_baseline and bench/run_measured.
"""
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROWS = 9000


def timed(measure, argv, stdin_path, cwd):
    """Runs argv once through run_measured; returns (seconds, peak RSS KiB)."""
    result = subprocess.run([measure, stdin_path] + argv, cwd=cwd,
                            capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{argv[0]} failed: {result.stderr}")
    seconds, peak = result.stdout.split()
    return float(seconds), int(peak)


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    pavlex = os.path.join(build, "pavlex")
    exact = os.path.join(build, "bench", "exact_baseline")
    strtof = os.path.join(build, "bench", "strtof_baseline")
    measure = os.path.join(build, "bench", "run_measured")
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data.txt")
        subprocess.run([sys.executable, os.path.join(HERE, "make_data.py"),
                        data, str(ROWS)], check=True)
        with_file = os.path.join(work, "with_residuals.txt")
        write(with_file, f"1\ndata.txt\n{ROWS}\n4\nresiduals.txt\n2\n")
        without_file = os.path.join(work, "without_residuals.txt")
        write(without_file, f"1\ndata.txt\n{ROWS}\n4\n\n2\n")
        empty = os.path.join(work, "empty.txt")
        write(empty, "")

        # (name, argv, stdin); a session is paired with the run before it.
        round_ = (("exact", [exact, data], empty),
                  ("with", [pavlex], with_file),
                  ("exact", [exact, data], empty),
                  ("without", [pavlex], without_file),
                  ("strtof", [strtof, data], empty))
        times = {name: [] for name, _, _ in round_}
        peaks = {name: 0 for name, _, _ in round_}
        pairs = {"with": [], "without": [], "strtof": []}
        for counted in [False] + [True] * runs:
            previous = None
            for name, argv, stdin in round_:
                seconds, peak = timed(measure, argv, stdin, work)
                if counted:
                    times[name].append(seconds)
                    peaks[name] = max(peaks[name], peak)
                    if name in pairs:
                        pairs[name].append(seconds / previous)
                if name == "exact":
                    previous = seconds
        if os.path.getsize(os.path.join(work, "residuals.txt")) != ROWS * 30:
            sys.exit("the residual file does not hold 9000 records")

    labels = {"exact": "exact-conversion baseline",
              "with": "session with residual file",
              "without": "session without residual file",
              "strtof": "strtof baseline"}
    print(f"{runs} rounds, medians")
    for name in ("exact", "without", "with", "strtof"):
        print(f"  {labels[name]:30} {statistics.median(times[name]) * 1000:7.3f} ms"
              f"   peak RSS {peaks[name] / 1024:5.2f} MiB")
    print("ratio to the exact-conversion baseline (median of the pairs):")
    for name in ("without", "with", "strtof"):
        print(f"  {labels[name]:30} {statistics.median(pairs[name]):5.2f}")


if __name__ == "__main__":
    main()
