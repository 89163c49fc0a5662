#!/bin/bash
# Inside the new network namespace: loopback and a veth pair v0/v1, media
# made by real tools, minidlna on v0 and the fake servers, then the test on
# v1. Usage: namespace_session.sh <minidlnad> <test binary> [arguments]
# With ZM_DLNA_SERVER_LATE=1 minidlna only reads its media and stops: the
# test starts it when it is ready, by running the script
# $ZM_DLNA_START_SERVER (which returns at once).
set -eu
server=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
finish() {
    status=$?
    if [ -s "$work/server.pid" ]; then
        pids+=("$(cat "$work/server.pid")")
    fi
    for pid in "${pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ "$status" != 0 ] && [ -f "$work/minidlna.log" ]; then
        echo "--- minidlna's log"; tail -60 "$work/minidlna.log"
    fi
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT

ip link set lo up
ip link add v0 type veth peer name v1
ip addr add 192.0.2.1/24 dev v0
ip addr add 192.0.2.2/24 dev v1
ip link set v0 up
ip link set v1 up
# The control point's searches go by the routing table (libupnp sets no
# usable multicast interface on its IPv4 search socket).
ip route add 224.0.0.0/4 dev v1
# Both ends live in this namespace: a packet from one local address to the
# other must not be dropped as a martian.
for interface in all default lo v0 v1; do
    sysctl -qw "net.ipv4.conf.$interface.accept_local=1" "net.ipv4.conf.$interface.rp_filter=0"
done

media=$work/media
mkdir -p "$media/music" "$media/pictures" "$media/video" "$work/db"
sox -q -n -r 44100 -c 2 "$work/tone.wav" synth 1 sine 440
sox -q -n -r 44100 -c 2 "$work/blue.wav" synth 3 sine 440
lame --quiet --tt Blue --ta Ann --tl Sea --tn 7 "$work/blue.wav" "$media/music/blue.mp3"
seq -w 2 120 | xargs -P 8 -I{} lame --quiet --tt "Song {}" --ta Band --tl Many "$work/tone.wav" "$media/music/song{}.mp3"
convert -size 64x48 gradient:red-blue "$media/pictures/harbour.jpg"
convert -size 640x480 gradient:green-yellow "$media/pictures/meadow.jpg"
convert -size 1920x1080 plasma:fractal -seed 7 "$media/pictures/storm.jpg"
ffmpeg -loglevel error -f lavfi -i testsrc=size=64x48:rate=10 -t 3 -pix_fmt yuv420p "$media/video/clip.mp4"

cat > "$work/minidlna.conf" <<CONF
network_interface=v0
port=8200
media_dir=A,$media/music
media_dir=P,$media/pictures
media_dir=V,$media/video
friendly_name=P3TestServer
inotify=no
db_dir=$work/db
# Its own log file must not be the one its output goes to: two writers
# at different offsets overwrite each other's lines.
log_dir=$work/db
CONF
cat > "$work/start-server" <<START
#!/bin/bash
# minidlna in the background; its process id lands in server.pid.
"$server" -d -f "$work/minidlna.conf" -P "$work/minidlna.pid" > "$work/minidlna.log" 2>&1 &
echo \$! > "$work/server.pid"
START
chmod +x "$work/start-server"
export ZM_DLNA_START_SERVER=$work/start-server ZM_DLNA_SERVER_LOG=$work/minidlna.log
export ZM_DLNA_UPDATES=$work/updates.jsonl ZM_DLNA_RELEASE=$work/release ZM_DLNA_BROWSES=$work/browses.txt
export ZM_DLNA_FAKE_PORT=8300
fakes=5
python3 "$here/dlna_peer.py" fake-servers 192.0.2.1 "$fakes" "$here/fake_layouts.json" > "$work/fake.log" 2>&1 &
pids+=($!)
"$work/start-server"
python3 "$here/dlna_peer.py" wait-line "$work/minidlna.log" "Initial file scan completed" 120
if [ "${ZM_DLNA_SERVER_LATE:-}" = 1 ]; then
    # The server has read its media: started again later it serves that
    # database at once instead of answering from a scan still under way.
    first=$(cat "$work/server.pid")
    kill -TERM "$first"
    while kill -0 "$first" 2>/dev/null; do sleep 0.1; done
    : > "$work/server.pid"
else
    export ZM_DLNA_SERVER_PID=$(cat "$work/server.pid")
    # Counts of 0 may still come while the scan's last writes settle: wait
    # until all music ("1$4"), all pictures ("3$B") and all videos ("2$8")
    # are listed.
    for kind in '1$4:120' '3$B:3' '2$8:1'; do
        python3 "$here/dlna_peer.py" wait-browse "http://192.0.2.1:8200/ctl/ContentDir" "${kind%%:*}" "${kind##*:}" 120
    done
fi
export ZM_DLNA_MEDIA=$media
export ZM_DLNA_FAKE_IDS=$(python3 "$here/dlna_peer.py" fake-ids "$fakes")
export ZM_DLNA_FAKE_BASE=http://192.0.2.1:$ZM_DLNA_FAKE_PORT
"$@"
