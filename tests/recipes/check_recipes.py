#!/usr/bin/env python3
"""Runs the shell recipes of a Markdown document as written, and checks
that each prints what the document shows.

    python3 tests/recipes/check_recipes.py PROGRAM DOCUMENT

A recipe starts at a line `<!-- recipe: NAME -->` and runs to the next
such line or the next heading. Each ```sh block of it is run by bash in a
fresh folder of its own recipe, laid out as the top folder of the source
after a build (examples/ and build/pavlex, which runs PROGRAM and is on
the PATH as `pavlex`), with copies of examples/*.dat and of
tests/recipes/data/ beside; the blocks of one recipe run one after the
other in the same folder. A ```text block right after a ```sh block is
what the commands print, standard output and standard error together,
byte for byte; a ```sh block without one must print nothing and end with
status 0. Prints ok or FAIL per recipe; exits non-zero on a failure, with
77 when bash is missing.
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
RECIPE_START = re.compile(r"^<!-- recipe: (\S+) -->$")
FENCE = re.compile(r"^```(\w*)$")


class Recipe:
    """One recipe: its name and its (commands, expected output) steps;
    the expected output is None where the document shows none."""

    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.steps = []


def blocks(lines, start, end):
    """[(info string, text, number of the opening line, index of the closing
    line)] of the fenced blocks in lines[start:end]."""
    found = []
    i = start
    while i < end:
        opening = FENCE.match(lines[i])
        if not opening:
            i += 1
            continue
        closing = i + 1
        while closing < end and lines[closing] != "```":
            closing += 1
        text = "".join(line + "\n" for line in lines[i + 1:closing])
        found.append((opening.group(1), text, i + 1, closing))
        i = closing + 1
    return found


def read_recipes(document):
    with open(document, encoding="utf-8") as markdown:
        lines = markdown.read().split("\n")
    starts = [(i, m.group(1)) for i, m in enumerate(map(RECIPE_START.match, lines)) if m]
    recipes = []
    for number, (start, name) in enumerate(starts):
        end = starts[number + 1][0] if number + 1 < len(starts) else len(lines)
        fenced = False
        for i in range(start + 1, end):
            if FENCE.match(lines[i]):
                fenced = not fenced
            elif lines[i].startswith("#") and not fenced:
                end = i
                break
        recipe = Recipe(name, start + 1)
        found = blocks(lines, start + 1, end)
        for index, (info, text, line, closing) in enumerate(found):
            if info != "sh":
                continue
            following = found[index + 1] if index + 1 < len(found) else None
            shown = None
            if (following and following[0] == "text"
                    and all(not l.strip() for l in lines[closing + 1:following[2] - 1])):
                shown = following[1]
            recipe.steps.append((text, shown, line))
        recipes.append(recipe)
    return recipes


def prepare_folder(work, program):
    """The recipe's folder, laid out as the top folder of the source after
    a build (examples/ and build/pavlex) with copies of the recipes' data
    and of examples/*.dat beside, and the PATH it runs with."""
    folder = os.path.join(work, "folder")
    shutil.copytree(os.path.join(HERE, "data"), folder)
    examples = os.path.join(SOURCE, "examples")
    os.mkdir(os.path.join(folder, "examples"))
    for name in sorted(os.listdir(examples)):
        if name.endswith(".dat"):
            shutil.copy(os.path.join(examples, name), folder)
            shutil.copy(os.path.join(examples, name), os.path.join(folder, "examples"))
    build = os.path.join(folder, "build")
    os.mkdir(build)
    wrapper = os.path.join(build, "pavlex")
    with open(wrapper, "w") as script:
        script.write(f"#!/bin/sh\nexec '{program}' \"$@\"\n")
    os.chmod(wrapper, 0o755)
    return folder, build + os.pathsep + os.environ.get("PATH", "")


def check_recipe(recipe, program, bash):
    problems = []
    with tempfile.TemporaryDirectory(prefix="pavlex-recipe-") as work:
        folder, path = prepare_folder(work, program)
        environment = dict(os.environ, PATH=path, LC_ALL="C")
        for commands, shown, line in recipe.steps:
            run = subprocess.run([bash, "-c", commands], cwd=folder, env=environment,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, timeout=60)
            printed = run.stdout.decode("utf-8", "replace")
            if shown is None and (printed or run.returncode != 0):
                problems.append(f"line {line}: printed {printed!r} with status "
                                f"{run.returncode}, where the document shows nothing")
            elif shown is not None and printed != shown:
                problems.append(f"line {line}: prints otherwise than shown")
                problems += difference(shown, printed)
    return problems


def difference(shown, printed):
    shown_lines, printed_lines = shown.splitlines(), printed.splitlines()
    for number in range(max(len(shown_lines), len(printed_lines))):
        left = shown_lines[number] if number < len(shown_lines) else "<end>"
        right = printed_lines[number] if number < len(printed_lines) else "<end>"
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
    recipes = read_recipes(document)
    if not recipes:
        print(f"FAIL no recipe found in {document}")
        return 1
    failed = 0
    for recipe in recipes:
        problems = check_recipe(recipe, program, bash) if recipe.steps else [
            "no ```sh block"]
        if problems:
            failed += 1
            print(f"FAIL {recipe.name} (line {recipe.line})")
            for problem in problems:
                print(problem)
        else:
            print(f"ok   {recipe.name}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
