#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the headless ones with
# no display, each GUI test on a virtual display of its own (Xvfb, started by
# the test process). Then the core and metadata tests once more, built with
# AddressSanitizer and UndefinedBehaviorSanitizer in a folder of their own
# (build-asan, or $ZM_SANITIZE_BUILD_DIR), so that the sanitizer build cannot
# break unseen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZM_BUILD_DIR:-$root/build}
sanitized=${ZM_SANITIZE_BUILD_DIR:-$root/build-asan}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
env -u DISPLAY -u WAYLAND_DISPLAY ctest -j"$(nproc)" --output-on-failure

cmake -S "$root" -B "$sanitized" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZM_SANITIZE=address,undefined
cmake --build "$sanitized" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target tests_core tests_metadata
cd "$sanitized"
env -u DISPLAY -u WAYLAND_DISPLAY ctest -j"$(nproc)" -L headless -L '^(core|metadata)$' --output-on-failure
