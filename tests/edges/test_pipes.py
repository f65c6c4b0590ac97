#!/usr/bin/env python3
"""Pipes as the data file, the residual file and standard output: a pipe
ends when its writer leaves, every record reaches a reader that reads, and
a reader that leaves stops the run with F6421 and status 1, never a hang,
never status 0. Data fed through a pipe in random pieces gives exactly what
the plain file gives.

Usage: test_pipes.py PROGRAM
"""

import os
import random
import re
import shutil
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from edge_run import (FifoReader, FifoWriter, Failure, Skip,  # noqa: E402
                      example, expect, finish, main, plain_run, random_rows,
                      read, run, start, stop, typed, write)


def fifo_folder(work, name="data"):
    """A folder of its own holding a FIFO `name`; (folder, FIFO path)."""
    folder = os.path.join(work, "fifo")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    os.mkfifo(path)
    return folder, path


def test_fifo_writer_leaves_early(program, work):
    folder, path = fifo_folder(work)
    lines = example("fuel.dat").splitlines(keepends=True)
    writer = FifoWriter(path, [b"".join(lines[:3])]).start()
    _, stderr, status = run(program, folder, typed("data", 30))
    writer.finish()
    expect("stop and status", (stop(6501, "READ", "data"), 1),
           (stderr, status))


def test_fifo_writer_sends_every_row(program, work):
    data = example("harvest.dat")
    dialog = typed("data", 36, k=3)
    plain = plain_run(program, work, data, dialog)
    folder, path = fifo_folder(work)
    writer = FifoWriter(path, [data]).start()
    result = run(program, folder, dialog)
    writer.finish()
    expect("output, stop and status", plain[:3], result)


def test_process_substitution(program, work):
    bash = shutil.which("bash")
    if bash is None:
        raise Skip("no bash for process substitution")
    fuel = example("fuel.dat")
    write(os.path.join(work, "headed.dat"), b"weight fuel power\n" + fuel)
    write(os.path.join(work, "wide.dat"),
          b"".join(b"%d %s" % (n, line)
                   for n, line in enumerate(fuel.splitlines(keepends=True))))
    write(os.path.join(work, "fuel.dat"), fuel)
    plain = run(program, work, typed("fuel.dat", 30))
    expect("plain run", 0, plain[2])
    # The data file's name is left blank: the argument stands in for it.
    dialog = typed("", 30)
    for what, source in [("a heading stripped", "sed 1d headed.dat"),
                         ("columns picked", "awk '{print $2, $3, $4}' wide.dat")]:
        result = run(bash, work, dialog,
                     args=["-c", f'exec "$0" <({source})', program])
        expect(f"{what}: output, stop and status", plain, result)

    _, stderr, status = run(bash, work, dialog,
                            args=["-c", 'exec "$0" <(head -3 fuel.dat)', program])
    message = re.fullmatch(rb"\r\nrun-time error F6501: READ\((/[^)]*)\)\r\n"
                           rb"- end of file encountered\r\n", stderr)
    if message is None or status != 1:
        raise Failure(f"three rows of 30: status {status}, stderr {stderr!r}")


def test_standard_input_as_the_data_file(program, work):
    # The console has taken the typed lines; the data file finds the end.
    _, stderr, status = run(program, work, typed("/dev/stdin", 30))
    expect("stop and status", (stop(6501, "READ", "/dev/stdin"), 1),
           (stderr, status))


def test_fifo_residual_file_reader_reads_everything(program, work):
    # The program waits at the open for a reader that comes late.
    for what, data, rows, delay in [
            ("30 rows", example("fuel.dat"), 30, 0),
            ("30 rows, a reader that comes late", example("fuel.dat"), 30, 0.5),
            ("9000 rows", random_rows(9000, 2, seed=7), 9000, 0)]:
        dialog = typed("data", rows, residual="out")
        plain = plain_run(program, work, data, dialog, residual="out")
        expect(f"{what}: plain run", 0, plain[2])
        folder, path = fifo_folder(work, "out")
        write(os.path.join(folder, "data"), data)
        reader = FifoReader(path, delay=delay).start()
        result = run(program, folder, dialog)
        received = reader.finish()
        expect(f"{what}: output, stop and status", plain[:3], result)
        expect(f"{what}: records received", plain[3], received)
        shutil.rmtree(os.path.join(work, "plain"))
        shutil.rmtree(folder)


def test_fifo_residual_file_reader_leaves(program, work):
    folder, path = fifo_folder(work, "r")
    write(os.path.join(folder, "data"), random_rows(9000, 2, seed=8))
    reader = FifoReader(path, limit=100).start()
    _, stderr, status = run(program, folder, typed("data", 9000, residual="r"))
    expect("bytes read", 100, len(reader.finish()))
    expect("stop and status", (stop(6421, "WRITE", "r"), 1),
           (stderr, status))


def test_standard_output_reader_leaves(program, work):
    # Far more output than a pipe holds: the program is still writing when
    # the reader leaves.
    lines = b"x\n" * 3000 + b"3\n"
    with start(program, work) as process:
        process.stdout.read(10)
        process.stdout.close()
        _, stderr, status = finish(process, lines)
    expect("stop and status", (stop(6421, "WRITE", "CON"), 1), (stderr, status))


def random_pieces(data, draw):
    """data cut at random: mostly short pieces (single bytes too, and line
    ends split between two), now and then one longer than an input piece."""
    pieces = []
    at = 0
    while at < len(data):
        if draw.random() < 0.05:
            size = draw.randint(60000, 140000)
        else:
            size = draw.choice([1, 2, 3, draw.randint(1, 64),
                                draw.randint(1, 4096)])
        pieces.append(data[at:at + size])
        at += size
    return pieces


def crlf_with_end_mark(data):
    return data.replace(b"\n", b"\r\n") + b"\x1a"


def test_pipe_fed_in_random_pieces(program, work):
    cases = [
        ("fuel, k 2", example("fuel.dat"), 30, 2),
        ("harvest, k 3, fewer rows than given", example("harvest.dat"), 20, 3),
        ("concrete, k 4, CR LF and an end mark",
         crlf_with_end_mark(example("concrete.dat")), 40, 4),
        ("9000 rows, k 4", random_rows(9000, 4, seed=3), 9000, 4),
        ("9000 rows with CR LF, k 2", crlf_with_end_mark(random_rows(9000, 2, 4)),
         9000, 2),
        ("more rows stated than given", example("fuel.dat"), 31, 2),
        ("an invalid value", example("fuel.dat").replace(b"87", b"8x7"), 30, 2),
    ]
    for seed in (11, 12, 13):
        draw = random.Random(seed)
        for what, data, rows, k in cases:
            label = f"seed {seed}, {what}"
            dialog = typed("data", rows, k=k, residual="data.res")
            plain = plain_run(program, work, data, dialog, residual="data.res")
            folder, path = fifo_folder(work)
            pieces = random_pieces(data, draw)
            pauses = random.Random(seed)

            def pause():
                if pauses.random() < 0.02:
                    time.sleep(0.001)

            writer = FifoWriter(path, pieces, pause).start()
            result = run(program, folder, dialog)
            writer.finish()
            expect(f"{label}: output, stop and status", plain[:3], result)
            residual = os.path.join(folder, "data.res")
            made = read(residual) if os.path.exists(residual) else None
            expect(f"{label}: residual file", plain[3], made)
            shutil.rmtree(os.path.join(work, "plain"))
            shutil.rmtree(folder)


TESTS = [test_fifo_writer_leaves_early, test_fifo_writer_sends_every_row,
         test_process_substitution, test_standard_input_as_the_data_file,
         test_fifo_residual_file_reader_reads_everything,
         test_fifo_residual_file_reader_leaves,
         test_standard_output_reader_leaves, test_pipe_fed_in_random_pieces]

if __name__ == "__main__":
    sys.exit(main(TESTS, sys.argv[1:], __doc__))
