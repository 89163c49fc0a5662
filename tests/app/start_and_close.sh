#!/usr/bin/env bash
# start_and_close.sh PROGRAM WINDOW_TITLE
# Starts the program on the current display, waits for its main window, asks
# the window to close as a window manager would, and expects a clean exit.
source "$(dirname "$0")/session.sh"
zm_begin "$1" "$2"
zm_start
zm_wait_window
zm_close
rc=$?
echo "program exited with $rc"
exit "$rc"
