#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the headless ones with
# no display, each GUI test on a virtual display of its own (Xvfb, started by
# the test process).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZM_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY ctest -j"$(nproc)" --output-on-failure || status=$?
if [ "$status" -ne 0 ]; then
    python3 "$root/scripts/failure-recap.py" "$build"
fi
exit "$status"
