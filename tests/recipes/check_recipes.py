#!/usr/bin/env python3
"""Runs the shell commands of a Markdown document as a reader pastes them,
and checks that each block prints what the document shows.

    python3 tests/recipes/check_recipes.py PROGRAM DOCUMENT

Every ```sh block of the document is run, in the document's order, by ONE
bash, so that a `cd`, a variable or a file of one block is there for the
next, as in a terminal. The shell starts in a scratch copy of the top
folder of the source after a build: the sample data of examples/,
tests/recipes/data/ and build/pavlex, which runs PROGRAM; TMPDIR is a
folder of the scratch copy, so that what `mktemp` makes goes nowhere else.

A ```text block right after a ```sh block (blank lines between them at
most) is what that block prints, standard output and standard error
together, byte for byte; a ```sh block without one must print nothing and
leave status 0. The data folder tests/recipes/data/ must be as it was
after the run: the recipes work in a copy of it, and a reader who runs
them leaves the source as it was.

Prints ok or FAIL per block; exits non-zero on a failure, with 77 when
bash is missing.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
SKIPPED = 77
FENCE = re.compile(r"^```(\w*)$")
# Written by the shell after each block, with the block's status; the
# record separators keep it apart from any text a block prints.
END_MARK = "\036block-end"
END = re.compile(re.escape(END_MARK) + r" (\d+)\036")


class Block:
    """One ```sh block: its commands, what the document shows it printing
    (None where it shows nothing), its line and the heading it is under."""

    def __init__(self, commands, shown, line, heading):
        self.commands = commands
        self.shown = shown
        self.line = line
        self.heading = heading


def fenced_blocks(lines):
    """[(info string, text, number of the opening line, index of the closing
    line, heading above)] of the document's fenced blocks."""
    found = []
    heading = ""
    i = 0
    while i < len(lines):
        if lines[i].startswith("#"):
            heading = lines[i].lstrip("#").strip()
        opening = FENCE.match(lines[i])
        if not opening:
            i += 1
            continue
        closing = i + 1
        while closing < len(lines) and lines[closing] != "```":
            closing += 1
        text = "".join(line + "\n" for line in lines[i + 1:closing])
        found.append((opening.group(1), text, i + 1, closing, heading))
        i = closing + 1
    return found


def read_blocks(document):
    with open(document, encoding="utf-8") as markdown:
        lines = markdown.read().split("\n")
    found = fenced_blocks(lines)
    blocks = []
    for index, (info, text, line, closing, heading) in enumerate(found):
        if info != "sh":
            continue
        following = found[index + 1] if index + 1 < len(found) else None
        shown = None
        between = lines[closing + 1:following[2] - 1] if following else []
        if (following and following[0] == "text"
                and all(not line.strip() for line in between)):
            shown = following[1]
        blocks.append(Block(text, shown, line, heading))
    return blocks


def prepare_top(work, program):
    """The scratch top folder: the sample data of examples/ (not what
    sessions left there), tests/recipes/data/ and a build/pavlex that runs
    PROGRAM."""
    top = os.path.join(work, "source")
    examples = os.path.join(SOURCE, "examples")
    os.makedirs(os.path.join(top, "examples"))
    for name in sorted(os.listdir(examples)):
        if name.endswith((".dat", ".csv")):
            shutil.copy(os.path.join(examples, name),
                        os.path.join(top, "examples"))
    shutil.copytree(os.path.join(HERE, "data"),
                    os.path.join(top, "tests", "recipes", "data"))
    build = os.path.join(top, "build")
    os.mkdir(build)
    wrapper = os.path.join(build, "pavlex")
    with open(wrapper, "w") as script:
        script.write(f"#!/bin/sh\nexec '{program}' \"$@\"\n")
    os.chmod(wrapper, 0o755)
    return top


def folder_state(folder):
    """{relative path: bytes} of every file under folder."""
    state = {}
    for place, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(place, name)
            with open(path, "rb") as f:
                state[os.path.relpath(path, folder)] = f.read()
    return state


def shell_script(blocks):
    parts = ["exec 2>&1\n"]
    for block in blocks:
        parts.append(block.commands)
        parts.append(f"printf '{END_MARK} %d\\036' \"$?\"\n")
    return "".join(parts)


def run_blocks(blocks, program, bash):
    """[(printed, status)] of each block that ended, in order, and the
    problems of the data folder."""
    with tempfile.TemporaryDirectory(prefix="pavlex-recipes-") as work:
        top = prepare_top(work, program)
        scratch = os.path.join(work, "tmp")
        os.mkdir(scratch)
        data = os.path.join(top, "tests", "recipes", "data")
        before = folder_state(data)
        script = os.path.join(work, "document.sh")
        with open(script, "w") as f:
            f.write(shell_script(blocks))
        environment = dict(os.environ, LC_ALL="C", TMPDIR=scratch)
        run = subprocess.run([bash, "--norc", "--noprofile", script], cwd=top,
                             env=environment, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             timeout=300)
        after = folder_state(data)
    printed = run.stdout.decode("utf-8", "replace")
    results = []
    start = 0
    for mark in END.finditer(printed):
        results.append((printed[start:mark.start()], int(mark.group(1))))
        start = mark.end()
    problems = []
    if len(results) < len(blocks):
        problems.append(f"the shell ended (status {run.returncode}) before the "
                        f"end of block {len(results) + 1}, printing "
                        f"{printed[start:]!r}")
    changed = sorted(name for name in set(before) | set(after)
                     if before.get(name) != after.get(name))
    if changed:
        problems.append("tests/recipes/data/ changed: " + ", ".join(changed))
    return results, problems


def block_problems(block, printed, status):
    if block.shown is None:
        if printed or status != 0:
            return [f"printed {printed!r} with status {status}, where the "
                    "document shows nothing"]
        return []
    if printed != block.shown:
        return (["prints otherwise than shown"]
                + difference(block.shown, printed))
    return []


def difference(shown, printed):
    shown_lines, printed_lines = shown.splitlines(), printed.splitlines()
    for number in range(max(len(shown_lines), len(printed_lines))):
        left, right = (lines[number] if number < len(lines) else "<end>"
                       for lines in (shown_lines, printed_lines))
        if left != right:
            return [f"  first difference in line {number + 1}:",
                    f"    shown:   {left!r}", f"    printed: {right!r}"]
    return ["  the line ends differ"]


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program, document = os.path.abspath(argv[0]), argv[1]
    bash = shutil.which("bash")
    if not bash:
        print("skipped: no bash to run the recipes")
        return SKIPPED
    blocks = read_blocks(document)
    if not blocks:
        print(f"FAIL no ```sh block in {document}")
        return 1
    results, problems = run_blocks(blocks, program, bash)
    failed = bool(problems)
    for block, (printed, status) in zip(blocks, results):
        faults = block_problems(block, printed, status)
        where = f"line {block.line} ({block.heading})"
        if faults:
            failed = True
            print(f"FAIL {where}")
            for fault in faults:
                print(fault)
        else:
            print(f"ok   {where}")
    for problem in problems:
        print(f"FAIL {problem}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
