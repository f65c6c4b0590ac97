#!/usr/bin/env python3
"""Times a whole PAVLEX run against the strtof baseline, side by side.

A scripted session reads a generated 9000-row, k = 4 data file and writes a
residual file; the baseline only reads and converts the same file's numbers.
The two are run alternately, RUNS times each; the script prints the median
wall time of each, their ratio and the peak resident memory of each.

usage: whole_run.py PAVLEX BASELINE [RUNS]
"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(argv, stdin_bytes, cwd):
    """Runs argv once; returns (seconds, peak RSS in KiB)."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    child.stdin.write(stdin_bytes)
    child.stdin.close()
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    err = child.stderr.read()
    child.stderr.close()
    if child.returncode != 0:
        sys.exit(f"{argv[0]} failed ({child.returncode}): {err!r}")
    return elapsed, usage.ru_maxrss


def main():
    pavlex, baseline = (os.path.abspath(p) for p in sys.argv[1:3])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data.txt")
        subprocess.run([sys.executable, os.path.join(HERE, "make_data.py"),
                        data, "9000"], check=True)
        session = b"1\ndata.txt\n9000\n4\nresiduals.txt\n2\n"
        times = {"pavlex": [], "baseline": []}
        peaks = {"pavlex": 0, "baseline": 0}
        for _ in range(runs):
            for name, argv, stdin in (("pavlex", [pavlex], session),
                                      ("baseline", [baseline, data], b"")):
                seconds, peak = timed(argv, stdin, work)
                times[name].append(seconds)
                peaks[name] = max(peaks[name], peak)
        median = {name: statistics.median(t) for name, t in times.items()}
        for name in ("pavlex", "baseline"):
            print(f"{name:9} median {median[name] * 1000:7.2f} ms   "
                  f"peak RSS {peaks[name] / 1024:5.2f} MiB")
        print(f"ratio pavlex / baseline: {median['pavlex'] / median['baseline']:.2f}")


if __name__ == "__main__":
    main()
