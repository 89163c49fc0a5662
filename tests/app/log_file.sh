#!/usr/bin/env bash
# log_file.sh PROGRAM WINDOW_TITLE
# With LogToFile set, Logfile.txt in the user folder is emptied at each start.
source "$(dirname "$0")/session.sh"
zm_begin "$1" "$2"
zm_session
config=$(zm_user_file Config.txt)
log=$(zm_user_file Logfile.txt)
sed -i 's/^LogToFile=.*/LogToFile=1/' "$config"
grep -qx LogToFile=1 "$config" || fail "could not switch the log file on"
echo "line of an earlier run" >"$log"
zm_session
[ -f "$log" ] || fail "no log file"
grep -q "earlier run" "$log" && fail "the log file was not truncated"
grep -qvE '^[0-9]{2}:[0-9]{2}:[0-9]{2}: ' "$log" && fail "a log line without a time stamp: $(cat "$log")"
echo "ok"
