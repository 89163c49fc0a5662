#!/bin/bash
# Runs the test in a network namespace (a loopback of its own) and a mount
# namespace with an empty /run. Exits 77 (skipped) only when the namespaces
# are refused; every other failure fails.
set -u
if ! refusal=$(unshare -n -m true 2>&1); then
    echo "network and mount namespaces are not permitted here: $refusal"
    exit 77
fi
exec unshare -n -m bash -c 'set -e; ip link set lo up; mount -t tmpfs tmpfs /run; exec "$@"' isolated "$@"
