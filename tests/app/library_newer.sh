#!/usr/bin/env bash
# library_newer.sh PROGRAM WINDOW_TITLE
# A library written by a newer version (a higher version, a column every
# insert must fill) is named to the user once at start and opened read-only:
# the program runs on it and ends with status 0, the library exactly as it
# was, though photos wait in the Pictures folder and its first import is not
# recorded.
source "$(dirname "$0")/session.sh"
zm_begin "$1" "$2"
mkdir -p "$HOME/Pictures" "$XDG_CONFIG_HOME"
echo 'XDG_PICTURES_DIR="$HOME/Pictures"' >>"$XDG_CONFIG_HOME/user-dirs.dirs"
zm_session
library=$(zm_user_file Trovanel.db)
[ -f "$library" ] || fail "no library at $library"
convert -size 400x300 plasma:fractal -seed 1 -quality 95 "$HOME/Pictures/photo.jpg" || fail "convert failed"
pictures=$(sqlite3 "$library" "SELECT sql FROM sqlite_master WHERE name = 'PICTURES'")
sqlite3 "$library" "PRAGMA journal_mode = DELETE; UPDATE System SET DBVersion = 99, FirstImportDone = 0;
                    DROP TABLE PICTURES; ${pictures%)*}, Future TEXT NOT NULL);" >/dev/null ||
  fail "could not make the library newer"
before=$(md5sum <"$library")

zm_start
zm_wait_box "$zm_pid" "Library from a newer version"
zm_press_default
zm_wait_window
# The splash may still be going as the main window maps; a box would stay.
for _ in $(seq 150); do
  shown=$(zm_list_windows "$zm_pid")
  [ "$(echo "$shown" | wc -l)" = 1 ] && break
  sleep 0.1
done
[ "$(echo "$shown" | wc -l)" = 1 ] ||
  fail "a window besides the main one stayed: $(for w in $shown; do printf "'%s' " "$(xdotool getwindowname "$w")"; done)"
zm_close || fail "exit status $?"
[ "$(md5sum <"$library")" = "$before" ] || fail "the newer library was changed"
ls "$library".broken-* >/dev/null 2>&1 && fail "the newer library was kept aside"
[ "$(sqlite3 "$library" "SELECT count(*) FROM PICTURES")" = 0 ] || fail "photos went into the newer library"
echo "ok"
