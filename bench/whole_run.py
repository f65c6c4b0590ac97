#!/usr/bin/env python3
"""Times whole PAVLEX runs against the exact-conversion baseline, pair by pair.

A scripted session (1, the data file, 9000, 4, a residual file name or an
empty line, 2) reads a generated 9000-row, k = 4 data file; with a residual
file it also writes the 9000 fitted values and residuals. The baseline
(exact_baseline) only reads the same file and converts its 45000 numbers by
the program's rule; strtof_baseline does the same with the C library.

A residual file is written three times in every round: as a new file (the
one of the round before is removed first), over the file just written,
which the program replaces by a new file renamed over it at the close, and
over a file of two names (a hard link is made first), which it writes in
place. Replacing an existing file costs more time in the kernel than
making a new one (on ext4 the rename over a file starts the writing back
of the new one, as a guard against an empty file after a crash), none of
it in the program.

Every round runs, in turn: the baseline, the session with a new residual
file, the baseline, the session replacing it, the baseline, the session
writing it in place, the baseline, the session without one, and the strtof
baseline. Each run is paired with the baseline
run just before it, so that a drift of the machine's speed moves both alike.
After one round that is not counted, RUNS rounds are timed (30 when left
out). The script prints the median wall time and peak resident memory of
each kind of run and, for each, the median of its pairwise ratios to the
baseline.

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

        residuals = os.path.join(work, "residuals.txt")
        second_name = os.path.join(work, "residuals.link")

        def remove_residuals():
            for path in (residuals, second_name):
                if os.path.exists(path):
                    os.remove(path)

        def link_residuals():
            os.link(residuals, second_name)

        # (name, argv, stdin, what to do before); every run but the
        # baseline's is paired with the baseline run before it.
        exact_run = ("exact", [exact, data], empty, None)
        round_ = (exact_run,
                  ("new", [pavlex], with_file, remove_residuals),
                  exact_run,
                  ("over", [pavlex], with_file, None),
                  exact_run,
                  ("in place", [pavlex], with_file, link_residuals),
                  exact_run,
                  ("without", [pavlex], without_file, None),
                  ("strtof", [strtof, data], empty, None))
        names = ("exact", "without", "new", "over", "in place", "strtof")
        times = {name: [] for name in names}
        peaks = {name: 0 for name in names}
        pairs = {name: [] for name in names if name != "exact"}
        for counted in [False] + [True] * runs:
            previous = None
            for name, argv, stdin, before in round_:
                if before:
                    before()
                seconds, peak = timed(measure, argv, stdin, work)
                if counted:
                    times[name].append(seconds)
                    peaks[name] = max(peaks[name], peak)
                    if name in pairs:
                        pairs[name].append(seconds / previous)
                if name == "exact":
                    previous = seconds
        if os.path.getsize(residuals) != ROWS * 30:
            sys.exit("the residual file does not hold 9000 records")

    labels = {"exact": "exact-conversion baseline",
              "without": "session without residual file",
              "new": "session, new residual file",
              "over": "session, residual file replaced",
              "in place": "session, residual file in place",
              "strtof": "strtof baseline"}
    print(f"{runs} rounds, medians")
    for name in names:
        milliseconds = statistics.median(times[name]) * 1000
        print(f"  {labels[name]:35} {milliseconds:7.3f} ms"
              f"   peak RSS {peaks[name] / 1024:5.2f} MiB")
    print("ratio to the exact-conversion baseline (median of the pairs):")
    for name in names[1:]:
        print(f"  {labels[name]:35} {statistics.median(pairs[name]):5.2f}")


if __name__ == "__main__":
    main()
