#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the headless ones with
# no display, then the GUI ones under a virtual display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZM_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
jobs=$(nproc)
status=0
env -u DISPLAY -u WAYLAND_DISPLAY ctest -L headless -j"$jobs" --output-on-failure --timeout 600 || status=1
# A GUI test process now and then dies before its first line when many start
# on one display at once; a failed GUI test is run once more.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest -L gui -j"$jobs" --output-on-failure --timeout 300 \
    --repeat until-pass:2 || status=1
exit $status
