#!/usr/bin/env python3
"""Times a whole PAVLEX run against the strtof baseline, side by side.

A scripted session reads a generated 9000-row, k = 4 data file and writes a
residual file; the baseline only reads and converts the same file's numbers.
The two are run alternately, RUNS times each; the script prints the median
wall time of each, the median of the pairwise ratios and the peak resident
memory of each.

usage: whole_run.py PAVLEX BASELINE RUN_MEASURED [RUNS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(measure, argv, stdin_path, cwd):
    """Runs argv once through run_measured; returns (seconds, peak RSS KiB)."""
    result = subprocess.run([measure, stdin_path] + argv, cwd=cwd,
                            capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{argv[0]} failed: {result.stderr}")
    seconds, peak = result.stdout.split()
    return float(seconds), int(peak)


def main():
    pavlex, baseline, measure = (os.path.abspath(p) for p in sys.argv[1:4])
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 30
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data.txt")
        subprocess.run([sys.executable, os.path.join(HERE, "make_data.py"),
                        data, "9000"], check=True)
        session = os.path.join(work, "session.txt")
        with open(session, "w") as f:
            f.write("1\ndata.txt\n9000\n4\nresiduals.txt\n2\n")
        empty = os.path.join(work, "empty.txt")
        open(empty, "w").close()
        times = {"pavlex": [], "baseline": []}
        peaks = {"pavlex": 0, "baseline": 0}
        for _ in range(runs):
            for name, argv, stdin in (("pavlex", [pavlex], session),
                                      ("baseline", [baseline, data], empty)):
                seconds, peak = timed(measure, argv, stdin, work)
                times[name].append(seconds)
                peaks[name] = max(peaks[name], peak)
        median = {name: statistics.median(t) for name, t in times.items()}
        for name in ("pavlex", "baseline"):
            print(f"{name:9} median {median[name] * 1000:7.2f} ms   "
                  f"peak RSS {peaks[name] / 1024:5.2f} MiB")
        # Pair by pair, so that a drift of the machine's speed during the
        # runs does not move the ratio.
        pairs = [a / b for a, b in zip(times["pavlex"], times["baseline"])]
        print(f"ratio pavlex / baseline: median of pairs "
              f"{statistics.median(pairs):.2f} "
              f"(ratio of medians {median['pavlex'] / median['baseline']:.2f})")


if __name__ == "__main__":
    main()
