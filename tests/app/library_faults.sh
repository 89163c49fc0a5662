#!/usr/bin/env bash
# library_faults.sh PROGRAM WINDOW_TITLE
# A broken library is named to the user once at start. Quitting leaves it as
# it was; a fresh start keeps it aside, renamed with the date, and the
# program runs on a new library. Both ways the program ends with status 0.
source "$(dirname "$0")/session.sh"
zm_begin "$1" "$2"
zm_session
library=$(zm_user_file Trovanel.db)
[ -f "$library" ] || fail "no library at $library"
head -c 65536 /dev/urandom >"$library"
before=$(md5sum <"$library")

# Closing the question quits.
zm_start
zm_wait_box "$zm_pid" "Database Error"
python3 "$(dirname "$0")/close_window.py" "$zm_box"
zm_wait_exit
status=$?
[ "$status" = 0 ] || fail "quitting at the library question ended with status $status"
[ -n "$(zm_windows "$zm_pid")" ] && fail "a main window appeared"
[ "$(md5sum <"$library")" = "$before" ] || fail "quitting changed the broken library"
ls "$library".broken-* >/dev/null 2>&1 && fail "quitting kept a copy aside"

# The default answer starts afresh.
zm_start
zm_wait_box "$zm_pid" "Database Error"
zm_press_default
zm_wait_window
zm_close || fail "exit status $?"
aside="$library.broken-$(date +%F)"
[ "$(md5sum <"$aside")" = "$before" ] || fail "the broken library was not kept aside whole"
[ "$(sqlite3 "$library" "PRAGMA quick_check")" = ok ] || fail "the fresh library is not sound"
sqlite3 "$library" "SELECT count(*) FROM PICTURES" >/dev/null || fail "the fresh library has no PICTURES"

# Sound again: no question at the next start.
zm_session
echo "ok"
