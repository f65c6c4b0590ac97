#!/usr/bin/env python3
"""`make clean` removes every build folder the Makefile makes: each
$(BUILD) and $(BUILD)-NAME the Makefile names is made in a scratch folder
(with BUILD pointing there), `make clean` is run, and none may be left.

usage: check_make_clean.py SOURCE_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    source_dir = sys.argv[1]
    make = shutil.which("make")
    if make is None:
        print("skipped: make is not installed")
        return 77
    with open(os.path.join(source_dir, "Makefile"), encoding="utf-8") as f:
        makefile = f.read()
    suffixes = sorted(set(re.findall(r"\$\(BUILD\)(-[A-Za-z0-9-]+)?", makefile)))
    with tempfile.TemporaryDirectory() as scratch:
        build = os.path.join(scratch, "build")
        folders = [build + suffix for suffix in suffixes]
        for folder in folders:
            os.makedirs(os.path.join(folder, "inside"))
        run = subprocess.run([make, "--no-print-directory", "-C", source_dir,
                              "clean", "BUILD=" + build],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True)
        left = [f for f in folders if os.path.exists(f)]
    if run.returncode != 0:
        print("FAIL make clean failed:\n" + run.stdout)
        return 1
    for folder in left:
        print("FAIL make clean leaves " + os.path.basename(folder))
    if not left:
        print("ok   make clean removes " +
              ", ".join("build" + s for s in suffixes))
    return 1 if left else 0


if __name__ == "__main__":
    sys.exit(main())
