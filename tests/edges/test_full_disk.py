#!/usr/bin/env python3
"""The residual file on a full disk: the run stops with F6422 at the WRITE
(or at the CLOSE, when only the last block of 1024 bytes fails), and the
name keeps what it had: no file where there was none, the earlier file as
it was. A file of two names, written in place, holds only the whole
records written before, never the start of one. The same for a file that
reaches the limit of a file's size (not an end by signal).

A small file system of its own is mounted for the full disk (tmpfs of
64 KiB), which needs root; without it that test is skipped.

Usage: test_full_disk.py PROGRAM
"""

import os
import resource
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from edge_run import (Skip, expect, main, random_rows,  # noqa: E402
                      read, run, stop, typed, write)

RECORD = 30  # two fields of 14 characters and CR LF
BUFFER = 1024


class SmallDisk:
    """A tmpfs of 64 KiB mounted on `path` while the block runs."""

    def __init__(self, path):
        self.path = path

    def __enter__(self):
        if os.geteuid() != 0:
            raise Skip("not running as root: cannot mount a small file system")
        os.mkdir(self.path)
        mounted = subprocess.run(
            ["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", self.path],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if mounted.returncode != 0:
            raise Skip("mount of a tmpfs failed: "
                       + mounted.stdout.decode(errors="replace").strip())
        return self

    def __exit__(self, *exception):
        subprocess.run(["umount", self.path])

    def capacity(self):
        """The bytes one file can take, written in pieces of the buffer."""
        path = os.path.join(self.path, "filler")
        size = 0
        with open(path, "wb", buffering=0) as f:
            try:
                while True:
                    size += f.write(b"f" * BUFFER)
            except OSError:
                pass
        os.remove(path)
        return size


def residual_records(program, work, rows):
    """The residual file of a run with room enough."""
    dialog = typed("data", rows, residual="all.res")
    _, stderr, status = run(program, work, dialog)
    expect("the run with room enough", (b"", 0), (stderr, status))
    records = read(os.path.join(work, "all.res"))
    os.remove(os.path.join(work, "all.res"))
    return records


EARLIER = b"the earlier residual file\r\n"


NEW_NAME = "a new name"
EARLIER_FILE = "an earlier file"
TWO_NAMES = "an earlier file of two names"


def failing_run(program, work, folder, rows, kind, expected_stop, whole=b"",
                **popen):
    """A run that fails while it writes a residual file z.res in `folder`
    (relative to work) of the kind given: it must stop with expected_stop
    and leave no file, the earlier file, or (written in place) `whole`."""
    path = os.path.join(work, folder)
    name = os.path.join(folder, "z.res")
    if kind != NEW_NAME:
        write(os.path.join(work, name), EARLIER)
    if kind == TWO_NAMES:
        os.link(os.path.join(work, name), os.path.join(path, "z.link"))
    _, stderr, status = run(program, work, typed("data", rows, residual=name),
                            **popen)
    expect(f"{kind}: stop and status", (expected_stop, 1), (stderr, status))
    left = sorted(os.listdir(path))
    expected = {NEW_NAME: ([], None), EARLIER_FILE: (["z.res"], EARLIER),
                TWO_NAMES: (["z.link", "z.res"], whole)}[kind]
    expect(f"{kind}: files", expected[0], left)
    if expected[1] is not None:
        expect(f"{kind}: residual file", expected[1],
               read(os.path.join(work, name)))
    for left_name in left:
        os.remove(os.path.join(path, left_name))


def test_full_disk_leaves_the_earlier_file(program, work):
    write(os.path.join(work, "data"), random_rows(9000, 2, seed=5))
    with SmallDisk(os.path.join(work, "small")) as disk:
        capacity = disk.capacity()
        if capacity % BUFFER != 0 or capacity > 9000 * RECORD - BUFFER:
            raise Skip(f"a small file system that holds {capacity} bytes")
        # An earlier file that is replaced takes room of its own beside the
        # new one; written in place, it is cut first.
        write(os.path.join(work, "small", "z.res"), EARLIER)
        beside = disk.capacity()
        os.remove(os.path.join(work, "small", "z.res"))
        room = {NEW_NAME: capacity, EARLIER_FILE: beside, TWO_NAMES: capacity}
        for kind, fits in room.items():
            # Many blocks more than fit: a WRITE fails. One record more than
            # fits: every full block is written, and the last one fails at
            # the CLOSE.
            for rows, statement in ((9000, "WRITE"), (fits // RECORD + 1, "CLOSE")):
                records = residual_records(program, work, rows)
                failing_run(program, work, "small", rows, kind,
                            stop(6422, statement, "small/z.res"),
                            records[:fits // RECORD * RECORD])


def test_file_size_limit_leaves_the_earlier_file(program, work):
    write(os.path.join(work, "data"), random_rows(9000, 2, seed=6))
    records = residual_records(program, work, 9000)
    limit = 8 * BUFFER
    os.mkdir(os.path.join(work, "out"))

    def limited():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    for kind in (NEW_NAME, EARLIER_FILE, TWO_NAMES):
        failing_run(program, work, "out", 9000, kind,
                    stop(6422, "WRITE", "out/z.res"),
                    records[:limit // RECORD * RECORD], preexec_fn=limited)


TESTS = [test_full_disk_leaves_the_earlier_file,
         test_file_size_limit_leaves_the_earlier_file]

if __name__ == "__main__":
    sys.exit(main(TESTS, sys.argv[1:], __doc__))
