#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the headless ones with
# no display, each GUI test on a virtual display of its own (Xvfb, started by
# the test process). Then the headless core and metadata tests once more,
# built with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of
# their own (build-asan, or $ZM_SANITIZE_BUILD_DIR), so that the sanitizer
# build cannot break unseen: only those two suites, what they link and the
# runtime files they read are built, and they use the media fixtures the
# first run made.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZM_BUILD_DIR:-$root/build}
sanitized=${ZM_SANITIZE_BUILD_DIR:-$root/build-asan}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
# Most tests wait on windows, servers and players rather than compute, so
# a small machine runs six at once (three a processor on two). Beyond six,
# one a processor: more than that crowds the end-to-end cases' windows past
# their waits. Those cases and the program tests, which compute for long,
# count as two processors (PROCESSORS).
jobs=$(nproc)
if [ "$jobs" -lt 6 ]; then
    jobs=6
fi
status=0
env -u DISPLAY -u WAYLAND_DISPLAY ctest -j"$jobs" --output-on-failure || status=$?

ZM_BUILD_DIR=$sanitized ZM_BUILD_TARGETS="runtime_resources tests_core tests_metadata" "$root/scripts/build.sh" \
    -DZM_SANITIZE=address,undefined -DZM_FIXTURE_DIR="$build/fixtures"
cd "$sanitized"
sanitized_status=0
env -u DISPLAY -u WAYLAND_DISPLAY ctest -j"$jobs" -L headless -L '^(core|metadata)$' --output-on-failure \
    || sanitized_status=$?
# The failures are told again last, where a reader of the long log looks first.
if [ "$status" -ne 0 ]; then
    python3 "$root/scripts/failure-recap.py" "$build"
fi
if [ "$sanitized_status" -ne 0 ]; then
    python3 "$root/scripts/failure-recap.py" "$sanitized"
    status=$sanitized_status
fi
exit "$status"
