#!/usr/bin/env python3
"""Runs one scripted session of the program and compares it byte for byte.

Usage: run_session.py [--update] PROGRAM CASE_DIR...

A case folder holds:
  stdin             what is typed (standard input is a pipe; missing = empty)
  args              optional, one command-line argument per line
  options           optional, key=value lines (see OPTION_HELP)
  files/            optional, copied into a fresh working directory first
  expected/stdout   standard output, exact bytes
  expected/stderr   standard error, exact bytes
  expected/status   the exit status, a number
  expected/files/   files that must exist afterwards, with exactly this content
  expected/absent   optional, paths (one a line) that must not exist afterwards

Afterwards the working directory may hold only the files of files/ (unchanged
unless expected/files/ says otherwise) and those of expected/files/.

--update writes the actual results into expected/ instead of comparing.
The results are then to be reviewed by hand before they are committed.
"""

import os
import pwd
import resource
import select
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_run import TIMEOUT_SECONDS, Timeout, finish, start  # noqa: E402
from program_run import run as run_program  # noqa: E402

OPTION_HELP = """\
stdout=PATH        standard output goes to PATH (e.g. /dev/full; a relative
                   path is inside the working directory) and is not compared
nofile=N           RLIMIT_NOFILE of the program, set once it has written its
                   first output (so the loader's own opens do not count;
                   with stdout=, at the start)
nonroot=1          when run as root, the program runs as user nobody
chmod=FILE:OCTAL   mode applied to FILE before the run (repeatable)
mkdir=DIR          directory made before the run (repeatable)
symlink=LINK:TARGET  symbolic link made before the run (repeatable)
extra-files-ok=1   other files in the working directory are not a failure
timeout=SECONDS    how long the run may take (default 30)
system=windows     the case runs only where the program is built for Windows
                   (or system=posix: everywhere else)
folder=TOKEN       every TOKEN in stdin stands for the full name of the
                   working directory as the program spells it (in a Windows
                   build run under wine, Z: and the path with backslashes)
"""

REPEATABLE = {"chmod", "mkdir", "symlink"}
SINGLE = {"stdout", "nofile", "nonroot", "extra-files-ok", "timeout", "system",
          "folder"}
CONTEXT_LINES = 2


class CaseError(Exception):
    """A case that cannot be run as written (not a program failure)."""


def read_options(case):
    options = {key: [] for key in REPEATABLE}
    path = os.path.join(case, "options")
    if not os.path.exists(path):
        return options
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            key, sep, value = line.partition("=")
            if not sep or key not in REPEATABLE | SINGLE:
                raise CaseError(f"options line {number}: {line!r}\n{OPTION_HELP}")
            if key in REPEATABLE:
                options[key].append(value)
            else:
                options[key] = value
    return options


def read_lines(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def relative_paths(root):
    """Every file, link and directory below root, as relative paths."""
    found = set()
    if not os.path.isdir(root):
        return found
    for directory, dirs, files in os.walk(root):
        for name in dirs + files:
            found.add(os.path.relpath(os.path.join(directory, name), root))
    return found


def with_parents(paths):
    result = set()
    for path in paths:
        while path and path != os.curdir:
            result.add(path)
            path = os.path.dirname(path)
    return result


def split_pair(value, option):
    first, sep, second = value.partition(":")
    if not sep:
        raise CaseError(f"{option}={value}: expected two parts separated by ':'")
    return first, second


def prepare(case, work, options):
    """Lays out the working directory and returns the paths made by setup."""
    made = set()
    files = os.path.join(case, "files")
    if os.path.isdir(files):
        shutil.copytree(files, work, symlinks=True, dirs_exist_ok=True)
    for directory in options["mkdir"]:
        os.makedirs(os.path.join(work, directory), exist_ok=True)
        made.add(os.path.normpath(directory))
    for value in options["symlink"]:
        link, target = split_pair(value, "symlink")
        os.symlink(target, os.path.join(work, link))
        made.add(os.path.normpath(link))
    if run_as_nobody(options):
        user = pwd.getpwnam("nobody")
        for path in [work] + [os.path.join(work, p) for p in relative_paths(work)]:
            os.lchown(path, user.pw_uid, user.pw_gid)
    for value in options["chmod"]:
        name, mode = split_pair(value, "chmod")
        os.chmod(os.path.join(work, name), int(mode, 8))
    return made


def run_as_nobody(options):
    return options.get("nonroot") == "1" and os.geteuid() == 0


def limit_after_start(options):
    """The open-file limit is set on the running program once the loader has
    opened its libraries, which its first output shows; with standard output
    redirected there is no such sign, and the limit is set at the start."""
    return options.get("nofile") is not None and options.get("stdout") is None


def child_setup(options):
    """The preexec_fn of the program: limits and user, set in the child."""
    nofile = None if limit_after_start(options) else options.get("nofile")
    as_nobody = run_as_nobody(options)
    user = pwd.getpwnam("nobody") if as_nobody else None

    def setup():
        if nofile is not None:
            resource.setrlimit(resource.RLIMIT_NOFILE, (int(nofile), int(nofile)))
        if user is not None:
            os.setgroups([])
            os.setgid(user.pw_gid)
            os.setuid(user.pw_uid)

    return setup


def folder_as_named(work):
    """The working directory's full name as the program spells it: wine
    shows the root of the POSIX file system as drive Z:."""
    if TEST_SYSTEM == "windows":
        return "Z:" + work.replace("/", "\\")
    return work


def typed_input(case, work, options):
    """Standard input for the run: the stdin file, its folder= token
    replaced, or nothing."""
    stdin_path = os.path.join(case, "stdin")
    if not os.path.exists(stdin_path):
        return subprocess.DEVNULL
    token = options.get("folder")
    if token is None:
        return open(stdin_path, "rb")
    typed = read_bytes(stdin_path).replace(
        token.encode(), folder_as_named(work).encode())
    stdin = tempfile.TemporaryFile()
    stdin.write(typed)
    stdin.seek(0)
    return stdin


def run(program, case, work, options):
    """Runs the program in work; returns (stdout or None, stderr, status)."""
    args = read_lines(os.path.join(case, "args"))
    stdin = typed_input(case, work, options)
    redirect = options.get("stdout")
    stdout = subprocess.PIPE
    if redirect is not None:
        stdout = open(os.path.join(work, redirect), "wb")
    timeout = float(options.get("timeout", TIMEOUT_SECONDS))
    try:
        if limit_after_start(options):
            return run_limited(program, args, work, stdin, options, timeout)
        return run_program(program, work, args=args, timeout=timeout, stdin=stdin,
                           stdout=stdout, preexec_fn=child_setup(options))
    finally:
        for stream in (stdin, stdout):
            if hasattr(stream, "close"):
                stream.close()


def run_limited(program, args, work, stdin, options, timeout):
    """Runs the program with its input held back until its first output
    (written before its first read) has come; then sets its open-file limit
    and lets it read."""
    typed = stdin.read() if hasattr(stdin, "read") else b""
    with start(program, work, args, preexec_fn=child_setup(options)) as process:
        ready, _, _ = select.select([process.stdout], [], [], timeout)
        if not ready:
            process.kill()
            raise Timeout(timeout)
        first = os.read(process.stdout.fileno(), 65536)
        limit = int(options["nofile"])
        try:
            resource.prlimit(process.pid, resource.RLIMIT_NOFILE, (limit, limit))
        except ProcessLookupError:
            pass  # it has ended already
        stdout, stderr, status = finish(process, typed, timeout)
    return first + stdout, stderr, status


def make_readable(work):
    """Gives the owner access again to what chmod took away, for the checks
    and the clean-up."""
    for directory, dirs, files in os.walk(work):
        os.chmod(directory, 0o700)
        for name in dirs:
            path = os.path.join(directory, name)
            if not os.path.islink(path):
                os.chmod(path, 0o700)
        for name in files:
            path = os.path.join(directory, name)
            if not os.path.islink(path):
                os.chmod(path, 0o600)


def show(line):
    """A line with its line end and control bytes made visible."""
    out = []
    for byte in line:
        if byte == 13:
            out.append("\\r")
        elif byte == 10:
            out.append("\\n")
        elif byte == 92:
            out.append("\\\\")
        elif byte < 32 or byte >= 127:
            out.append(f"\\x{byte:02x}")
        else:
            out.append(chr(byte))
    return '"' + "".join(out) + '"'


def difference(what, expected, actual):
    """None when equal, else a readable report of the first difference."""
    if expected == actual:
        return None
    want = expected.splitlines(keepends=True)
    got = actual.splitlines(keepends=True)
    index = 0
    while index < len(want) and index < len(got) and want[index] == got[index]:
        index += 1
    lines = [f"{what} differs at line {index + 1} "
             f"(expected {len(expected)} bytes, got {len(actual)}):"]
    for label, side in (("expected", want), ("actual  ", got)):
        shown = show(side[index]) if index < len(side) else "<end>"
        lines.append(f"  {label}: {shown}")
    for label, side in (("expected", want), ("actual", got)):
        first = max(0, index - CONTEXT_LINES)
        last = min(len(side), index + CONTEXT_LINES + 1)
        if first == last:
            lines.append(f"  {label}: nothing")
            continue
        lines.append(f"  {label} lines {first + 1} to {last}:")
        for number in range(first, last):
            marker = ">" if number == index else " "
            lines.append(f"   {marker}{number + 1:5} {show(side[number])}")
    return "\n".join(lines)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def compare(case, work, made, options, results):
    stdout, stderr, status = results
    expected = os.path.join(case, "expected")
    problems = []
    if stdout is not None:
        problems.append(difference(
            "standard output", read_bytes(os.path.join(expected, "stdout")), stdout))
    problems.append(difference(
        "standard error", read_bytes(os.path.join(expected, "stderr")), stderr))
    want_status = int(read_bytes(os.path.join(expected, "status")).decode().strip())
    if want_status != status:
        problems.append(f"exit status: expected {want_status}, got {status}")

    given = os.path.join(case, "files")
    wanted = os.path.join(expected, "files")
    wanted_files = relative_paths(wanted)
    for name in sorted(wanted_files):
        source = os.path.join(wanted, name)
        target = os.path.join(work, name)
        if os.path.isdir(source):
            continue
        if not os.path.isfile(target):
            problems.append(f"file {name}: missing")
        else:
            problems.append(difference(f"file {name}", read_bytes(source),
                                       read_bytes(target)))
    absent = read_lines(os.path.join(expected, "absent"))
    for name in absent:
        if os.path.lexists(os.path.join(work, name)):
            problems.append(f"file {name}: exists, but must not")

    # The files given to the program must be as they were, unless the case
    # expects them changed or gone.
    given_files = relative_paths(given)
    for name in sorted(given_files - wanted_files - set(absent)):
        source = os.path.join(given, name)
        target = os.path.join(work, name)
        if os.path.isdir(source) or os.path.islink(source):
            continue
        if not os.path.isfile(target):
            problems.append(f"file {name}: given to the program, now gone")
        else:
            problems.append(difference(f"file {name} (given, must not change)",
                                       read_bytes(source), read_bytes(target)))

    if options.get("extra-files-ok") != "1":
        allowed = with_parents(given_files | wanted_files | made)
        if options.get("stdout") and not os.path.isabs(options["stdout"]):
            allowed.add(os.path.normpath(options["stdout"]))
        for name in sorted(relative_paths(work) - allowed):
            problems.append(f"file {name}: made by the program, not expected")
    return [p for p in problems if p]


def update(case, work, results):
    stdout, stderr, status = results
    expected = os.path.join(case, "expected")
    os.makedirs(expected, exist_ok=True)
    if stdout is not None:
        with open(os.path.join(expected, "stdout"), "wb") as f:
            f.write(stdout)
    with open(os.path.join(expected, "stderr"), "wb") as f:
        f.write(stderr)
    with open(os.path.join(expected, "status"), "w") as f:
        f.write(f"{status}\n")
    # Every file the program made or changed, and every one already listed,
    # becomes an expected file.
    given = os.path.join(case, "files")
    wanted = os.path.join(expected, "files")
    listed = relative_paths(wanted)
    shutil.rmtree(wanted, ignore_errors=True)
    for name in sorted(relative_paths(work)):
        target = os.path.join(work, name)
        source = os.path.join(given, name)
        if not os.path.isfile(target) or os.path.islink(target):
            continue
        if (name in listed or not os.path.isfile(source)
                or read_bytes(source) != read_bytes(target)):
            os.makedirs(os.path.dirname(os.path.join(wanted, name)), exist_ok=True)
            shutil.copyfile(target, os.path.join(wanted, name))
    print(f"updated {case}: review expected/ by hand before committing")


def run_case(program, case, updating):
    options = read_options(case)
    work = tempfile.mkdtemp(prefix="pavlex-session-")
    try:
        made = prepare(case, work, options)
        try:
            results = run(program, case, work, options)
        except Timeout as timeout:
            return [str(timeout)]
        make_readable(work)
        if updating:
            update(case, work, results)
            return []
        return compare(case, work, made, options, results)
    finally:
        make_readable(work)
        shutil.rmtree(work, ignore_errors=True)


# The status of a run whose every case was skipped (ctest's skip code).
SKIPPED = 77

# The system the program is built for, as ctest says: "windows" when it is
# a Windows program (run under wine), else a POSIX one.
TEST_SYSTEM = os.environ.get("PAVLEX_TEST_SYSTEM", "posix")


def left_out(options):
    """Why a case does not run in this build, or None."""
    system = options.get("system")
    if system is not None and system != TEST_SYSTEM:
        return f"for {system} only"
    if TEST_SYSTEM == "windows":
        if options.get("nofile") is not None:
            return "left out of the Windows run: needs a limit of open files"
        if run_as_nobody(options):
            return ("left out of the Windows run: runs as another user, and "
                    "wine runs only for the owner of its prefix")
    if os.environ.get("PAVLEX_SANITIZED") and options.get("nofile") is not None:
        # The sanitizers' runtime needs file descriptors of its own: a
        # program starved of them fails inside the runtime, not where the
        # case looks.
        return "a limit of open files under the sanitizers"
    return None


def main(argv):
    updating = "--update" in argv
    argv = [a for a in argv if a != "--update"]
    if len(argv) < 2:
        print(__doc__ + "\nOptions:\n" + OPTION_HELP, file=sys.stderr)
        return 2
    program, cases = argv[0], argv[1:]
    failed = 0
    skipped = 0
    for case in cases:
        name = os.path.basename(os.path.normpath(case))
        try:
            reason = left_out(read_options(case))
            if reason is not None:
                print(f"skip {name}: {reason}")
                skipped += 1
                continue
            problems = run_case(program, case, updating)
        except (CaseError, OSError) as error:
            problems = [f"case cannot be run: {error}"]
        if problems:
            failed += 1
            print(f"FAIL {name}")
            for problem in problems:
                print(problem)
        elif not updating:
            print(f"ok   {name}")
    if failed:
        return 1
    return SKIPPED if skipped == len(cases) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
