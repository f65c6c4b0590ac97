#!/usr/bin/env python3
"""Counts the instructions of whole PAVLEX runs with valgrind's callgrind.

The scripted sessions of whole_run.py on the same generated 9000-row data
file: k = 4 without and with a residual file, and k = 2, which leaves three
of the five values of every line unread. For each the script prints the
instructions of the whole run and, from the calls' inclusive counts, those
of loading the data table per value read, of the fit, and of writing the
residual file per record.

usage: instructions.py BUILD_DIR
  BUILD_DIR holds pavlex (any build; Release for figures worth comparing).
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROWS = 9000
# Inclusive counts of these functions, by the start of their names.
PARTS = (("load", "pavlex::loadDataTable("),
         ("fit", "pavlex::runRegression("),
         ("residual file", "pavlex::residualFileDialog("))


def inclusive_counts(profile):
    """The inclusive instruction count of each part, from callgrind_annotate."""
    listing = subprocess.run(
        ["callgrind_annotate", "--inclusive=yes", "--threshold=100", profile],
        capture_output=True, text=True, check=True).stdout
    counts = {}
    for line in listing.splitlines():
        match = re.match(r"\s*([\d,]+)\s.*?\s(\S*?)(pavlex::\w+\()", line)
        if not match:
            continue
        for part, name in PARTS:
            if match.group(3) == name and part not in counts:
                counts[part] = int(match.group(1).replace(",", ""))
    return counts


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    pavlex = os.path.join(os.path.abspath(sys.argv[1]), "pavlex")
    sessions = (("k = 4, no residual file", 4, ""),
                ("k = 4, residual file", 4, "residuals.txt"),
                ("k = 2, no residual file", 2, ""))
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([sys.executable, os.path.join(HERE, "make_data.py"),
                        os.path.join(work, "data.txt"), str(ROWS)],
                       check=True)
        for title, k, residuals in sessions:
            script = f"1\ndata.txt\n{ROWS}\n{k}\n{residuals}\n2\n"
            profile = os.path.join(work, "callgrind.out")
            run = subprocess.run(
                ["valgrind", "--tool=callgrind",
                 f"--callgrind-out-file={profile}", pavlex],
                input=script, cwd=work, capture_output=True, text=True)
            if run.returncode != 0:
                sys.exit(f"pavlex failed: {run.stderr}")
            total = re.search(r"refs:\s+([\d,]+)", run.stderr).group(1)
            counts = inclusive_counts(profile)
            values = ROWS * (k + 1)
            print(f"{title}: {total} instructions")
            print(f"  load           {counts.get('load', 0) / values:7.1f}"
                  f" a value ({counts.get('load', 0):,})")
            print(f"  fit            {counts.get('fit', 0):,}")
            if residuals:
                per_record = counts.get("residual file", 0) / ROWS
                print(f"  residual file  {per_record:7.1f} a record"
                      f" ({counts.get('residual file', 0):,})")


if __name__ == "__main__":
    main()
