#!/usr/bin/env python3
"""The residual file replaced whole at the close: two runs writing the same
name never mix it (the one that closes last wins), a signal at any moment
leaves the earlier file or the complete new one and no temporary file, and
where a new file cannot take the place (hard links, a folder where nothing
can be made, FIFOs, devices) the file is written in place under a lock.
A symbolic link keeps pointing at its target, which is replaced; the data
file is refused under a hard link's and a symbolic link's name alike.

Usage: test_residual_replace.py PROGRAM
"""

import os
import pwd
import random
import resource
import shutil
import signal
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from edge_run import (FOR_WINDOWS, TIMEOUT_SECONDS, FifoReader,  # noqa: E402
                      Failure, Skip, example, expect, main, needs_posix,
                      random_rows, read, run, stop, typed, write)

REFUSED = b"input file is not allowed to be output file!"
EARLIER = b"the earlier residual file\r\n" * 40


def folder_with(work, files):
    """A folder of its own holding the given files (name: bytes)."""
    folder = os.path.join(work, "run")
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        write(os.path.join(folder, name), data)
    return folder


def residuals_of(program, work, data, rows):
    """The residual file of a plain run on `data`."""
    folder = os.path.join(work, f"alone-{rows}")
    os.makedirs(folder)
    write(os.path.join(folder, "data"), data)
    _, stderr, status = run(program, folder, typed("data", rows, residual="r"))
    expect(f"a plain run of {rows} rows", (b"", 0), (stderr, status))
    return read(os.path.join(folder, "r"))


def names_in(folder):
    return sorted(os.listdir(folder))


def start(program, folder, lines, **popen):
    process = subprocess.Popen([program], cwd=folder, stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, **popen)
    process.stdin.write(lines)
    process.stdin.close()
    return process


def finish(process):
    try:
        process.wait(TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        raise Failure(f"a run did not end within {TIMEOUT_SECONDS} s") from None
    return process.stderr.read(), process.returncode


def test_two_runs_at_once_never_mix(program, work):
    big = random_rows(9000, 2, seed=21)
    small = example("fuel.dat")
    outputs = {residuals_of(program, work, big, 9000): "9000 rows",
               residuals_of(program, work, small, 30): "30 rows"}
    folder = folder_with(work, {"big": big, "small": small})
    residual = os.path.join(folder, "c.res")
    for round_ in range(50):
        # A new name, an earlier file, and an earlier file of two names,
        # which is written in place under the lock.
        kind = round_ % 3
        if os.path.exists(residual):
            os.remove(residual)
        if os.path.exists(os.path.join(folder, "c.link")):
            os.remove(os.path.join(folder, "c.link"))
        if kind >= 1:
            write(residual, EARLIER)
        if kind == 2:
            os.link(residual, os.path.join(folder, "c.link"))
        long_run = start(program, folder, typed("big", 9000, residual="c.res"))
        short_run = start(program, folder, typed("small", 30, residual="c.res"))
        for process in (long_run, short_run):
            expect(f"round {round_}: stop and status", (b"", 0),
                   finish(process))
        made = read(residual)
        if made not in outputs:
            raise Failure(f"round {round_}: the residual file is no run's "
                          f"output ({len(made)} bytes, "
                          f"{made.count(0)} NUL bytes)")
        expected_names = ["big", "c.res", "small"] + (["c.link"] if kind == 2 else [])
        expect(f"round {round_}: files in the folder", sorted(expected_names),
               names_in(folder))


@needs_posix("signals")
def test_signal_leaves_earlier_or_new_file(program, work):
    data = random_rows(9000, 2, seed=22)
    new = residuals_of(program, work, data, 9000)
    folder = folder_with(work, {"data": data})
    residual = os.path.join(folder, "r.res")
    lines = typed("data", 9000, residual="r.res")

    def no_core():
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))

    # Signals are sent at moments spread over a run's time, measured from
    # its start; the end of a run is seen late, so its first half is taken.
    durations = []
    for _ in range(5):
        write(residual, EARLIER)
        process = start(program, folder, lines)
        began = time.monotonic()
        expect("an undisturbed run", (b"", 0), finish(process))
        durations.append(time.monotonic() - began)
    longest_delay = statistics.median(durations) / 2
    draw = random.Random(17)
    signals = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT]
    outcomes = {"earlier": 0, "new": 0, "ended first": 0}
    runs = 320
    for number in range(runs):
        sent = signals[number % len(signals)]
        write(residual, EARLIER)
        process = start(program, folder, lines, preexec_fn=no_core)
        time.sleep(draw.uniform(0, longest_delay))
        process.send_signal(sent)
        _, status = finish(process)
        what = f"run {number}, {sent.name}"
        made = read(residual)
        if status == 0:
            expect(f"{what}: ended before the signal", new, made)
            outcomes["ended first"] += 1
        else:
            expect(f"{what}: status", -sent, status)
            if made == EARLIER:
                outcomes["earlier"] += 1
            elif made == new:
                outcomes["new"] += 1
            else:
                raise Failure(f"{what}: the residual file is neither the "
                              f"earlier nor the new one ({len(made)} bytes)")
        expect(f"{what}: files in the folder", ["data", "r.res"],
               names_in(folder))
    print(f"     {runs} runs: {outcomes}")
    if outcomes["earlier"] + outcomes["new"] < runs // 4:
        raise Failure(f"too few runs ended by the signal: {outcomes}")


def expect_data_link_refused(program, folder, data):
    """The data file, named by its link data.link as the residual file, is
    refused and left as it was."""
    stdout, stderr, status = run(program, folder,
                                 b"1\ndata\n30\n2\ndata.link\n\n2\n")
    expect("data file refused: status", (b"", 0), (stderr, status))
    expect("data file refused: message", True, REFUSED in stdout)
    expect("data file refused: data", data, read(os.path.join(folder, "data")))


def test_hard_links_written_in_place(program, work):
    data = example("fuel.dat")
    new = residuals_of(program, work, data, 30)
    folder = folder_with(work, {"data": data, "first.res": EARLIER})
    os.link(os.path.join(folder, "first.res"), os.path.join(folder, "second.res"))
    os.link(os.path.join(folder, "data"), os.path.join(folder, "data.link"))
    inode = os.stat(os.path.join(folder, "first.res")).st_ino
    _, stderr, status = run(program, folder, typed("data", 30, residual="second.res"))
    expect("stop and status", (b"", 0), (stderr, status))
    expect("the same file", inode, os.stat(os.path.join(folder, "second.res")).st_ino)
    expect("the other name", new, read(os.path.join(folder, "first.res")))
    # The data file under the other name of its own.
    expect_data_link_refused(program, folder, data)


@needs_posix("signals")
def test_signal_at_any_write_in_place_leaves_whole_records(program, work):
    """Written in place (the file has a second name), a file that a signal
    meets at any write of the run holds whole records only, as many as
    had reached it, and the run ends by that signal. strace delivers the
    signal as the chosen write returns, which for a write of the file is
    after a piece that ends in the middle of a record."""
    tracer = shutil.which("strace")
    if tracer is None:
        raise Skip("needs strace, to send a signal at a chosen write")
    if program.endswith("-emulated"):
        raise Skip("strace would see the emulator's writes, not the program's")
    data = random_rows(9000, 2, seed=24)
    new = residuals_of(program, work, data, 9000)
    record = new.index(b"\r\n") + 2
    folder = folder_with(work, {"data": data})
    first = os.path.join(folder, "first.res")
    second = os.path.join(folder, "second.res")
    lines = typed("data", 9000, residual="second.res")
    signals = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT]
    # The leak checker of a sanitized build refuses to run under a tracer.
    traced_env = dict(os.environ)
    traced_env["ASAN_OPTIONS"] = ":".join(
        filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    cut_inside = 0
    for when in range(1, 200):
        sent = signals[when % len(signals)]
        for name in (first, second):
            if os.path.exists(name):
                os.unlink(name)
        write(first, EARLIER)
        os.link(first, second)
        command = [tracer, "-f", "-qq", "-o", os.devnull, "-e", "trace=write",
                   "-e", f"inject=write:signal={sent.name[3:]}:when={when}",
                   program]
        process = subprocess.Popen(command, cwd=folder, stdin=subprocess.PIPE,
                                   stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, env=traced_env,
                                   preexec_fn=lambda: resource.setrlimit(
                                       resource.RLIMIT_CORE, (0, 0)))
        process.stdin.write(lines)
        process.stdin.close()
        _, status = finish(process)
        made = read(second)
        if status == 0:
            expect("the run that no signal met", new, made)
            break
        what = f"{sent.name} at write {when}"
        expect(f"{what}: status", -sent, status)
        if made == EARLIER:
            continue  # before the first record
        if len(made) % record != 0 or made != new[:len(made)]:
            raise Failure(f"{what}: {len(made)} bytes, not whole records of "
                          f"the run ({len(made) / record:.1f} records)")
        if 0 < len(made) < len(new):
            cut_inside += 1
    else:
        raise Failure("every run was ended by the signal")
    if cut_inside == 0:
        raise Failure("no signal came while the records were written")


def test_symbolic_link_keeps_pointing_at_its_target(program, work):
    """A target beside the link, and one in a folder whose full name is
    longer than the 260 characters of a short Windows name."""
    data = example("fuel.dat")
    new = residuals_of(program, work, data, 30)
    folder = folder_with(work, {"data": data})
    os.symlink("data", os.path.join(folder, "data.link"))
    deep = os.path.join("deep", *["f" * 60] * 5)
    os.makedirs(os.path.join(folder, deep))
    for target in ("target.res", os.path.join(deep, "target.res")):
        write(os.path.join(folder, target), EARLIER)
        link = os.path.join(folder, "link.res")
        if os.path.lexists(link):
            os.unlink(link)
        os.symlink(target, link)
        _, stderr, status = run(program, folder,
                                typed("data", 30, residual="link.res"))
        full = os.path.join(folder, target)
        what = f"a target of {len(full)} characters"
        expect(f"{what}: stop and status", (b"", 0), (stderr, status))
        expect(f"{what}: still a link", True, os.path.islink(link))
        expect(f"{what}: the target", new, read(full))
        beside = ["data", "data.link", "deep", "link.res", "target.res"]
        expect(f"{what}: files beside the target",
               beside if target == "target.res" else ["target.res"],
               names_in(os.path.dirname(full)))
    expect_data_link_refused(program, folder, data)


@needs_posix("the names /proc/self/fd/N")
def test_link_to_a_file_without_a_name(program, work):
    """/proc/self/fd/N of a file whose name is gone reads as the name and
    " (deleted)": no path of it, so the file is written in place and no
    file of that name is made."""
    data = example("fuel.dat")
    new = residuals_of(program, work, data, 30)
    folder = folder_with(work, {"data": data, "gone": EARLIER})
    fd = os.open(os.path.join(folder, "gone"), os.O_RDWR)
    try:
        os.unlink(os.path.join(folder, "gone"))
        result = run(program, folder,
                     typed("data", 30, residual=f"/proc/self/fd/{fd}"),
                     pass_fds=(fd,))
        expect("stop and status", (b"", 0), result[1:])
        expect("the file", new, os.pread(fd, 2 * len(new), 0))
    finally:
        os.close(fd)
    expect("files in the folder", ["data"], names_in(folder))


@needs_posix("a path as long as PATH_MAX")
def test_target_whose_hidden_name_is_too_long(program, work):
    """A link to a target in a folder so deep that a hidden name beside the
    target would be longer than the system takes: the file is written in
    place (or, missing, created), never refused at the close."""
    data = example("fuel.dat")
    new = residuals_of(program, work, data, 30)
    folder = folder_with(work, {"data": data})
    longest = os.pathconf(folder, "PC_PATH_MAX")
    deep = os.path.join(folder, "deep")
    wanted = longest - len("/target") - 2
    while len(deep) < wanted:
        deep = os.path.join(deep, "d" * min(200, wanted - len(deep) - 1))
    os.makedirs(deep)
    target = os.path.join(deep, "target")
    link = os.path.join(folder, "link.res")
    os.symlink(target, link)
    for earlier in (EARLIER, None):
        what = "an earlier file" if earlier else "no file yet"
        if earlier is not None:
            write(target, earlier)
        elif os.path.exists(target):
            os.unlink(target)
        result = run(program, folder, typed("data", 30, residual="link.res"))
        expect(f"{what}: stop and status", (b"", 0), result[1:])
        expect(f"{what}: still a link", True, os.path.islink(link))
        expect(f"{what}: the target", new, read(target))
        expect(f"{what}: files beside the target", ["target"], names_in(deep))


def test_read_only_folder_with_writable_file(program, work):
    """As root, the program runs as nobody: root may make files anywhere."""
    data = example("fuel.dat")
    new = residuals_of(program, work, data, 30)
    folder = folder_with(work, {"data": data})
    locked = os.path.join(folder, "locked")
    os.mkdir(locked)
    write(os.path.join(locked, "out.res"), EARLIER)
    os.chmod(os.path.join(locked, "out.res"), 0o666)
    os.chmod(locked, 0o555)
    setup = None
    if os.geteuid() == 0:
        if FOR_WINDOWS:
            raise Skip("left out of the Windows run: needs to run as another "
                       "user, and wine runs only for the owner of its prefix")
        user = pwd.getpwnam("nobody")
        os.chmod(work, 0o755)
        os.chmod(folder, 0o755)

        def setup():
            os.setgroups([])
            os.setgid(user.pw_gid)
            os.setuid(user.pw_uid)
    inode = os.stat(os.path.join(locked, "out.res")).st_ino
    try:
        result = run(program, folder, typed("data", 30, residual="locked/out.res"),
                     preexec_fn=setup)
        expect("written in place: stop and status", (b"", 0), result[1:])
        expect("written in place: the same file", inode,
               os.stat(os.path.join(locked, "out.res")).st_ino)
        expect("written in place: records", new,
               read(os.path.join(locked, "out.res")))
        _, stderr, status = run(program, folder,
                                typed("data", 30, residual="locked/new.res"),
                                preexec_fn=setup)
        expect("a new name: stop and status",
               (stop(6414, "OPEN", "locked/new.res"), 1),
               (stderr, status))
        expect("files in the folder", ["out.res"], names_in(locked))
    finally:
        os.chmod(locked, 0o755)


@needs_posix("a FIFO")
def test_fifo_gets_each_writer_whole(program, work):
    """Two runs writing one FIFO that one reader reads: the lock keeps their
    records apart."""
    big = random_rows(9000, 2, seed=23)
    small = example("fuel.dat")
    first = residuals_of(program, work, big, 9000)
    second = residuals_of(program, work, small, 30)
    folder = folder_with(work, {"big": big, "small": small})
    fifo = os.path.join(folder, "out")
    os.mkfifo(fifo)
    for round_ in range(5):
        reader = FifoReader(fifo).start()
        # A writer of the test's own keeps the reader from seeing the end
        # between the two runs.
        holder = os.open(fifo, os.O_WRONLY)
        long_run = start(program, folder, typed("big", 9000, residual="out"))
        short_run = start(program, folder, typed("small", 30, residual="out"))
        for process in (long_run, short_run):
            expect(f"round {round_}: stop and status", (b"", 0), finish(process))
        os.close(holder)
        received = reader.finish()
        if received not in (first + second, second + first):
            raise Failure(f"round {round_}: the records of the two runs are "
                          f"mixed ({len(received)} bytes)")


def test_null_device(program, work):
    folder = folder_with(work, {"data": example("fuel.dat")})
    result = run(program, folder, typed("data", 30, residual="/dev/null"))
    expect("stop and status", (b"", 0), result[1:])
    expect("files in the folder", ["data"], names_in(folder))


TESTS = [test_two_runs_at_once_never_mix,
         test_signal_leaves_earlier_or_new_file,
         test_hard_links_written_in_place,
         test_signal_at_any_write_in_place_leaves_whole_records,
         test_symbolic_link_keeps_pointing_at_its_target,
         test_link_to_a_file_without_a_name,
         test_target_whose_hidden_name_is_too_long,
         test_read_only_folder_with_writable_file,
         test_fifo_gets_each_writer_whole,
         test_null_device]

if __name__ == "__main__":
    sys.exit(main(TESTS, sys.argv[1:], __doc__))
