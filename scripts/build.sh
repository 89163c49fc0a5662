#!/usr/bin/env bash
# Configures and builds into build/ (or $ZM_BUILD_DIR): every target, or only
# those named in $ZM_BUILD_TARGETS (blank-separated).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZM_BUILD_DIR:-$root/build}
targets=()
for target in ${ZM_BUILD_TARGETS:-}; do
  targets+=(--target "$target")
done
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
