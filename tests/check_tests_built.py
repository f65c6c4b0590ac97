#!/usr/bin/env python3
"""Every unit test file of the tree (*_test.cc) is built into a test
program of this build, or left out of it for a reason the build states: a
test file that no list names is a test that never runs.

usage: check_tests_built.py SOURCE_DIR TEST_FILES
  TEST_FILES is the list the build writes: lines "built<TAB>PATH" and
  "left out<TAB>PATH<TAB>REASON", the paths relative to SOURCE_DIR (a path
  ending in / stands for every file below it).
"""
import os
import sys


def test_files(source_dir):
    """The *_test.cc files below source_dir, relative to it, leaving out
    build folders (any that holds a CMakeCache.txt) and hidden ones."""
    found = []
    for folder, subfolders, files in os.walk(source_dir):
        subfolders[:] = sorted(
            name for name in subfolders if not name.startswith(".") and
            not os.path.exists(os.path.join(folder, name, "CMakeCache.txt")))
        for name in sorted(files):
            if name.endswith("_test.cc"):
                path = os.path.join(folder, name)
                found.append(os.path.relpath(path, source_dir).replace(os.sep, "/"))
    return found


def read_list(path):
    built, left_out = set(), {}
    with open(path, encoding="utf-8") as listing:
        for line in listing.read().splitlines():
            fields = line.split("\t")
            if fields[0] == "built":
                built.add(fields[1])
            elif fields[0] == "left out":
                left_out[fields[1]] = fields[2]
    return built, left_out


def reason_left_out(path, left_out):
    for entry, reason in left_out.items():
        if path == entry or (entry.endswith("/") and path.startswith(entry)):
            return reason
    return None


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source_dir, listing = sys.argv[1:]
    built, left_out = read_list(listing)
    missing = 0
    for path in test_files(source_dir):
        if path in built:
            continue
        reason = reason_left_out(path, left_out)
        if reason is not None:
            print(f"left out {path}: {reason}")
        else:
            missing += 1
            print(f"FAIL {path}: built into no test program")
    if missing:
        print(f"{missing} test file(s) not built: add each to the list of "
              "its test program, or to pavlex_left_out_tests with a reason")
        return 1
    print("ok   every test file is built or left out for a reason")
    return 0


if __name__ == "__main__":
    sys.exit(main())
