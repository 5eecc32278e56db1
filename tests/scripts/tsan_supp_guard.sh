#!/usr/bin/env bash
# ThreadSanitizer suppressions may name frames of libraries only: a race in a
# frame of ours is fixed, never hidden. Every entry of the file is matched
# the way ThreadSanitizer matches it (a substring, * for anything, ^ and $
# for the ends) against what our frames show: the functions our binaries
# define, our source paths and our binaries. An entry that matches any of
# them fails, and so does a race: entry, which matches every frame of both
# stacks, so one naming a library would hide our own callbacks called from
# it (race_top: names only the frame where the race happened).
# Usage: tsan_supp_guard.sh SUPPRESSIONS SOURCE_ROOT BIN_DIR
set -euo pipefail

supp=$1
src=$2
bin=$3

ours=$(mktemp)
trap 'rm -f "$ours"' EXIT
for f in "$bin"/*; do
  [[ -f $f ]] || continue
  echo "$f"
  nm -C --defined-only "$f" 2>/dev/null | cut -c20- || true
done >"$ours"
find "$src" \( -name .git -o -name 'build*' \) -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print >>"$ours"
if (($(wc -l <"$ours") < 1000)); then
  echo "FAIL: too few names of ours found under $bin and $src to judge the suppressions"
  exit 1
fi

failures=0
line_no=0
while IFS= read -r line || [[ -n $line ]]; do
  line_no=$((line_no + 1))
  entry=${line%%#*}
  entry=$(sed -e "s/^[[:space:]]*//" -e "s/[[:space:]]*$//" <<<"$entry")
  [[ -z $entry ]] && continue
  kind=${entry%%:*}
  pattern=${entry#*:}
  if [[ $kind == "$entry" || -z $pattern ]]; then
    echo "FAIL: $supp:$line_no is not TYPE:PATTERN: $line"
    failures=$((failures + 1))
    continue
  fi
  if [[ $kind == race ]]; then
    echo "FAIL: $supp:$line_no uses race:, which matches every frame; use race_top: $line"
    failures=$((failures + 1))
  fi
  regex=$(printf '%s' "$pattern" | sed -e 's/[][\\.+?(){}|]/\\&/g' -e 's/\*/.*/g')
  if match=$(grep -m1 -E -e "$regex" "$ours"); then
    echo "FAIL: $supp:$line_no ($pattern) names a frame of ours: $match"
    failures=$((failures + 1))
  fi
done <"$supp"

((failures == 0)) || exit 1
echo "suppressions name library frames only"
