#!/usr/bin/env bash
# The real client under a virtual X server with the desktop backend: the
# phone frame shows at twice its size (task bar, client area, soft-key strip),
# the client prints a line with the keys, Ctrl+R turns it to landscape, and
# closing the window ends the process with 0.
# Usage: desktop_smoke.sh DRAVIKTV CLOSE-WINDOW
set -euo pipefail

client_exe=$1
close_window=$2

for tool in Xvfb xdotool import convert xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/setup installs Xvfb, xdotool, imagemagick and x11-utils)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
client_pid=""
cleanup() {
  [[ -n $client_pid ]] && kill -9 "$client_pid" 2>/dev/null || true
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    for ((i = 0; i < 20; i++)); do kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}

# No single tool call may hang the test: each gets a bound of its own.
bounded() { timeout 10 "$@"; }
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [[ -f $work/client.log ]] && { echo "--- client output"; cat "$work/client.log"; }
  exit 1
}

# Waits (about $1 tenths of a second of wall time) until the command that
# follows succeeds.
retry() {
  local deadline=$((SECONDS + ($1 + 9) / 10))
  shift
  while ((SECONDS < deadline)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  "$@"
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
retry 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
export DRAVIKTV_HOME="$work/home"
export SDL_VIDEODRIVER=x11
unset DRAVIKTV_HEADLESS DRAVIKTV_DISPLAY DRAVIKTV_SCALE
# In a sanitizer build: the system's desktop libraries that SDL loads and
# unloads keep memory the leak checker cannot attribute.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

"$client_exe" >"$work/client.log" 2>&1 &
client_pid=$!

find_window() {
  kill -0 "$client_pid" 2>/dev/null || fail "the client ended before showing its window"
  window=$(bounded xdotool search --name '^DravikTV$' 2>/dev/null | head -n1)
  [[ -n $window ]]
}
retry 200 find_window || fail "no window titled DravikTV appeared"
retry 50 grep -q '^DravikTV: window open. Keys: arrows' "$work/client.log" || fail "the window-up line with the keys was not printed"

# Colour of one pixel of a screenshot as #RRGGBB.
pixel() {
  bounded convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n1 | tr a-f A-F
}

task_bar="#1F3A5F"
soft_key_strip="#2B2B2B"

# The client area shows whatever the application drew; it only has to differ
# from both strips.
client_area_at() {
  local c
  c=$(pixel "$1" "$2" "$3")
  [[ $c != "$task_bar" && $c != "$soft_key_strip" ]]
}

# The frame at WIDTH x HEIGHT window pixels, 2x the phone's: 26-pixel strips
# (the soft-key bar's own top rows are its border, so it is probed lower).
frame_is() {
  local width=$1 height=$2 shot="$work/shot.png"
  # The renderer may replace the first window it was given with a new one of
  # the same title, so the window is looked up again on every try.
  find_window || return 1
  bounded import -window "$window" "$shot" 2>/dev/null || return 1
  [[ $(bounded identify -format '%wx%h' "$shot") == "${width}x${height}" ]] || return 1
  local x=$((width / 2))
  [[ $(pixel "$shot" "$x" 0) == "$task_bar" ]] &&
    [[ $(pixel "$shot" "$x" 51) == "$task_bar" ]] &&
    client_area_at "$shot" "$x" 52 &&
    client_area_at "$shot" "$x" $((height - 53)) &&
    [[ $(pixel "$shot" "$x" $((height - 40))) == "$soft_key_strip" ]] &&
    [[ $(pixel "$shot" "$x" $((height - 1))) == "$soft_key_strip" ]]
}

retry 100 frame_is 480 640 || fail "portrait frame not shown (last screenshot $(identify -format '%wx%h' "$work/shot.png" 2>/dev/null))"
echo "portrait 240x320 frame shown at 480x640"

bounded xdotool key --window "$window" ctrl+r
retry 100 frame_is 640 480 || fail "Ctrl+R did not turn the frame to landscape"
echo "Ctrl+R turned it to 640x480"

bounded "$close_window" "$window" || fail "could not send the close request"
for ((i = 0; i < 100; i++)); do
  kill -0 "$client_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$client_pid" 2>/dev/null && fail "the client did not end after its window was closed"
status=0
wait "$client_pid" || status=$?
client_pid=""
[[ $status -eq 0 ]] || fail "the client ended with $status"
[[ ! -e $DRAVIKTV_HOME/DravikTV.sock ]] || fail "the instance socket was left behind"
echo "closing the window ended the client with 0"
