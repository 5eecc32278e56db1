#!/usr/bin/env bash
# The client's window taken away underneath it, mid-session against the local
# test service: destroyed by another client (destroy), its X connection
# killed (kill), or the X server gone (server). The client shuts down in
# order (the guide cache and the clean-session mark written, the instance
# socket removed), says why on stderr and ends with status 1, not a crash.
# Usage: desktop_lost_window.sh destroy|kill|server DRAVIKTV CLOSE-WINDOW READ-SETTING TESTSERVICE
set -euo pipefail

loss=$1
client_exe=$2
close_window=$3
read_setting=$4
test_service=$5

source "$(dirname "${BASH_SOURCE[0]}")/desktop_common.sh"
require_tools Xvfb xdotool
start_xvfb

mkdir -p "$DRAVIKTV_HOME"
"$test_service" --port 0 --home "$DRAVIKTV_HOME" >"$work/service.log" 2>&1 &
extra_pids+=($!)
retry 100 grep -q '^HOST=' "$work/service.log" || fail "the test service did not start: $(cat "$work/service.log")"

start_client
# The data warning's "Continue" (F2) stores the warning choice and starts the
# first run's login. A key sent to a window SDL has just replaced is lost, so
# it is sent again while the choice is not stored.
continued() { "$read_setting" "$DRAVIKTV_HOME" NoDataWarningAtStartup >/dev/null; }
press_continue() {
  retry 200 find_window || fail "no window titled DravikTV appeared"
  bounded xdotool key --window "$window" F2 2>/dev/null || true
  retry 50 continued
}
for ((attempt = 0; attempt < 4; attempt++)); do
  press_continue && break
done
continued || fail "the data warning did not take Continue"
# Once a batch has followed the first lineup request, its answer has reached
# the client.
guide_answered() {
  local first
  first=$(grep -m1 -o '^batch [0-9]*: [^;]*lineup' "$work/service.log" | grep -o '[0-9]*' | head -n1) || return 1
  [[ -n $first ]] && grep -q "^batch $((first + 1)):" "$work/service.log"
}
retry 200 guide_answered || fail "the guide did not arrive: $(cat "$work/service.log")"
[[ $("$read_setting" "$DRAVIKTV_HOME" Session) == 1 ]] || fail "the session is not marked open"

retry 50 find_window || fail "the window went away"
case $loss in
  destroy) bounded "$close_window" --destroy "$window" || fail "could not destroy the window" ;;
  kill) bounded "$close_window" --kill "$window" || fail "could not kill the client's connection" ;;
  server)
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    ;;
  *) fail "unknown loss '$loss'" ;;
esac

wait_for_client_end
((status == 1)) || fail "the client ended with $status, not 1"
grep -q '^DravikTV: .*; shutting down$' "$work/client.log" || fail "no message says why the client ended"
[[ $("$read_setting" "$DRAVIKTV_HOME" Session) == 0 ]] || fail "the shut-down did not mark the session clean"
[[ -s $DRAVIKTV_HOME/cache/lineups/l0 ]] || fail "the guide cache was not written: $(ls -R "$DRAVIKTV_HOME")"
[[ ! -e $DRAVIKTV_HOME/DravikTV.sock ]] || fail "the instance socket was left behind"
echo "$loss: $(grep '^DravikTV: ' "$work/client.log" | head -n1); ended with 1 after an orderly shut-down"
