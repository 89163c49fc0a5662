#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Said before anything is installed or built, which takes a while.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "The program needs a graphical display and none is set." >&2
  echo "On a machine without one, give it a virtual display: xvfb-run -a $0" >&2
  exit 1
fi
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${ZM_BUILD_DIR:-$root/build}/bin/zoltmanager"
