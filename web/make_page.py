#!/usr/bin/env python3
"""Writes the page: page.html with its style, its script and the two
programs (each one JavaScript file with its wasm inside) put in the places
marked /*@NAME@*/, so that the page is one file that needs nothing else.

Usage: make_page.py OUTPUT WEB_FOLDER PAVLEX_JS AUDIT_JS
"""

import os
import sys


def main(output, web, program, audit):
    parts = {
        "page.css": os.path.join(web, "page.css"),
        "page.js": os.path.join(web, "page.js"),
        "pavlex.js": program,
        "pavlex-audit.js": audit,
    }
    with open(os.path.join(web, "page.html"), encoding="utf-8") as f:
        page = f.read()
    for name, path in parts.items():
        with open(path, encoding="utf-8") as f:
            text = f.read()
        # A script or style ends at the first "</" of its closing tag.
        closing = "</script" if name.endswith(".js") else "</style"
        if closing in text.lower():
            sys.exit(f"{path}: holds {closing}, which would end it early")
        mark = f"/*@{name}@*/"
        if page.count(mark) != 1:
            sys.exit(f"page.html: {mark} must stand there once")
        page = page.replace(mark, text)
    with open(output + ".new", "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(output + ".new", output)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
