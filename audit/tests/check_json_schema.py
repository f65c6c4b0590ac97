#!/usr/bin/env python3
"""pavlex-audit --json against its schema, doc/pavlex-audit.schema.json.

Usage: check_json_schema.py AUDIT

Runs the audit with --json on the examples, on the data files of its session
cases (stops, exact fits, dependent columns, causes, warnings, wrong command
lines) and on a file whose name is no UTF-8, and checks that each run writes exactly one JSON
object (strict: no NaN, no duplicate keys) that the schema accepts: with the
small validator below, which knows the keywords the schema uses, and also
with the jsonschema module where it is installed, which first checks the
schema itself. Prints one line per failure and exits 1 on any.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SCHEMA = os.path.join(ROOT, "doc", "pavlex-audit.schema.json")

TYPES = {
    "object": lambda v: isinstance(v, dict),
    "array": lambda v: isinstance(v, list),
    "string": lambda v: isinstance(v, str),
    "integer": lambda v: isinstance(v, int) and not isinstance(v, bool),
    "number": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
    "boolean": lambda v: isinstance(v, bool),
    "null": lambda v: v is None,
}
KNOWN = {"$schema", "$id", "$defs", "$ref", "title", "description", "type", "enum",
         "const", "properties", "required", "additionalProperties", "items",
         "minItems", "maxItems", "minimum", "maximum", "pattern", "oneOf", "anyOf",
         "allOf"}


def errors(value, schema, root, path="$"):
    """The ways `value` fails `schema`, as texts; none when it passes."""
    unknown = set(schema) - KNOWN
    if unknown:
        return [f"{path}: the schema uses keywords this validator lacks: {unknown}"]
    found = []
    if "$ref" in schema:
        target = root
        for part in schema["$ref"].lstrip("#/").split("/"):
            target = target[part]
        found += errors(value, target, root, path)
    if "type" in schema:
        types = schema["type"] if isinstance(schema["type"], list) else [schema["type"]]
        if not any(TYPES[t](value) for t in types):
            return found + [f"{path}: {value!r} is not of type {types}"]
    if "enum" in schema and value not in schema["enum"]:
        found.append(f"{path}: {value!r} not in {schema['enum']}")
    if "const" in schema and value != schema["const"]:
        found.append(f"{path}: {value!r} is not {schema['const']!r}")
    if TYPES["number"](value):
        if "minimum" in schema and value < schema["minimum"]:
            found.append(f"{path}: {value} below {schema['minimum']}")
        if "maximum" in schema and value > schema["maximum"]:
            found.append(f"{path}: {value} above {schema['maximum']}")
    if isinstance(value, str) and "pattern" in schema and not re.search(schema["pattern"], value):
        found.append(f"{path}: {value!r} does not match {schema['pattern']}")
    if isinstance(value, dict):
        for key in schema.get("required", []):
            if key not in value:
                found.append(f"{path}: no {key}")
        properties = schema.get("properties", {})
        for key, item in value.items():
            if key in properties:
                found += errors(item, properties[key], root, f"{path}.{key}")
            elif schema.get("additionalProperties", True) is False:
                found.append(f"{path}: {key} is not allowed")
    if isinstance(value, list):
        if "minItems" in schema and len(value) < schema["minItems"]:
            found.append(f"{path}: fewer than {schema['minItems']} items")
        if "maxItems" in schema and len(value) > schema["maxItems"]:
            found.append(f"{path}: more than {schema['maxItems']} items")
        if "items" in schema:
            for i, item in enumerate(value):
                found += errors(item, schema["items"], root, f"{path}[{i}]")
    for sub in schema.get("allOf", []):
        found += errors(value, sub, root, path)
    if "anyOf" in schema and all(errors(value, s, root, path) for s in schema["anyOf"]):
        found.append(f"{path}: matches none of anyOf")
    if "oneOf" in schema:
        branches = [errors(value, s, root, path) for s in schema["oneOf"]]
        passing = sum(1 for branch in branches if not branch)
        if passing != 1:
            why = " | ".join("; ".join(branch[:3]) for branch in branches if branch)
            found.append(f"{path}: matches {passing} of oneOf, not one ({why})")
    return found


def strict_object(text):
    """One JSON object and nothing else; NaN, Infinity and repeated keys fail."""
    def no_repeats(pairs):
        keys = [key for key, _ in pairs]
        if len(keys) != len(set(keys)):
            raise ValueError(f"repeated keys in {keys}")
        return dict(pairs)

    def no_constant(name):
        raise ValueError(f"{name} is no JSON number")

    return json.loads(text, object_pairs_hook=no_repeats, parse_constant=no_constant)


def cases(folder):
    """(name, arguments) of the runs, their files copied into `folder`."""
    runs = []
    for name, k in (("fuel.dat", 2), ("harvest.dat", 3), ("concrete.dat", 4),
                    ("offset.dat", 2)):
        shutil.copy(os.path.join(ROOT, "examples", name), folder)
        runs.append((name, [name, str(k)]))
    sessions = os.path.join(HERE, "sessions")
    for case in sorted(os.listdir(sessions)):
        args_path = os.path.join(sessions, case, "args")
        files = os.path.join(sessions, case, "files")
        if not os.path.exists(args_path):
            continue
        with open(args_path) as f:
            arguments = [line.rstrip("\n") for line in f if line.strip()]
        if arguments[0].startswith("--") and arguments[0] != "--json":
            continue
        arguments = [a for a in arguments if a != "--json"]
        if os.path.isdir(files):
            for entry in os.listdir(files):
                shutil.copy(os.path.join(files, entry), folder)
        runs.append((case, arguments))
    # Wrong command lines write an object of their own.
    for arguments in (["fuel.dat", "5"], ["fuel.dat", "0", "2"], [],
                      ["--shifted", "fuel.dat", "fuel.dat", "2"]):
        runs.append((f"arguments {arguments}", arguments))
    # A name that is no UTF-8, and one with a quote, a backslash and a tab.
    for raw in (b"caf\xe9 \xff.dat", b'a "b"\\c\td.dat'):
        shutil.copy(os.path.join(ROOT, "examples", "fuel.dat"), os.path.join(folder.encode(), raw))
        runs.append((repr(raw), [os.fsdecode(raw), "2"]))
    return runs


def main(argv):
    if len(argv) != 1:
        print(__doc__)
        return 2
    audit = os.path.abspath(argv[0])
    with open(SCHEMA) as f:
        schema = json.load(f)
    failures = []
    try:
        import jsonschema
        jsonschema.Draft202012Validator.check_schema(schema)
        validator = jsonschema.Draft202012Validator(schema)
    except ImportError:
        validator = None
    with tempfile.TemporaryDirectory() as folder:
        runs = cases(folder)
        for name, arguments in runs:
            done = subprocess.run([audit, "--json"] + arguments, cwd=folder,
                                  capture_output=True, timeout=120)
            if done.returncode not in (0, 1, 2):
                failures.append(f"{name}: status {done.returncode}")
                continue
            try:
                result = strict_object(done.stdout.decode("utf-8"))
            except (UnicodeDecodeError, ValueError) as error:
                failures.append(f"{name}: no valid JSON object: {error}")
                continue
            for error in errors(result, schema, schema):
                failures.append(f"{name}: {error}")
            if validator is not None:
                for error in validator.iter_errors(result):
                    failures.append(f"{name}: jsonschema: {error.message}")
            if (done.returncode == 2) != ("argumentError" in result):
                failures.append(f"{name}: status {done.returncode} with {list(result)}")
            elif done.returncode != 2 and \
                    (done.returncode == 1) != (result["readStop"] is not None):
                failures.append(f"{name}: status {done.returncode} with readStop "
                                f"{result['readStop']}")
    for line in failures:
        print("FAIL", line)
    checked = "the validator here" + (" and jsonschema" if validator else "")
    print(f"{len(runs)} runs checked by {checked}, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
