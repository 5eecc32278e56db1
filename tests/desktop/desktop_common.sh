# Shared by the desktop tests: a virtual X server, the client under it, and
# bounded waits. Source it with the client executable in $client_exe; it
# sets $work, $DISPLAY, $DRAVIKTV_HOME and cleans up on exit.

require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (scripts/setup installs Xvfb, xdotool, imagemagick and x11-utils)"
      exit 77
    fi
  done
}

work=$(mktemp -d)
xvfb_pid=""
client_pid=""
extra_pids=()
cleanup() {
  [[ -n $client_pid ]] && kill -9 "$client_pid" 2>/dev/null || true
  local pid
  for pid in "${extra_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    for ((i = 0; i < 20; i++)); do kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# No single tool call may hang the test: each gets a bound of its own.
bounded() { timeout 10 "$@"; }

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

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  retry 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
}

export DRAVIKTV_HOME="$work/home"
export SDL_VIDEODRIVER=x11
unset DRAVIKTV_HEADLESS DRAVIKTV_DISPLAY DRAVIKTV_SCALE
# In a sanitizer build: the system's desktop libraries that SDL loads and
# unloads keep memory the leak checker cannot attribute.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

start_client() {
  "$client_exe" >"$work/client.log" 2>&1 &
  client_pid=$!
}

# Sets $window to the client's window. SDL may replace its X window once it
# starts drawing, so callers look again right before they use the id.
find_window() {
  kill -0 "$client_pid" 2>/dev/null || fail "the client ended before showing its window"
  window=$(bounded xdotool search --name '^DravikTV$' 2>/dev/null | head -n1)
  [[ -n $window ]]
}

# Waits up to 10 s for the client to end and sets $status to its exit status.
wait_for_client_end() {
  for ((i = 0; i < 100; i++)); do
    kill -0 "$client_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$client_pid" 2>/dev/null && fail "the client did not end"
  status=0
  wait "$client_pid" || status=$?
  client_pid=""
}
