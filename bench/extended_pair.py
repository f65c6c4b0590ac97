#!/usr/bin/env python3
"""Times the whole 9000-row run with each implementation of Extended: the
x87 build against the build with the software type (PAVLEX_SOFTWARE_EXTENDED),
both on this x86-64 machine.

The session is the one of whole_run.py: `1`, a generated 9000-row, k = 4
data file (make_data.py), `9000`, `4`, a residual file, `2`. The two
programs run alternately, RUNS times each; each run's wall time (from the
start of the process to its end) and CPU time (user and system, from the
kernel's accounting of the child) are taken. The script prints the median
of each and the median of the pairwise ratios software / x87, which a
drift of the machine's speed during the runs does not move. Both programs
must write the same bytes, which it checks first.

usage: extended_pair.py PAVLEX_X87 PAVLEX_SOFTWARE [RUNS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SESSION = b"1\ndata.txt\n9000\n4\nresiduals.txt\n2\n"


def run_once(program, work):
    """One run; (wall seconds, CPU seconds, standard output, residual file)."""
    with tempfile.TemporaryFile() as stdin, tempfile.TemporaryFile() as stdout:
        stdin.write(SESSION)
        stdin.seek(0)
        start = time.perf_counter()
        process = subprocess.Popen([program], cwd=work, stdin=stdin, stdout=stdout)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        if process.returncode != 0:
            sys.exit(f"{program} ended with status {process.returncode}")
        stdout.seek(0)
        output = stdout.read()
    with open(os.path.join(work, "residuals.txt"), "rb") as f:
        residuals = f.read()
    return wall, usage.ru_utime + usage.ru_stime, output, residuals


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    programs = {"x87": os.path.abspath(sys.argv[1]),
                "software": os.path.abspath(sys.argv[2])}
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([sys.executable, os.path.join(HERE, "make_data.py"),
                        os.path.join(work, "data.txt"), "9000"], check=True)
        first = {name: run_once(p, work)[2:] for name, p in programs.items()}
        if first["x87"] != first["software"]:
            sys.exit("the two builds write different bytes")
        wall = {name: [] for name in programs}
        cpu = {name: [] for name in programs}
        for _ in range(runs):
            for name, program in programs.items():
                seconds, used, _, _ = run_once(program, work)
                wall[name].append(seconds)
                cpu[name].append(used)
    for name in programs:
        print(f"{name:9} wall median {statistics.median(wall[name]) * 1000:7.2f} ms"
              f"   CPU median {statistics.median(cpu[name]) * 1000:7.2f} ms")
    for what, times in (("wall", wall), ("CPU", cpu)):
        pairs = [s / x for s, x in zip(times["software"], times["x87"]) if x > 0]
        print(f"ratio software / x87, {what:4}: median of {len(pairs)} pairs "
              f"{statistics.median(pairs):.2f}")


if __name__ == "__main__":
    main()
