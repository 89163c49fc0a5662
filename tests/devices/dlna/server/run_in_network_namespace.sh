#!/bin/bash
# Runs the DLNA server test in a network namespace of its own with a real
# media server (minidlna, unpacked from its Debian package, never installed
# as a service) and fake servers beside it. Exits 77 (skipped) only when a
# network namespace is refused; every other failure fails.
set -u
if ! refusal=$(unshare -n true 2>&1); then
    echo "network namespaces are not permitted here: $refusal"
    exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
cache=${ZM_DLNA_CACHE:?}
server=$cache/root/usr/sbin/minidlnad
if [ ! -x "$server" ]; then
    mkdir -p "$cache" || exit 1
    download=$(mktemp -d) || exit 1
    # apt-get download works as any user only in a folder _apt may write.
    chmod 777 "$download"
    if ! (cd "$download" && apt-get download -q minidlna >&2) || ! dpkg -x "$download"/minidlna_*.deb "$cache/root"; then
        echo "minidlna could not be fetched and unpacked"
        rm -rf "$download"
        exit 1
    fi
    rm -rf "$download"
fi
exec unshare -n bash "$here/namespace_session.sh" "$server" "$@"
