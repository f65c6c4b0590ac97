#!/usr/bin/env python3
"""The generated sessions of tests/across_builds through the page.

Each session (whole regressions of every k, from 6 to 9000 rows, at every
scale, with the stops of the arithmetic and of the read) is written as a
case folder, its expected output recorded by the program of the native
build, and page_sessions.js then runs the page on every one of them: the
screen, the status and the files byte for byte as the native program at a
terminal.

Usage: page_across_builds.py NATIVE_PROGRAM PAGE
(with NODE_PATH naming the folder of puppeteer-core, as for
page_sessions.js)
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)


def session_names():
    path = os.path.join(TESTS, "across_builds", "digests.txt")
    with open(path, encoding="ascii") as f:
        return [line.split()[0] for line in f
                if line.strip() and not line.startswith("#")]


def main(native, page):
    with tempfile.TemporaryDirectory(prefix="pavlex-page-across-") as folder:
        subprocess.run([sys.executable,
                        os.path.join(TESTS, "across_builds", "check_sessions.py"),
                        "--write", folder] + session_names(),
                       check=True, stdout=subprocess.DEVNULL)
        cases = sorted(os.path.join(folder, name) for name in os.listdir(folder))
        subprocess.run([sys.executable, os.path.join(TESTS, "run_session.py"),
                        "--update", native] + cases,
                       check=True, stdout=subprocess.DEVNULL)
        return subprocess.run(["node", os.path.join(HERE, "page_sessions.js"),
                               page, folder]).returncode


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
