#!/usr/bin/env bash
# second_instance.sh PROGRAM WINDOW_TITLE
# A second start under the same user ends by itself, opens no window (nor
# message box) and leaves the settings alone; the first instance runs on.
source "$(dirname "$0")/session.sh"
zm_begin "$1" "$2"
zm_start
first=$zm_pid
zm_wait_window
config=$(zm_user_file Config.txt)
before=$(md5sum <"$config")

(
  "$zm_program" &
  echo $! >"$zm_home/second.pid"
  wait $!
  echo ended >"$zm_home/second.ended"
) &
zm_pids+=($!)
until [ -s "$zm_home/second.pid" ]; do sleep 0.01; done
second=$(cat "$zm_home/second.pid")
zm_pids+=("$second")
zm_step_start=$SECONDS
while zm_until_deadline; do
  [ -s "$zm_home/second.ended" ] && break
  [ -n "$(xdotool search --onlyvisible --pid "$second" 2>/dev/null)" ] && fail "the second instance opened a window"
  sleep 0.05
done
[ -s "$zm_home/second.ended" ] || fail "the second instance still runs after $zm_patience s"
[ "$(md5sum <"$config")" = "$before" ] || fail "the second instance changed Config.txt"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"
[ "$(zm_windows "$first" | wc -l)" = 1 ] || fail "the first instance lost its window"

zm_pid=$first
zm_close || fail "first instance exited with $?"
echo "ok"
