#!/usr/bin/env bash
# scripts/run started while a demo runs on its folder, while a client runs on
# it alone, or while a stream port is taken: it says which, exits with 1, and
# leaves every file of the folder as it was. A cmake on the PATH that fails
# loudly stands for the build, so a guard that lets the run through shows
# without building anything.
# Usage: run_guards.sh SCRIPTS/RUN DRAVIKTV DRAVIK-STREAMS
set -euo pipefail

run_script=$1
client_exe=$2
streams_exe=$3

work=$(mktemp -d)
holder_pid=""
cleanup() {
  if [[ -n $holder_pid ]]; then
    kill "$holder_pid" 2>/dev/null || true
    wait "$holder_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mkdir -p "$work/bin"
printf '#!/bin/sh\necho "cmake was called"\nexit 1\n' >"$work/bin/cmake"
chmod +x "$work/bin/cmake"

# Waits (about $1 tenths of a second) until the command that follows succeeds.
retry() {
  local n=$1
  shift
  for ((i = 0; i < n; i++)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  "$@"
}

# A demo folder as a running demo leaves it.
make_home() {
  rm -rf "$work/home"
  mkdir -p "$work/home"
  printf 'HOST=127.0.0.1:40001\nPOST /cgi-bin/...\n' >"$work/home/testservice.log"
  printf 'dravik-streams: 20 live channels\n' >"$work/home/streams.log"
  printf 'settings\n' >"$work/home/registry-machine.dat"
}

# Every file of the folder with its checksum, the locks left out.
snapshot() {
  (cd "$work/home" && find . -type f ! -name '*.lock' ! -name '*.sock' -print0 | sort -z | xargs -0 md5sum)
}

stop_holder() {
  kill "$holder_pid" 2>/dev/null || true
  wait "$holder_pid" 2>/dev/null || true
  holder_pid=""
}

# expect_refusal NAME TEXT: scripts/run on the folder exits with 1, prints
# TEXT and changes no file.
expect_refusal() {
  local name=$1 text=$2 before status=0
  before=$(snapshot)
  PATH="$work/bin:$PATH" DISPLAY=:invalid DRAVIKTV_HOME="$work/home" BUILD_DIR="$work/build" \
    timeout 60 bash "$run_script" >"$work/out" 2>&1 </dev/null || status=$?
  [[ $status -eq 1 ]] || fail "$name: exit status $status, not 1"
  grep -qF -- "$text" "$work/out" || fail "$name: no \"$text\" in: $(cat "$work/out")"
  grep -q "cmake was called" "$work/out" && fail "$name: it went on to the build"
  [[ $(snapshot) == "$before" ]] || fail "$name: the folder's files changed"
  [[ ! -e $work/build ]] || fail "$name: a build folder was made"
  rm -rf "$work/build"
}

# Another scripts/run holds the demo's lock.
make_home
bash -c 'exec 9>>"$1" && flock 9 && exec sleep 60' _ "$work/home/run.lock" &
holder_pid=$!
retry 50 bash -c '! flock -n "$1" true' _ "$work/home/run.lock" || fail "the lock holder did not start"
expect_refusal "second demo" "a demo is already running on $work/home"
stop_holder

# A client started by hand on the folder.
make_home
DRAVIKTV_HOME="$work/home" DRAVIKTV_HEADLESS=1 "$client_exe" >"$work/client.log" 2>&1 &
holder_pid=$!
retry 100 test -S "$work/home/DravikTV.sock" || fail "the client did not start: $(cat "$work/client.log")"
before_logs=$(cd "$work/home" && md5sum testservice.log streams.log)
PATH="$work/bin:$PATH" DISPLAY=:invalid DRAVIKTV_HOME="$work/home" BUILD_DIR="$work/build" \
  timeout 60 bash "$run_script" >"$work/out" 2>&1 </dev/null && fail "client running: scripts/run did not refuse"
grep -qF "DravikTV is already running on $work/home" "$work/out" || fail "client running: no message in: $(cat "$work/out")"
[[ $(cd "$work/home" && md5sum testservice.log streams.log) == "$before_logs" ]] || fail "client running: the logs changed"
stop_holder

# The stream server's HTTP port is taken (by a stream server on another RTSP
# port, or by whatever already holds it).
make_home
listening() { (exec 3<>/dev/tcp/127.0.0.1/8555) 2>/dev/null; }
for _ in 1 2 3; do # a random RTSP port may be taken too
  "$streams_exe" --port $((20000 + RANDOM % 20000)) --http-port 8555 >"$work/streams.log" 2>&1 &
  holder_pid=$!
  retry 50 listening && break
  stop_holder
done
listening || fail "nothing listens on 8555: $(cat "$work/streams.log")"
expect_refusal "port taken" "8555 (HTTP)"
stop_holder

((failures == 0)) || exit 1
echo "scripts/run refused a second demo, a running client and a taken port, changing nothing"
