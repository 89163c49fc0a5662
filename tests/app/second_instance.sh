#!/usr/bin/env bash
# second_instance.sh PROGRAM WINDOW_TITLE
# A second start under the same user says in one box that the program runs
# already, and ends once it is answered, leaving the settings alone; the
# first instance runs on. A lock file left by a killed instance, naming a
# process that now is another one, stops no start.
source "$(dirname "$0")/session.sh"
zm_begin "$1" "$2"
lock=$(zm_user_file "ZoltManager-$(id -un)")
mkdir -p "$(dirname "$lock")"
sleep 600 &
zm_pids+=("$!")
echo "$!" >"$lock"
zm_start
first=$zm_pid
zm_wait_window
config=$(zm_user_file Config.txt)
before=$(md5sum <"$config")

zm_start
second=$zm_pid
zm_wait_box "$second" "$zm_title"
[ "$(zm_list_windows "$second" | wc -l)" = 1 ] ||
  fail "the second instance opened more than its box"
zm_press_default
zm_wait_exit "the second instance still runs after its box was answered"
[ "$(md5sum <"$config")" = "$before" ] || fail "the second instance changed Config.txt"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"
[ "$(zm_windows "$first" | wc -l)" = 1 ] || fail "the first instance lost its window"

zm_pid=$first
zm_close || fail "first instance exited with $?"
echo "ok"
