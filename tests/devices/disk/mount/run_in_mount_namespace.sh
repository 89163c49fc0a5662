#!/bin/sh
# Runs a test in a mount namespace of its own, where it may attach loop
# devices and mount without touching the machine's mount table. Exits 77
# (skipped), naming what was refused, where mount namespaces or loop devices
# are not permitted.
set -u
if ! refusal=$(unshare -m --propagation private true 2>&1); then
    echo "skipped: a private mount namespace was refused: $refusal"
    exit 77
fi
image=$(mktemp)
trap 'rm -f "$image"' EXIT
truncate -s 1M "$image"
if ! device=$(losetup --find --show "$image" 2>&1); then
    echo "skipped: no loop device may be attached: $device"
    exit 77
fi
losetup -d "$device"
unshare -m --propagation private "$@"
