#!/usr/bin/env bash
# library_faults.sh PROGRAM WINDOW_TITLE
# A broken library is named to the user once at start. Quitting leaves it as
# it was; a fresh start keeps it aside, renamed with the date, and the
# program runs on a new library. Both ways the program ends with status 0.
# A library whose integrity report runs to a hundred lines brings the
# question alone, within the screen: the report is left to the log file.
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

rm -f "$library"*
sqlite3 "$library" "CREATE TABLE Filler (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n
  WHERE i < 3000) INSERT INTO Filler SELECT printf('%0500d', i) FROM n;
  PRAGMA writable_schema = ON; DELETE FROM sqlite_master WHERE name = 'Filler'"
[ "$(sqlite3 "$library" "PRAGMA quick_check" | wc -l)" -gt 50 ] || fail "the library's report is short"
zm_start
zm_wait_box "$zm_pid" "Database Error"
# Titled windows only: the toolkit keeps an untitled one of its own.
titles=$(for b in $(zm_list_windows "$zm_pid"); do xdotool getwindowname "$b"; done | grep .)
[ "$titles" = "Database Error" ] || fail "boxes besides the question: $titles"
height=$(xdotool getwindowgeometry --shell "$zm_box" | sed -n 's/^HEIGHT=//p')
screen=$(xdotool getdisplaygeometry | cut -d' ' -f2)
[ "$height" -le "$screen" ] || fail "the question is $height px high on a $screen px screen"
python3 "$(dirname "$0")/close_window.py" "$zm_box"
zm_wait_exit
echo "ok"
