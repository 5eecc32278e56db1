#!/usr/bin/env bash
# Each library compiles against the include roots of its own folders and of
# the libraries it links, so an include that runs upward finds no file. A
# quoted include is also looked up beside the including file, though, and a
# path through ".." from there would reach any folder: none of the code
# outside tests/ may include that way.
# Usage: include_roots_guard.sh SOURCE_ROOT
set -euo pipefail

src=$1
found=$(find "$src" \( -name .git -o -name 'build*' -o -path "$src/tests" \) -prune -o \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 |
  xargs -0 grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*\.\./' || true)
if [[ -n $found ]]; then
  echo "FAIL: includes that climb out of their folder:"
  echo "$found"
  exit 1
fi
echo "PASS: no include climbs out of its folder"
