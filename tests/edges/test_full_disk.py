#!/usr/bin/env python3
"""The residual file on a full disk: the run stops with F6422 at the WRITE
(or at the CLOSE, when only the last buffer fails), and the file holds only
the whole records written before, never the start of one. The same for a
file that reaches the limit of a file's size (not an end by signal).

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


def test_full_disk_leaves_whole_records(program, work):
    write(os.path.join(work, "data"), random_rows(9000, 2, seed=5))
    with SmallDisk(os.path.join(work, "small")) as disk:
        capacity = disk.capacity()
        if capacity % BUFFER != 0 or capacity > 9000 * RECORD - BUFFER:
            raise Skip(f"a small file system that holds {capacity} bytes")
        cases = [
            # Many buffers more than fit: a WRITE fails.
            ("at a write", 9000, "WRITE"),
            # One record more than fits: every full buffer is written, and
            # the last one fails at the CLOSE.
            ("at the close", capacity // RECORD + 1, "CLOSE"),
        ]
        for what, rows, statement in cases:
            records = residual_records(program, work, rows)
            name = "small/z.res"
            _, stderr, status = run(program, work,
                                    typed("data", rows, residual=name))
            expect(f"{what}: stop and status",
                   (stop(6422, statement, name), 1), (stderr, status))
            written = read(os.path.join(work, name))
            whole = capacity // RECORD * RECORD
            expect(f"{what}: residual file", records[:whole], written)
            os.remove(os.path.join(work, name))


def test_file_size_limit_leaves_whole_records(program, work):
    write(os.path.join(work, "data"), random_rows(9000, 2, seed=6))
    records = residual_records(program, work, 9000)
    limit = 8 * BUFFER

    def limited():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    _, stderr, status = run(program, work, typed("data", 9000, residual="z.res"),
                            preexec_fn=limited)
    expect("stop and status", (stop(6422, "WRITE", "z.res"), 1),
           (stderr, status))
    expect("residual file", records[:limit // RECORD * RECORD],
           read(os.path.join(work, "z.res")))


TESTS = [test_full_disk_leaves_whole_records,
         test_file_size_limit_leaves_whole_records]

if __name__ == "__main__":
    sys.exit(main(TESTS, sys.argv[1:], __doc__))
