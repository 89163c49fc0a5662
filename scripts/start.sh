#!/usr/bin/env bash
# Installs what is missing, builds the program (and what it reads beside it),
# and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Installed first: on a machine without a display, the virtual display the
# hint below names is among the packages.
"$root/scripts/install-deps.sh"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "The program needs a graphical display and none is set." >&2
  echo "On a machine without one, give it a virtual display: xvfb-run -a bash $0" >&2
  exit 1
fi
ZM_BUILD_TARGETS=zoltmanager "$root/scripts/build.sh"
exec "${ZM_BUILD_DIR:-$root/build}/bin/zoltmanager"
