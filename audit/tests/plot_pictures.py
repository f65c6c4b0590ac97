#!/usr/bin/env python3
"""The pictures of pavlex-audit --plot, read back.

Usage: plot_pictures.py AUDIT

For the examples, a set whose run stops and a set without full rank it runs
AUDIT with and without --plot and checks:
  - standard output and the exit status are the same with --plot;
  - the SVG is XML and holds one mark of PAVLEX's run (a ring in its
    colour) and one of the exact fit (a disc in its colour) for each row,
    and one more of each in the legend; none of PAVLEX's for a stop, none
    of the exact fit without full rank, and then none in the legend either;
  - the PNG and the PDF begin as such files do.
The colours are read from audit/plot/style.h. Prints one line per failure
and exits 1 on any.
"""

import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SESSIONS = os.path.join(HERE, "sessions")

failures = []


def style_colour(name):
    """A colour of plot/style.h as (red, green, blue) from 0 to 1."""
    with open(os.path.join(ROOT, "audit", "plot", "style.h"), encoding="utf-8") as style:
        text = style.read()
    found = re.search(name + r"\{([0-9.]+), ([0-9.]+), ([0-9.]+)\}", text)
    return tuple(float(part) for part in found.groups())


PAVLEX = style_colour("kPavlexColour")
EXACT = style_colour("kExactColour")


def svg_colour(text):
    """rgb(12.5%,0%,100%), rgb(32,0,255) or #2080ff as (red, green, blue)."""
    text = text.strip()
    if text.startswith("#") and len(text) == 7:
        return tuple(int(text[i:i + 2], 16) / 255 for i in (1, 3, 5))
    found = re.fullmatch(r"rgb\(([^)]*)\)", text)
    if not found:
        return None
    parts = []
    for part in found.group(1).split(","):
        part = part.strip()
        parts.append(float(part[:-1]) / 100 if part.endswith("%") else float(part) / 255)
    return tuple(parts)


def same_colour(a, b):
    return a is not None and all(abs(x - y) < 0.01 for x, y in zip(a, b))


def marks(svg_path):
    """The rings in PAVLEX's colour and the discs in the exact fit's."""
    rings = discs = 0
    for element in ElementTree.parse(svg_path).iter():
        if not element.tag.endswith("}path"):
            continue
        style = dict(part.split(":", 1) for part in
                     element.get("style", "").split(";") if ":" in part)
        fill = style.get("fill", element.get("fill", ""))
        stroke = style.get("stroke", element.get("stroke", ""))
        if fill.strip() == "none" and same_colour(svg_colour(stroke), PAVLEX):
            rings += 1
        elif same_colour(svg_colour(fill), EXACT):
            discs += 1
    return rings, discs


def run(args, cwd):
    return subprocess.run(args, cwd=cwd, capture_output=True, timeout=120)


def check(audit, name, data, k, rows, pavlex_marks, exact_marks):
    with tempfile.TemporaryDirectory() as work:
        plain = run([audit, data, str(k)], work)
        for extension in ("svg", "png", "pdf"):
            picture = os.path.join(work, "picture." + extension)
            for json in ([], ["--json"]):
                drawn = run([audit] + json + ["--plot", picture, data, str(k)], work)
                expected = run([audit] + json + [data, str(k)], work) if json else plain
                if (drawn.stdout, drawn.returncode) != (expected.stdout, expected.returncode):
                    failures.append(f"{name} {extension} {json}: output or status differs"
                                    f" with --plot: {drawn.stderr!r}")
                if drawn.stderr:
                    failures.append(f"{name} {extension}: {drawn.stderr!r}")
            if not os.path.exists(picture):
                failures.append(f"{name}: no {extension} picture")
                continue
            with open(picture, "rb") as file:
                start = file.read(8)
            magic = {"svg": b"<?xml", "png": b"\x89PNG\r\n\x1a\n", "pdf": b"%PDF-"}[extension]
            if not start.startswith(magic):
                failures.append(f"{name}: the {extension} picture begins {start!r}")
        leftovers = sorted(set(os.listdir(work)) - {"picture.svg", "picture.png",
                                                    "picture.pdf"})
        if leftovers:
            failures.append(f"{name}: left behind {leftovers}")
        try:
            rings, discs = marks(os.path.join(work, "picture.svg"))
        except (ElementTree.ParseError, OSError) as error:
            failures.append(f"{name}: the SVG is not XML: {error}")
            return
        # One more in the legend for each fit that has points, none for one
        # without.
        wanted = (pavlex_marks + (pavlex_marks > 0), exact_marks + (exact_marks > 0))
        if (rings, discs) != wanted:
            failures.append(f"{name}: {rings} rings and {discs} discs in the SVG,"
                            f" not {wanted[0]} and {wanted[1]} ({rows} rows)")


def main():
    audit = os.path.abspath(sys.argv[1])
    examples = os.path.join(ROOT, "examples")
    for name, k, rows in (("fuel.dat", 2, 30), ("offset.dat", 2, 50),
                          ("concrete.dat", 4, 40), ("harvest.dat", 3, None)):
        path = os.path.join(examples, name)
        if rows is None:
            # Every whole row of the file: as many as the audit counts.
            shown = run([audit, "--json", path, str(k)], examples).stdout.decode()
            rows = int(re.search(r'"n": (\d+)', shown).group(1))
        check(audit, name, path, k, rows, rows, rows)
    stop = os.path.join(SESSIONS, "exact-fit-table", "files", "fit.dat")
    check(audit, "a stop", stop, 2, 6, 0, 6)
    dependent = os.path.join(SESSIONS, "dependent-table", "files", "dependent.dat")
    check(audit, "no full rank", dependent, 3, 7, 0, 0)
    for failure in failures:
        print(failure)
    print(f"{len(failures)} failures" if failures else "every picture is right")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
