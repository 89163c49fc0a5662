#!/usr/bin/env bash
# second_instance.sh PROGRAM WINDOW_TITLE
# A second start under the same user ends within 2 s, opens no window (nor
# message box) and leaves the settings alone; the first instance runs on.
source "$(dirname "$0")/session.sh"
zm_begin "$1" "$2"
zm_start
first=$zm_pid
zm_wait_window
config=$(zm_user_file Config.txt)
before=$(md5sum <"$config")

zm_start
second=$zm_pid
started=$(date +%s%N)
while kill -0 "$second" 2>/dev/null; do
  [ -n "$(xdotool search --onlyvisible --pid "$second" 2>/dev/null)" ] && fail "the second instance opened a window"
  (( ($(date +%s%N) - started) / 1000000 > 2000 )) && fail "the second instance still runs after 2 s"
  sleep 0.05
done
wait "$second"
[ "$(md5sum <"$config")" = "$before" ] || fail "the second instance changed Config.txt"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"
[ "$(zm_windows "$first" | wc -l)" = 1 ] || fail "the first instance lost its window"

zm_pid=$first
zm_close || fail "first instance exited with $?"
echo "ok"
