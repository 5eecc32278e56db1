#!/usr/bin/env bash
# Other programs the benchmarks measure beside the client, on the same
# addresses of the local stream server.
#
#   bench/peers.sh install        installs ffmpeg, VLC and GStreamer's gst-launch
#                                 with its X sink, with apt where missing (as
#                                 root, or through sudo); never fails
#   bench/peers.sh rtsp URL       ms for ffmpeg to decode the first video frame
#                                 of URL over RTSP (TCP), less its own start-up
#   bench/peers.sh http URL       ms for VLC to receive its first decoded
#                                 picture of the clip at URL, less its start-up
#   bench/peers.sh gst-usage URL SECONDS
#                                 what gst-launch playing URL in playbin into an
#                                 X window (ximagesink, on $DISPLAY) costs over
#                                 SECONDS once it plays: one line
#                                 "cpu=<% of a core> ctx=<switches/s> rss=<MB>
#                                 threads=<n> heap=<MB> program=<MB> libs=<MB>
#                                 other=<MB>" (bench/lib/usage.sh); with
#                                 GST_USAGE_LIBS=FILE, its resident libraries
#                                 ("<kB> <path>") go to FILE
#
# A first-frame measure prints one number (milliseconds, one run) on stdout
# and exits 0; a peer that cannot run prints why on stderr and exits 2. Every
# run is bounded by a time-out.
set -uo pipefail

now_ns() { date +%s%N; }
ms_between() { echo $((($2 - $1) / 1000000)); }

# VLC refuses to run as root.
as_user() {
  if [[ $(id -u) -eq 0 ]] && command -v runuser >/dev/null; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

install_peers() {
  local missing=()
  command -v ffmpeg >/dev/null || missing+=(ffmpeg)
  command -v cvlc >/dev/null || missing+=(vlc-bin vlc-plugin-base)
  command -v gst-launch-1.0 >/dev/null || missing+=(gstreamer1.0-tools)
  gst-inspect-1.0 ximagesink >/dev/null 2>&1 || missing+=(gstreamer1.0-x)
  ((${#missing[@]} == 0)) && return 0
  local sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "peers: cannot install ${missing[*]} (not root, no sudo)" >&2; return 0; }
    sudo_cmd=(sudo -n)
  fi
  export DEBIAN_FRONTEND=noninteractive
  { "${sudo_cmd[@]}" apt-get update -qq && "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
    >/dev/null 2>&1 || echo "peers: could not install ${missing[*]}" >&2
  return 0
}

rtsp_first_frame() {
  local url=$1
  command -v ffmpeg >/dev/null || { echo "ffmpeg is not installed" >&2; exit 2; }
  local t0 t1 t2 t3
  t0=$(now_ns)
  timeout 10 ffmpeg -nostdin -hide_banner -loglevel quiet -f lavfi -i color=black:s=16x16 -frames:v 1 -f null - ||
    { echo "ffmpeg does not run" >&2; exit 2; }
  t1=$(now_ns)
  t2=$(now_ns)
  timeout 10 ffmpeg -nostdin -hide_banner -loglevel quiet -rtsp_transport tcp -i "$url" -frames:v 1 -f null - ||
    { echo "ffmpeg did not decode a frame of $url" >&2; exit 2; }
  t3=$(now_ns)
  local start run
  start=$(ms_between "$t0" "$t1")
  run=$(ms_between "$t2" "$t3")
  echo $((run > start ? run - start : 0))
}

# Milliseconds from VLC's start to the line it logs on its first decoded
# picture; empty when it never comes. Once the reader has gone, VLC's next
# log line ends it (the pipeline waits for that).
vlc_first_picture() {
  local t0
  t0=$(now_ns)
  as_user timeout 10 cvlc -I dummy --no-video-title-show --vout=vdummy --aout=adummy -vv "$@" 2>&1 |
    while IFS= read -r line; do
      if [[ $line == *"Received first picture"* ]]; then
        ms_between "$t0" "$(now_ns)"
        break
      fi
    done
}

http_first_frame() {
  local url=$1
  command -v cvlc >/dev/null || { echo "VLC is not installed" >&2; exit 2; }
  local t0 t1 start run
  t0=$(now_ns)
  as_user timeout 10 cvlc -I dummy --vout=vdummy --aout=adummy vlc://quit >/dev/null 2>&1 ||
    { echo "VLC does not run" >&2; exit 2; }
  t1=$(now_ns)
  start=$(ms_between "$t0" "$t1")
  run=$(vlc_first_picture --play-and-exit "$url")
  [[ -n $run ]] || { echo "VLC showed no picture of $url" >&2; exit 2; }
  echo $((run > start ? run - start : 0))
}

# Audio goes to a fake sink in real time, as the client's does without a
# sound output, so both decode and drop the same audio.
gst_usage() {
  local url=$1 seconds=$2
  command -v gst-launch-1.0 >/dev/null || { echo "gst-launch-1.0 is not installed" >&2; exit 2; }
  gst-inspect-1.0 ximagesink >/dev/null 2>&1 || { echo "ximagesink is not installed" >&2; exit 2; }
  [[ -n ${DISPLAY:-} ]] || { echo "gst-usage needs an X display" >&2; exit 2; }
  source "$(dirname "${BASH_SOURCE[0]}")/lib/usage.sh"
  timeout $((seconds + 30)) gst-launch-1.0 -q playbin uri="$url" video-sink=ximagesink \
    audio-sink="fakesink sync=true" >/dev/null 2>&1 &
  local pid=$!
  # timeout forks the player: measure the player itself.
  local player=""
  for _ in $(seq 50); do
    player=$(pgrep -P "$pid" -x gst-launch-1.0 | head -n1)
    [[ -n $player ]] && break
    sleep 0.1
  done
  [[ -n $player ]] || { kill "$pid" 2>/dev/null; echo "gst-launch did not start" >&2; exit 2; }
  sleep 4 # connecting, prerolling
  if ! sample_usage "$player" "$seconds"; then
    wait "$pid" 2>/dev/null
    echo "gst-launch ended while playing $url" >&2
    exit 2
  fi
  local memory
  memory=$(memory_classes "$player") || memory=""
  [[ -n ${GST_USAGE_LIBS:-} ]] && memory_libraries "$player" >"$GST_USAGE_LIBS"
  kill "$player" 2>/dev/null
  wait "$pid" 2>/dev/null
  echo "cpu=$usage_cpu ctx=$usage_ctx rss=$usage_rss threads=$usage_threads $memory"
}

case ${1:-} in
  install) install_peers ;;
  rtsp) rtsp_first_frame "${2:?URL}" ;;
  http) http_first_frame "${2:?URL}" ;;
  gst-usage) gst_usage "${2:?URL}" "${3:?SECONDS}" ;;
  *)
    sed -n '2,24p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
