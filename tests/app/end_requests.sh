#!/usr/bin/env bash
# end_requests.sh PROGRAM WINDOW_TITLE
# SIGTERM, SIGINT and SIGHUP close the program as its close button does: exit
# status 0 and no lock left behind. The lock lies beside the library, with a
# runtime folder or without; a lock whose process died does not stop the next
# start; no empty folder appears in the home folder.
source "$(dirname "$0")/session.sh"
zm_begin "$1" "$2"
user=$(id -un)

end_by() {  # SIGNAL LOCK
  zm_start
  zm_wait_window
  [ -e "$2" ] || fail "no lock at $2 while running"
  kill -s "$1" "$zm_pid"
  zm_wait_exit
  status=$?
  [ "$status" = 0 ] || fail "$1 ended the program with status $status"
  [ -e "$2" ] && fail "$1 left the lock $2 behind"
  return 0
}

lock=$(zm_user_file "ZoltManager-$user")
for signal in TERM INT HUP; do
  end_by "$signal" "$lock"
done

unset XDG_RUNTIME_DIR
end_by TERM "$lock"

# A lock left by a process that died without any shutdown.
zm_start
zm_wait_window
kill -9 "$zm_pid"
wait "$zm_pid" 2>/dev/null
[ -e "$lock" ] || fail "the killed program left no lock to test with"
end_by TERM "$lock"

leftovers=$(cd "$HOME" && ls -A | grep -v -x -e .cache -e .local -e .config -e run)
[ -z "$leftovers" ] || fail "the home folder got: $leftovers"
echo "ok"
