#!/usr/bin/env bash
# Installs whatever of the project's Debian packages is missing; quick when
# nothing is. An argument names another list than scripts/debian-packages.txt.
# Another package manager at work (as often just after a machine starts) is
# waited for, up to $ZM_APT_LOCK_WAIT seconds (600 by default).
set -euo pipefail
list="${1:-$(dirname "$0")/debian-packages.txt}"
lock_wait=${ZM_APT_LOCK_WAIT:-600}
mapfile -t wanted < <(grep -v -e '^#' -e '^\s*$' "$list")

# One query for the whole list; a package dpkg never heard of prints nothing.
declare -A installed=()
while read -r status pkg; do
  [[ "$status" == installed ]] && installed[$pkg]=1
done < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for pkg in "${wanted[@]}"; do
  [[ -n "${installed[$pkg]:-}" ]] || missing+=("$pkg")
done
((${#missing[@]})) || exit 0

# apt waits for the package database's lock by itself, but not for the lock
# of its package lists: the update is tried again while another holds that.
update_lists() {
  local deadline=$((SECONDS + lock_wait)) errors
  errors=$(mktemp)
  until apt-get update 2>"$errors"; do
    cat "$errors" >&2
    if ! grep -q 'lists/lock' "$errors" || ((SECONDS >= deadline)); then
      rm -f "$errors"
      return 1
    fi
    echo "Waiting for another package manager to finish..." >&2
    sleep 5
  done
  cat "$errors" >&2
  rm -f "$errors"
}

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
update_lists
apt-get -o DPkg::Lock::Timeout="$lock_wait" install -y --no-install-recommends "${missing[@]}"
