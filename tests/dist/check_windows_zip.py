#!/usr/bin/env python3
"""Makes the Windows zip from a Windows build, once without the page and
once with one, and checks what a Windows user unpacks.

    python3 tests/dist/check_windows_zip.py BUILD_DIR

In each zip: one folder holding pavlex.exe, pavlex.txt, README.txt, the
example data sets and, only with the page, pavlex.html as given, of which
the README then tells. The
README is for a Windows user: plain ASCII, every line ending with CR LF
and at most 80 columns, no word of make, export PATH, man -l or the audit
(none of them is there), and every file it names is in the zip. The
manual's text ends its lines with CR LF too. Prints ok or FAIL per check;
exits 1 on a failure.
"""

import os
import re
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
SCRIPT = os.path.join(SOURCE, "tools", "dist_windows.sh")
PAGE = b"<!DOCTYPE html>\n<title>PAVLEX</title>\n"

# What a Windows user has not got: the source's tools and documents.
FOREIGN = [re.compile(pattern, re.IGNORECASE) for pattern in (
    r"\bmake\b", r"\bexport\s+PATH\b", r"\bman\s+-l\b", r"audit",
    r"\.md\b", r"\bdoc[/\\]", r"\bbuild[-/\\]", r"\btests?[/\\]")]
# A file name of the kinds the package holds.
FILE_NAME = re.compile(r"[\w.-]+\.(?:exe|txt|html|dat|md|zip|1)\b",
                       re.IGNORECASE)


def make_zip(build, out, page):
    command = ["sh", SCRIPT, "--out", out]
    if page:
        command += ["--page", page]
    done = subprocess.run(command + [build], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT)
    if done.returncode != 0:
        sys.exit(f"FAIL {SCRIPT} ended with {done.returncode}: "
                 f"{done.stdout.decode(errors='replace')}")
    return done.stdout.decode().strip()


def crlf_problems(name, text):
    problems = []
    if not text.endswith(b"\r\n"):
        problems.append(f"{name} does not end with CR LF")
    if re.search(rb"(?<!\r)\n", text) or re.search(rb"\r(?!\n)", text):
        problems.append(f"{name} has a line end other than CR LF")
    return problems


def readme_problems(text, members):
    problems = crlf_problems("README.txt", text)
    if re.search(rb"[^\x20-\x7e\r\n]", text):
        problems.append("README.txt is not plain ASCII")
    lines = text.decode("ascii", "replace").split("\r\n")
    for number, line in enumerate(lines, 1):
        if len(line) > 80:
            problems.append(f"README.txt line {number} is wider than 80 "
                            "columns")
        for pattern in FOREIGN:
            if pattern.search(line):
                problems.append(f"README.txt line {number} speaks of "
                                f"{pattern.pattern!r}: {line.strip()!r}")
    held = {os.path.basename(member).lower() for member in members}
    held |= {member.rstrip("/").split("/")[-1].lower() for member in members}
    named = set(FILE_NAME.findall(text.decode("ascii", "replace")))
    for name in sorted(named):
        if name.lower() not in held:
            problems.append(f"README.txt names {name}, which the zip does "
                            "not hold")
    return problems


def zip_problems(path, page):
    problems = []
    with zipfile.ZipFile(path) as archive:
        members = archive.namelist()
        top = os.path.basename(path)[:-len(".zip")]
        files = sorted(m[len(top) + 1:] for m in members if not m.endswith("/"))
        examples = [name for name in os.listdir(
                        os.path.join(SOURCE, "examples"))
                    if name.endswith(".dat")]
        expected = sorted(["README.txt", "pavlex.exe", "pavlex.txt"]
                          + ["examples/" + name for name in examples]
                          + (["pavlex.html"] if page else []))
        if files != expected:
            problems.append(f"the zip holds {files} under {top}/, "
                            f"not {expected}")
        problems += readme_problems(archive.read(f"{top}/README.txt"), members)
        manual = archive.read(f"{top}/pavlex.txt")
        problems += crlf_problems("pavlex.txt", manual)
        if page and archive.read(f"{top}/pavlex.html") != PAGE:
            problems.append("pavlex.html is not the page given")
        if page and b"pavlex.html" not in archive.read(f"{top}/README.txt"):
            problems.append("README.txt does not tell of the page")
    return problems


def main(argv):
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(argv[0])
    failed = False
    with tempfile.TemporaryDirectory(prefix="pavlex-dist-") as work:
        page = os.path.join(work, "pavlex.html")
        with open(page, "wb") as f:
            f.write(PAGE)
        for label, given in (("without the page", None),
                             ("with the page", page)):
            out = os.path.join(work, "with" if given else "without")
            os.mkdir(out)
            problems = zip_problems(make_zip(build, out, given), given)
            for problem in problems:
                print(f"FAIL {label}: {problem}")
            failed |= bool(problems)
            if not problems:
                print(f"ok   the zip {label}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
