# Sourced by the program tests. Each test runs the program as a user of its
# own: a private home with its XDG folders and runtime folder (which holds the
# single-instance lock), removed at the end.
#   zm_begin PROGRAM TITLE   sets up the home; exports the environment
#   zm_start                 starts the program; its pid in $zm_pid (killed
#                            at the end should it still run)
#   zm_start_without_override  the same, with file modes binding the superuser
#   zm_wait_window           waits for its window, closing the tutorial the
#                            settings ask for; the id in $zm_window
#   zm_list_windows PID [PATTERN]  the visible windows of a process
#   zm_windows PID           the windows of a process with the title
#   zm_close                 closes it as a window manager would; answers its exit status
#   zm_user_file NAME        a file of the program's user folder (named after
#                            the installed AppName)
set -u

# How long one step may wait: machines under load start a program slowly, so
# a step waits up to a quarter of the test's own limit rather than a fixed
# count of polls.
zm_patience=$(( ${ZM_TEST_TIMEOUT:-600} / 4 ))

# zm_until_deadline: true while the step begun at $zm_step_start may wait on.
zm_until_deadline() {
  [ $((SECONDS - zm_step_start)) -lt "$zm_patience" ]
}

zm_begin() {
  zm_program=$1 zm_title=$2
  zm_home=$(mktemp -d)
  zm_pids=()
  trap zm_end EXIT
  mkdir -m 700 "$zm_home/run"
  export HOME=$zm_home XDG_DATA_HOME=$zm_home/.local/share XDG_CONFIG_HOME=$zm_home/.config
  export XDG_RUNTIME_DIR=$zm_home/run LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=
  zm_installed=$(dirname "$zm_program")/Config.txt
  zm_app_name=$(ini_get "$zm_installed" "" AppName) || zm_app_name="Content Zolt"
}

# Whatever the outcome, no program of the test outlives it.
zm_end() {
  for pid in "${zm_pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$zm_home"
}

# In a network namespace of its own when one may be made: the shipped skin
# searches for media servers, and no search may leave the machine.
# A program that ends with a failing status prints the stack of that end
# first (ZM_EXIT_TRACE, preloaded when the test names it).
zm_start() {
  local preload=${ZM_EXIT_TRACE:+LD_PRELOAD=$ZM_EXIT_TRACE}
  if unshare -n true 2>/dev/null; then
    unshare -n env $preload "$zm_program" &
  else
    env $preload "$zm_program" &
  fi
  zm_pid=$!
  zm_pids+=("$zm_pid")
}

# Starts the program as zm_start does, without the superuser's power over
# files whatever their mode and owner.
zm_start_without_override() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --bounding-set -dac_override,-dac_read_search "$zm_program" &
  else
    "$zm_program" &
  fi
  zm_pid=$!
  zm_pids+=("$zm_pid")
}

# zm_list_windows PID [PATTERN]: the visible windows of process PID, with a
# title the regular expression PATTERN finds when given. A window gone while
# the search reads it is left out: it does not end the search empty.
zm_list_windows() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/list_windows.py" "$@"
}

# The visible windows of process PID titled exactly $zm_title (the search
# takes the title as a pattern).
zm_windows() {
  local window
  for window in $(zm_list_windows "$1" "^${zm_title}\$"); do
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$zm_title" ] && echo "$window"
  done
}

zm_wait_window() {
  local tutorial show zm_step_start=$SECONDS
  zm_window=
  while [ -z "$zm_window" ]; do
    zm_until_deadline || zm_stall "$zm_pid" "no window titled '$zm_title' appeared"
    if ! kill -0 "$zm_pid" 2>/dev/null; then
      wait "$zm_pid"
      fail "the program ended with status $? before its window appeared"
    fi
    sleep 0.1
    zm_window=$(zm_windows "$zm_pid" | head -n 1)
  done
  # When the settings the program read ask for it (a missing entry does),
  # the tutorial shows over the window; it is closed.
  show=$(ini_get "$(zm_user_file Config.txt)" "" ShowTutorial 2>/dev/null) || show=yes
  [ "$show" = yes ] || return 0
  while zm_until_deadline; do
    tutorial=$(zm_list_windows "$zm_pid" '^Tutorial$' | head -n 1)
    if [ -n "$tutorial" ]; then
      python3 "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$tutorial"
      while [ -n "$(zm_list_windows "$zm_pid" '^Tutorial$')" ]; do
        zm_until_deadline || { echo "the tutorial did not close"; exit 1; }
        sleep 0.1
      done
      return 0
    fi
    sleep 0.1
  done
  echo "the tutorial did not show"; exit 1
}

zm_close() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$zm_window" || exit 1
  zm_wait_exit "program did not exit after its window was closed"
}

# One whole session: start, wait for the window, close; fails the test when
# the program does not end cleanly.
zm_session() {
  zm_start
  zm_wait_window
  zm_close || { echo "program exited with $?"; exit 1; }
}

zm_user_file() {
  echo "$XDG_DATA_HOME/$zm_app_name/$1"
}

# ini_get FILE GROUP KEY: the value of KEY in [GROUP] (GROUP empty: before any
# group); exits 1 when the key is missing.
ini_get() {
  awk -v group="$2" -v key="$3" '
    /^\[.*\]$/ { current = substr($0, 2, length($0) - 2); next }
    current == group && index($0, key "=") == 1 { print substr($0, length(key) + 2); found = 1; exit }
    END { exit !found }' "$1"
}

fail() {
  echo "FAILED: $*"; exit 1
}

# Waits for a message box of process PID titled CAPTION; its id in $zm_box.
zm_wait_box() {
  local window zm_step_start=$SECONDS
  while zm_until_deadline; do
    for window in $(zm_list_windows "$1" "^$2\$"); do
      zm_box=$window
      return
    done
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1"
      fail "the program ended with status $? without showing '$2'"
    fi
    sleep 0.1
  done
  zm_stall "$1" "no box titled '$2' appeared"
}

# Presses the default button of a box found by zm_wait_box. Tests share the
# display, and another one's window may take the focus first: pressed again
# until the box is gone.
zm_press_default() {
  local zm_step_start=$SECONDS
  while zm_until_deadline; do
    xdotool windowfocus --sync "$zm_box" key --clearmodifiers Return 2>/dev/null
    xdotool getwindowname "$zm_box" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "the box $zm_box took no answer"; exit 1
}

# Waits for the program to end (MESSAGE says what when it does not); answers
# its exit status.
zm_wait_exit() {
  local zm_step_start=$SECONDS
  while zm_until_deadline; do
    if ! kill -0 "$zm_pid" 2>/dev/null; then
      wait "$zm_pid"
      return
    fi
    sleep 0.1
  done
  zm_stall "$zm_pid" "${1:-program did not end}"
}

# zm_stall PID MESSAGE: fails a step the program PID kept waiting, after
# showing where it stands (its windows, and the stack of its main thread and
# the innermost frames of the others), so that a stall seen once on a busy
# machine can be told apart from a slow start. The message comes last, where
# the failure recap looks.
zm_stall() {
  local window
  for window in $(xdotool search --all --pid "$1" 2>/dev/null); do
    echo "window $window: '$(xdotool getwindowname "$window" 2>/dev/null)'"
  done
  if command -v gdb >/dev/null && kill -0 "$1" 2>/dev/null; then
    timeout 60 gdb -batch -nx -p "$1" -ex "set pagination off" -ex "thread apply all bt 4" -ex "thread 1" -ex bt \
      2>&1 | grep -E '^(Thread|#)'
  fi
  echo "$2"
  exit 1
}
