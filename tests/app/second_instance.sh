#!/usr/bin/env bash
# second_instance.sh PROGRAM WINDOW_TITLE
# A second start under the same user says in one box that the program runs
# already, and ends once it is answered, leaving the settings alone; the
# first instance runs on. A lock file left by a killed instance, naming a
# process that now is another one, stops no start. A lock file that cannot
# be opened (a dangling symbolic link, a file of another user) is told in one
# box, and the start ends without opening the library; the file stays.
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

library=$(zm_user_file Trovanel.db)
library_before=$(md5sum <"$library")
before=$(md5sum <"$config")
for lock_case in symlink foreign; do
  rm -f "$lock"
  if [ "$lock_case" = symlink ]; then
    ln -s "$(dirname "$lock")/nowhere" "$lock"
    zm_start
  else
    echo "$$" >"$lock"
    chmod 600 "$lock"
    chown 65534:65534 "$lock" 2>/dev/null || chmod 000 "$lock"
    zm_start_without_override
  fi
  lock_before=$(stat -c '%F %u %a %s' "$lock")
  zm_wait_box "$zm_pid" "$zm_title"
  [ "$(zm_list_windows "$zm_pid" | wc -l)" = 1 ] || fail "$lock_case lock: more than the box showed"
  zm_press_default
  zm_wait_exit "$lock_case lock: the start still runs after its box was answered"
  [ "$(stat -c '%F %u %a %s' "$lock")" = "$lock_before" ] || fail "$lock_case lock: the lock file changed"
  [ -e "$(dirname "$lock")/nowhere" ] && fail "$lock_case lock: the link's target was made"
  for name in Trovanel.db-wal Trovanel.db-shm Trovanel.db-journal; do
    [ -e "$(zm_user_file "$name")" ] && fail "$lock_case lock: the library was opened ($name)"
  done
  [ "$(md5sum <"$library")" = "$library_before" ] || fail "$lock_case lock: the library changed"
  [ "$(md5sum <"$config")" = "$before" ] || fail "$lock_case lock: the settings changed"
done
echo "ok"
