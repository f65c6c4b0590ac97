#!/bin/sh
# The C++ sources in the style of .clang-format.
#
#   tools/format.sh [--check] [FILE ...]
#
# Without --check it rewrites the files in place; with --check it changes
# nothing, names each file whose form differs and fails (status 1) when
# there is one. The files are those git tracks (*.cc, *.h), or the ones
# given. CLANG_FORMAT names the program (default: clang-format). Without
# it, or outside a git checkout without files given, --check is skipped
# (status 77, the tests' status for a skip) and the rewriting fails, each
# with the reason.
set -eu

cd "$(dirname "$0")/.."

check=false
if [ "${1:-}" = "--check" ]; then
  check=true
  shift
fi

clang_format=${CLANG_FORMAT:-clang-format}
unavailable() {  # unavailable REASON
  if $check; then
    echo "skipped: $1"
    exit 77
  fi
  echo "tools/format.sh: $1" >&2
  exit 1
}

if ! command -v "$clang_format" >/dev/null 2>&1; then
  unavailable "$clang_format is not installed (Debian: clang-format)"
fi

if [ $# -eq 0 ]; then
  if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    unavailable "not a git checkout: name the files"
  fi
  # The file names are the tree's own: no blank or newline in them.
  set -- $(git ls-files -- '*.cc' '*.h')
fi

if ! $check; then
  exec "$clang_format" -i --style=file -- "$@"
fi

differing=0
for file in "$@"; do
  if ! "$clang_format" --style=file -- "$file" | cmp -s -- "$file" -; then
    echo "$file"
    differing=$((differing + 1))
  fi
done
if [ "$differing" -gt 0 ]; then
  echo "$differing file(s) differ from .clang-format" \
       "($("$clang_format" --version)): run tools/format.sh" >&2
  exit 1
fi
