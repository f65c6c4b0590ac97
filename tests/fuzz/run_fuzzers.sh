#!/bin/sh
# Runs each fuzz target of a PAVLEX_FUZZ build for a bounded time. New
# inputs go to a scratch folder; the seed corpus in the repository is only
# read. A crash leaves its input in the current folder and fails the run.
set -eu
build=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for seeds in "$here"/corpus/*/; do
  target=$(basename "$seeds")
  echo "== $target for $seconds s"
  mkdir -p "$scratch/$target"
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 "$scratch/$target" "$seeds"
done
