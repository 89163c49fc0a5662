#!/usr/bin/env bash
# settings_faults.sh PROGRAM WINDOW_TITLE
# A settings file the program cannot read stays byte for byte what it was; a
# broken one is kept aside before the defaults take its place. Each time the
# user is told once, and the program starts and closes normally.
source "$(dirname "$0")/session.sh"
zm_begin "$1" "$2"
config=$(zm_user_file Config.txt)
zm_session

run_plain() { "$zm_program" & zm_pid=$!; zm_pids+=("$zm_pid"); }

# Answers the settings message and closes the program; fails unless it ends with 0.
answer_and_close() {
  zm_wait_box "$zm_pid" Settings
  zm_press_default
  zm_wait_window
  zm_close || fail "exit status $?"
}

# 1. Unreadable: untouched, content and mode.
chmod 000 "$config"
before=$(md5sum <"$config")
zm_start_without_override
answer_and_close
[ "$(stat -c %a "$config")" = 0 ] || fail "the unreadable file's mode changed to $(stat -c %a "$config")"
[ "$(md5sum <"$config")" = "$before" ] || fail "the unreadable file changed"
[ "$(ls -A "$(dirname "$config")" | grep -c Config)" = 1 ] || fail "files appeared beside it: $(ls -A "$(dirname "$config")")"
chmod 600 "$config"

# 2. Binary bytes, then a 64 MiB line: kept aside, replaced, start not hung.
aside="$config.broken-$(date +%F)"
head -c 65536 /dev/urandom >"$config"
before=$(md5sum <"$config")
run_plain
answer_and_close
[ "$(md5sum <"$aside")" = "$before" ] || fail "the broken file was not kept aside whole"
ini_get "$config" "" Version >/dev/null || fail "no fresh settings after the broken file"

{ printf 'Locale='; head -c $((64 << 20)) /dev/zero | tr '\0' x; } >"$config"
run_plain
answer_and_close
[ "$(stat -c %s "$aside-2")" = $((64 * 1024 * 1024 + 7)) ] || fail "the over-long file was not kept aside"
echo "ok"
