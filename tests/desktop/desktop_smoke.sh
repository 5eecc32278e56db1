#!/usr/bin/env bash
# The real client under a virtual X server with the desktop backend: the
# phone frame shows at twice its size (task bar, client area, soft-key strip),
# the client prints a line with the keys, Ctrl+R turns it to landscape, and
# closing the window ends the process with 0.
# Usage: desktop_smoke.sh DRAVIKTV CLOSE-WINDOW
set -euo pipefail

client_exe=$1
close_window=$2

source "$(dirname "${BASH_SOURCE[0]}")/desktop_common.sh"
require_tools Xvfb xdotool import convert xwininfo
start_xvfb
start_client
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

find_window || fail "the window went away"
bounded xdotool key --window "$window" ctrl+r
retry 100 frame_is 640 480 || fail "Ctrl+R did not turn the frame to landscape"
echo "Ctrl+R turned it to 640x480"

find_window || fail "the window went away"
bounded "$close_window" "$window" || fail "could not send the close request"
wait_for_client_end
[[ $status -eq 0 ]] || fail "the client ended with $status"
[[ ! -e $DRAVIKTV_HOME/DravikTV.sock ]] || fail "the instance socket was left behind"
echo "closing the window ended the client with 0"
