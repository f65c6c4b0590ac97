#!/usr/bin/env python3
"""The program started with standard input, output or error closed: no file
it opens may take the place of a console stream. A closed standard input
still stops the first read (F6500), a closed standard output the first
write (F6421), and a closed standard error only silences the message; the
data file is never written, byte for byte.

Usage: test_standard_streams.py PROGRAM
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from edge_run import (expect, example, main, read, run, stop,  # noqa: E402
                      typed, write)


def closing(*fds):
    """The preexec_fn that closes these descriptors of the program."""
    def close():
        for fd in fds:
            os.close(fd)
    return close


def with_invalid_value(size, at):
    """A data file of `size` bytes of rows whose value at byte `at` (in the
    third input piece, so the file's offset has moved far past it) is x."""
    rows = b"".join(b"%d %d %d 0.000000 0.000000\n" % (i, i % 13, i * i % 7)
                    for i in range(1, 9000))
    data = bytearray(rows[:size])
    while data[at] in b" \n":
        at += 1
    data[at:at + 1] = b"x"
    return bytes(data)


def test_closed_error_stream_leaves_the_data_file(program, work):
    # Each run stops while the data file is open.
    cases = [
        ("fewer rows than stated", example("fuel.dat"), 40, 6501),
        ("an invalid value in the third input piece",
         with_invalid_value(200000, 140000), 9000, 6103),
    ]
    for what, data, rows, code in cases:
        path = os.path.join(work, "f2.dat")
        write(path, data)
        dialog = typed("f2.dat", rows)
        stdout, stderr, status = run(program, work, dialog)
        expect(f"{what}: the stop with standard error open",
               stop(code, "READ", "f2.dat"), stderr)
        expect(f"{what}: data file after the run", data, read(path))

        closed_stdout, _, closed_status = run(
            program, work, dialog, stderr=subprocess.DEVNULL,
            preexec_fn=closing(2))
        expect(f"{what}: status with standard error closed", status,
               closed_status)
        expect(f"{what}: standard output with standard error closed",
               stdout, closed_stdout)
        expect(f"{what}: data file with standard error closed", data,
               read(path))
        expect(f"{what}: files", ["f2.dat"], os.listdir(work))


def test_closed_error_stream_in_a_whole_run(program, work):
    write(os.path.join(work, "fuel.dat"), example("fuel.dat"))
    dialog = typed("fuel.dat", 30, residual="fuel.res")
    stdout, stderr, status = run(program, work, dialog)
    expect("status", (b"", 0), (stderr, status))
    residuals = read(os.path.join(work, "fuel.res"))
    os.remove(os.path.join(work, "fuel.res"))

    closed = run(program, work, dialog, stderr=subprocess.DEVNULL,
                 preexec_fn=closing(2))
    expect("standard output and status with standard error closed",
           (stdout, 0), (closed[0], closed[2]))
    expect("residual file", residuals, read(os.path.join(work, "fuel.res")))
    expect("data file", example("fuel.dat"), read(os.path.join(work, "fuel.dat")))


def test_closed_input_or_output(program, work):
    data = example("fuel.dat")
    write(os.path.join(work, "fuel.dat"), data)
    dialog = typed("", 30)
    cases = [
        ("standard input", dict(stdin=subprocess.DEVNULL), (0,),
         stop(6500, "READ", "CON")),
        ("standard output", dict(input=dialog, stdout=subprocess.DEVNULL), (1,),
         stop(6421, "WRITE", "CON")),
        ("standard input and output", dict(stdin=subprocess.DEVNULL,
                                           stdout=subprocess.DEVNULL), (0, 1),
         # The first read comes after the first write.
         stop(6421, "WRITE", "CON")),
    ]
    for what, streams, fds, message in cases:
        _, stderr, status = run(program, work, args=["fuel.dat"],
                                preexec_fn=closing(*fds), **streams)
        expect(f"{what} closed: standard error and status", (message, 1),
               (stderr, status))
        expect(f"{what} closed: data file", data,
               read(os.path.join(work, "fuel.dat")))
        expect(f"{what} closed: files", ["fuel.dat"], os.listdir(work))


def test_all_three_closed(program, work):
    data = example("fuel.dat")
    write(os.path.join(work, "fuel.dat"), data)
    _, _, status = run(program, work, args=["fuel.dat"],
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, preexec_fn=closing(0, 1, 2))
    expect("status", 1, status)
    expect("data file", data, read(os.path.join(work, "fuel.dat")))
    expect("files", ["fuel.dat"], os.listdir(work))


TESTS = [test_closed_error_stream_leaves_the_data_file,
         test_closed_error_stream_in_a_whole_run, test_closed_input_or_output,
         test_all_three_closed]

if __name__ == "__main__":
    sys.exit(main(TESTS, sys.argv[1:], __doc__))
