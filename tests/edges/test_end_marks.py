#!/usr/bin/env python3
"""End marks (NUL or 26 bytes) at the end of a data file are not data, up to
a run of one input piece (64 KiB); a longer run is data, which no number
holds (F6103), so that an endless source of NUL bytes stops the run instead
of being read for ever.

Usage: test_end_marks.py PROGRAM
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from edge_run import (FifoWriter, example, expect, main, run, stop,  # noqa: E402
                      typed, write)

PIECE = 65536


def test_runs_of_end_marks_in_a_file(program, work):
    five = b"".join(example("fuel.dat").splitlines(keepends=True)[:5])
    cases = [
        # The stop: the end of the file (6501), or a value that is no real
        # (6103).
        ("a piece of NUL bytes", five + b"\0" * PIECE, 6501),
        ("a piece of marks after a CR", five[:-1] + b"\r" + b"\x1a" * PIECE,
         6501),
        ("one NUL more than a piece", five + b"\0" * (PIECE + 1), 6103),
        ("a megabyte of NUL bytes", five + b"\0" * (1 << 20), 6103),
    ]
    for what, data, code in cases:
        write(os.path.join(work, "data"), data)
        _, stderr, status = run(program, work, typed("data", 6))
        expect(f"{what}: stop and status", (stop(code, "READ", "data"), 1),
               (stderr, status))


def test_endless_pipe_of_nul_bytes(program, work):
    # An endless writer: it ends only when the program has left the pipe.
    path = os.path.join(work, "zeros")
    os.mkfifo(path)
    five = b"".join(example("fuel.dat").splitlines(keepends=True)[:5])

    def endless():
        yield five
        while True:
            yield b"\0" * 4096

    writer = FifoWriter(path, endless()).start()
    _, stderr, status = run(program, work, typed("zeros", 6))
    writer.finish()
    expect("stop and status", (stop(6103, "READ", "zeros"), 1),
           (stderr, status))
    expect("the writer was left", True, writer.reader_left)


TESTS = [test_runs_of_end_marks_in_a_file, test_endless_pipe_of_nul_bytes]

if __name__ == "__main__":
    sys.exit(main(TESTS, sys.argv[1:], __doc__))
