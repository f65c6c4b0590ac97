#!/usr/bin/env python3
"""The layering of the program's libraries, proved by building: a file
that a library compiles with an include of the header of a library above
it (or of the tests' support) must fail to build, and fail on that
include, not for another reason.

usage: check_layering.py CMAKE BUILD_DIR TARGET=HEADER ...
  Each TARGET is an object library of BUILD_DIR, left out of its build,
  whose one source includes HEADER; the check builds it with
  `CMAKE --build BUILD_DIR --target TARGET`.
"""
import subprocess
import sys

# How the compilers say that an include was not found: GCC and clang.
NOT_FOUND = ("No such file or directory", "file not found")


def check(cmake, build_dir, target, header):
    """A failure's text, or None when the include fails as it should."""
    run = subprocess.run([cmake, "--build", build_dir, "--target", target],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, errors="replace")
    if run.returncode == 0:
        return "built: the include was found"
    if any(header in line and any(n in line for n in NOT_FOUND)
           for line in run.stdout.splitlines()):
        return None
    return "failed, but not on the include:\n" + run.stdout


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    cmake, build_dir = sys.argv[1:3]
    failures = 0
    for pair in sys.argv[3:]:
        target, header = pair.split("=", 1)
        failure = check(cmake, build_dir, target, header)
        if failure is None:
            print(f"ok   {target}: {header} not found")
        else:
            failures += 1
            print(f"FAIL {target}: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
