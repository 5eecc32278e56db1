#!/usr/bin/env bash
# What the real client costs on a desktop, beside its floor or peer in the
# same run: under a virtual X server, over the demo (the local test service
# and stream server on free ports, a temporary DRAVIKTV_HOME), driven by keys.
#
#   bench/client_usage.sh [SECONDS]     (default 20 s a measure)
#
# Prints one line per measure for scripts/bench:
#   ROW <measure> ours=<x> floor=<y> ratio=<floor/ours> goal=<g>
#   startup_ms          exec to the first picture in the window (median of 5)
#                       vs a bare SDL window on the same path (bench/window)
#   rss_main_menu_mb    resident memory on the main menu
#   cpu_guide_marquee   % of a core with the guide's marquee running
#   ctx_guide_marquee   context switches a second, all threads, same window
#   cpu_streaming       % of a core while a channel plays, vs gst-launch
#                       playbin into ximagesink on the same stream
#   rss_streaming_mb    resident memory while it plays, vs the same peer
#                       (and a line of where it is: heap, program, libraries,
#                       other, beside the peer's, and the libraries only the
#                       client has resident)
# A ratio below 1 means ours costs more. CLIENT_USAGE_SHOTS=DIR keeps a
# screenshot of each screen measured there. Needs the build (BUILD_DIR, default
# build/) with DravikTV, dravik-testservice, dravik-streams and
# bench_bare_window, and Xvfb and xdotool; the peer is installed by
# bench/peers.sh install.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
seconds="${1:-20}"
source "$root/bench/lib/usage.sh"

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "client_usage: $tool is not installed (scripts/setup)" >&2; exit 2; }
done
for exe in DravikTV dravik-testservice dravik-streams bench_bare_window; do
  [[ -x $build/bin/$exe ]] || { echo "client_usage: $build/bin/$exe is not built" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
client_pid=""
cleanup() {
  [[ -n $client_pid ]] && kill -9 "$client_pid" 2>/dev/null || true
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "client_usage: $*" >&2
  for log in "$work"/*.log; do
    [[ -f $log ]] && { echo "--- $log" >&2; tail -n 5 "$log" >&2; }
  done
  exit 1
}

now_ns() { date +%s%N; }

# Waits up to $1 tenths of a second for the command that follows.
retry() {
  local n=$1
  shift
  for ((i = 0; i < n; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

port_free() { ! timeout 1 bash -c "exec 3<>/dev/tcp/127.0.0.1/$1" 2>/dev/null; }
# Two free ports in a row (RTSP, and HTTP beside it).
free_port_pair() {
  local p
  for _ in $(seq 50); do
    p=$((20000 + RANDOM % 30000))
    port_free "$p" && port_free $((p + 1)) && { echo "$p"; return 0; }
  done
  return 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
retry 100 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_VIDEODRIVER=x11
unset DRAVIKTV_HEADLESS DRAVIKTV_DISPLAY DRAVIKTV_SCALE DRAVIKTV_TRACE

rtsp_port=$(free_port_pair) || fail "no free ports"
export DRAVIKTV_HOME="$work/home"
mkdir -p "$DRAVIKTV_HOME"
"$build/bin/dravik-streams" --port "$rtsp_port" --http-port $((rtsp_port + 1)) >"$work/streams.log" 2>&1 &
pids+=($!)
"$build/bin/dravik-testservice" --port 0 --home "$DRAVIKTV_HOME" --stream-port "$rtsp_port" >"$work/service.log" 2>&1 &
pids+=($!)
retry 100 grep -qs '^HOST=' "$work/service.log" || fail "the test service did not start"
retry 300 grep -qs 'live channels' "$work/streams.log" || fail "the stream server did not start"

# Milliseconds from exec to the "window-shown" line in the trace file of the
# program that follows; the program is then ended.
time_to_window() {
  local trace="$work/startup.trace" t0 t1 pid
  rm -f "$trace"
  t0=$(now_ns)
  DRAVIKTV_TRACE="$trace" "$@" >>"$work/startup.log" 2>&1 &
  pid=$!
  for _ in $(seq 5000); do
    grep -qs '^window-shown' "$trace" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.001
  done
  t1=$(now_ns)
  grep -qs '^window-shown' "$trace" || { kill -9 "$pid" 2>/dev/null; fail "$1 showed no picture"; }
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(((t1 - t0) / 1000000))
}

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# floor/ours for costs (higher is better; 1 on par).
ratio() { awk -v o="$1" -v f="$2" 'BEGIN {if (o > 0) printf "%.2f", f / o; else print "-"}'; }
row() { echo "ROW $1 ours=$2 floor=$3 ratio=$(ratio "$2" "$3") goal=$4"; }
row_alone() { echo "ROW $1 ours=$2 floor=- ratio=- goal=$3"; }

# Start-up, ours and the floor interleaved so a slow spell hits both.
ours=() floor=()
for _ in 1 2 3 4 5; do
  ours+=("$(time_to_window "$build/bin/DravikTV")")
  floor+=("$(time_to_window "$build/bin/bench_bare_window")")
done
startup_ours=$(median "${ours[@]}")
startup_floor=$(median "${floor[@]}")

seen=$(wc -l <"$work/service.log")
"$build/bin/DravikTV" >"$work/client.log" 2>&1 &
client_pid=$!
window=""
find_window() {
  kill -0 "$client_pid" 2>/dev/null || fail "the client ended"
  window=$(timeout 5 xdotool search --name '^DravikTV$' 2>/dev/null | head -n1)
  [[ -n $window ]]
}
key() {
  find_window || fail "the client's window went away"
  timeout 5 xdotool key --window "$window" "$1"
  sleep 0.4
}
shot() {
  [[ -n ${CLIENT_USAGE_SHOTS:-} ]] || return 0
  mkdir -p "$CLIENT_USAGE_SHOTS"
  find_window && timeout 5 import -window "$window" "$CLIENT_USAGE_SHOTS/$1.png" 2>/dev/null || true
}
retry 200 find_window || fail "no client window"
# The notice before the first connection: "Continue".
sleep 2
key F2
# Splash, log-in and the guide's first answers.
asked_for_guide() { tail -n +$((seen + 1)) "$work/service.log" | grep -q 'lineup'; }
retry 300 asked_for_guide || fail "the client did not ask for the guide"
sleep 3
shot main_menu
sample_usage "$client_pid" "$seconds" || fail "the client ended on the main menu"
menu_cpu=$usage_cpu menu_rss=$usage_rss menu_threads=$usage_threads

# The sixth bookmark opens the guide on a channel whose title runs as a marquee.
for _ in 1 2 3 4 5; do key Down; done
key Return
sleep 3
shot guide
sample_usage "$client_pid" "$seconds" || fail "the client ended on the guide"
guide_cpu=$usage_cpu guide_ctx=$usage_ctx

key Return
sleep 5
shot streaming
sample_usage "$client_pid" "$seconds" || fail "the client ended while streaming"
stream_cpu=$usage_cpu stream_rss=$usage_rss stream_threads=$usage_threads
stream_memory=$(memory_classes "$client_pid") || stream_memory=""
memory_libraries "$client_pid" >"$work/ours.libs" 2>/dev/null || true
kill "$client_pid" 2>/dev/null || true
wait "$client_pid" 2>/dev/null || true
client_pid=""

url="rtsp://127.0.0.1:$rtsp_port/ch1-240"
peer=$(GST_USAGE_LIBS="$work/peer.libs" "$root/bench/peers.sh" gst-usage "$url" "$seconds" || true)
peer_field() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p" <<<"$peer"; }
peer_cpu=$(peer_field cpu)
peer_rss=$(peer_field rss)
peer_threads=$(peer_field threads)
peer_heap=$(peer_field heap) peer_program=$(peer_field program) peer_libs=$(peer_field libs) peer_other=$(peer_field other)

echo "client_usage: $seconds s a measure; main menu ${menu_cpu}% ${menu_threads} threads;" \
  "streaming ${stream_threads} threads, gst-launch ${peer_threads:-?} threads"
# Where the streaming client's resident memory is, beside the peer's, and
# the libraries only it has resident (kB, largest first).
echo "client_usage: resident while streaming (MB): ours $stream_memory;" \
  "gst-launch heap=${peer_heap:-?} program=${peer_program:-?} libs=${peer_libs:-?} other=${peer_other:-?}"
if [[ -s $work/peer.libs ]]; then
  only=$(awk 'NR == FNR {peer[$2] = 1; next} !($2 in peer) {print $1, $2}' "$work/peer.libs" "$work/ours.libs" |
    sort -rn | head -n 8 | awk '{n = $2; sub(/.*\//, "", n); printf "%s%s %d", (NR > 1 ? ", " : ""), n, $1} END {print ""}')
  echo "client_usage: libraries resident only in ours (kB): $only"
fi
row startup_ms "$startup_ours" "$startup_floor" ">=0.91"
row_alone rss_main_menu_mb "$menu_rss" "<=40"
row_alone cpu_guide_marquee "$guide_cpu" "<=2"
row_alone ctx_guide_marquee "$guide_ctx" "-"
if [[ -n $peer_cpu ]]; then
  row cpu_streaming "$stream_cpu" "$peer_cpu" ">=0.83"
  row rss_streaming_mb "$stream_rss" "$peer_rss" "<=80MB"
else
  echo "client_usage: the gst-launch peer did not run (bench/peers.sh install)" >&2
  row_alone cpu_streaming "$stream_cpu" ">=0.83"
  row_alone rss_streaming_mb "$stream_rss" "<=80MB"
fi
