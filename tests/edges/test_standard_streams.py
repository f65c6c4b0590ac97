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

from edge_run import (FOR_WINDOWS, expect, example, main,  # noqa: E402
                      needs_posix, plain_run, read, run, stop, typed, write)

# Under wine the descriptors closed at the start are taken by wine's own
# files before the program runs, so the program never sees them closed (a
# program without standard handles is tested by the Windows platform's
# unit tests instead).
WINE_TAKES_CLOSED = ("descriptors 0 and 1 closed at the start, which wine "
                     "takes for files of its own")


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


@needs_posix(WINE_TAKES_CLOSED)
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


@needs_posix(WINE_TAKES_CLOSED)
def test_all_three_closed(program, work):
    data = example("fuel.dat")
    write(os.path.join(work, "fuel.dat"), data)
    _, _, status = run(program, work, args=["fuel.dat"],
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, preexec_fn=closing(0, 1, 2))
    expect("status", 1, status)
    expect("data file", data, read(os.path.join(work, "fuel.dat")))
    expect("files", ["fuel.dat"], os.listdir(work))


@needs_posix("the names /dev/stdout and /proc/self/fd/N")
def test_residual_file_named_as_the_output_stream(program, work):
    """Standard output a regular file, and the residual file named as it
    (/dev/stdout, /proc/self/fd/1, /dev/stderr, its own name, opened for
    appending or not): the records go into the transcript where it stands
    when they are written, and the transcript is kept whole around them."""
    data = example("fuel.dat")
    lines = typed("data", 30, residual="r")
    plain, _, status, records = plain_run(program, work, data, lines, "r")
    expect("a plain run", (0, True), (status, records is not None))
    prompt = b"(y-fit , y-res)"
    at = plain.index(prompt) + len(prompt)
    folder = os.path.join(work, "run")
    os.makedirs(folder)
    write(os.path.join(folder, "data"), data)
    transcript = os.path.join(folder, "transcript")
    for name, stream, flags in (
            ("/dev/stdout", 1, os.O_TRUNC), ("/proc/self/fd/1", 1, os.O_TRUNC),
            ("transcript", 1, os.O_TRUNC), ("/dev/stdout", 1, os.O_APPEND),
            ("/dev/stderr", 2, os.O_TRUNC)):
        what = f"{name} as descriptor {stream} (flags {flags:#o})"
        fd = os.open(transcript, os.O_WRONLY | os.O_CREAT | flags, 0o644)
        streams = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        streams["stdout" if stream == 1 else "stderr"] = fd
        try:
            result = run(program, folder, typed("data", 30, residual=name),
                         **streams)
        finally:
            os.close(fd)
        expect(f"{what}: status", 0, result.status)
        made = read(transcript)
        if stream == 1:
            expect(f"{what}: transcript", plain[:at] + records + plain[at:],
                   made)
        else:
            expect(f"{what}: standard error", records, made)
        expect(f"{what}: files in the folder", ["data", "transcript"],
               sorted(os.listdir(folder)))
        os.unlink(transcript)


def test_residual_file_named_as_the_input_stream(program, work):
    """Standard input a regular file of answers, and the residual file named
    as it (its own name; on POSIX systems also /dev/stdin and
    /proc/self/fd/0): refused like the data file, the question asked again,
    the answers kept byte for byte; the next answer names the file that is
    written."""
    data = example("fuel.dat")
    _, _, status, records = plain_run(program, work, data,
                                      typed("data", 30, residual="r"), "r")
    expect("a plain run", (0, True), (status, records is not None))
    folder = os.path.join(work, "run")
    os.makedirs(folder)
    write(os.path.join(folder, "data"), data)
    answers_path = os.path.join(folder, "answers")
    names = ["answers"]
    if not FOR_WINDOWS:
        names += ["/dev/stdin", "/proc/self/fd/0"]
    for name in names:
        answers = typed("data", 30, residual=name, then="r\n2")
        write(answers_path, answers)
        with open(answers_path, "rb") as stdin:
            stdout, _, status = run(program, folder, stdin=stdin)
        expect(f"{name}: status", 0, status)
        expect(f"{name}: refused once", 1, stdout.count(
            b"input file is not allowed to be output file!"))
        expect(f"{name}: answers", answers, read(answers_path))
        expect(f"{name}: residual file", records,
               read(os.path.join(folder, "r")))
        expect(f"{name}: files in the folder", ["answers", "data", "r"],
               sorted(os.listdir(folder)))
        os.unlink(os.path.join(folder, "r"))


TESTS = [test_closed_error_stream_leaves_the_data_file,
         test_closed_error_stream_in_a_whole_run, test_closed_input_or_output,
         test_all_three_closed,
         test_residual_file_named_as_the_output_stream,
         test_residual_file_named_as_the_input_stream]

if __name__ == "__main__":
    sys.exit(main(TESTS, sys.argv[1:], __doc__))
