#!/usr/bin/env bash
# start_and_close.sh PROGRAM WINDOW_TITLE
# Starts the program on the current display, waits for its main window, asks
# the window to close as a window manager would, and expects a clean exit.
set -u
program=$1 title=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config "$program" &
pid=$!
win=$(timeout 60 xdotool search --sync --onlyvisible --name "^${title}\$" | head -n 1)
if [ -z "$win" ]; then
  echo "no window titled '$title' appeared"; kill "$pid" 2>/dev/null; exit 1
fi
python3 "$(dirname "$0")/close_window.py" "$win" || { kill "$pid"; exit 1; }
for _ in $(seq 1 300); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"; rc=$?
    echo "program exited with $rc"; exit "$rc"
  fi
  sleep 0.1
done
echo "program did not exit after its window was closed"; kill -9 "$pid"; exit 1
