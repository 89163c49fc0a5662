#!/bin/bash
# Inside the new network namespace: loopback and a veth pair v0/v1, media
# made by real tools, minidlna, gerbera and rygel on v0, a second minidlna
# that serves its folders as they are on disk ("FolderServer") and the fake
# servers, then the test on v1.
# Usage: namespace_session.sh <minidlnad> <test binary> [arguments]
# With ZM_DLNA_SERVER_LATE=1 the four real servers only read their media and
# stop: the test starts each when it is ready, by running the script
# $ZM_DLNA_START_SERVER (minidlna), $ZM_DLNA_START_GERBERA,
# $ZM_DLNA_START_RYGEL or $ZM_DLNA_START_FOLDERS (all return at once).
set -eu
server=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
finish() {
    status=$?
    for started in server gerbera rygel folders; do
        if [ -s "$work/$started.pid" ]; then
            pids+=("$(cat "$work/$started.pid")")
        fi
    done
    for pid in "${pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ "$status" != 0 ]; then
        for log in minidlna gerbera rygel folders; do
            if [ -f "$work/$log.log" ]; then
                echo "--- $log's log"; tail -60 "$work/$log.log"
            fi
        done
    fi
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT

ip link set lo up
# gerbera binds the interface's IPv6 address too, which is refused while it
# is still being checked for duplicates.
sysctl -qw net.ipv6.conf.all.accept_dad=0 net.ipv6.conf.default.accept_dad=0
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
ffmpeg -loglevel error -f lavfi -i testsrc=size=64x48:rate=10 -t 8 -pix_fmt yuv420p "$media/video/clip.mp4"

# The folder server's media, as a user keeps them: songs by artist and
# album (MP3, FLAC and Ogg), photos by year and album, clips in two folders.
fmedia=$work/folder-media
mkdir -p "$fmedia/Music/Ann/Sea" "$fmedia/Music/Bob/Land" "$fmedia/Pictures/2021" "$fmedia/Pictures/2022" \
    "$fmedia/Pictures/Album 1" "$fmedia/Videos/Camera" "$fmedia/Videos/Clips" "$work/folders-db"
lame --quiet --tt "Shore" --ta Ann --tl Sea --tn 1 "$work/tone.wav" "$fmedia/Music/Ann/Sea/shore.mp3"
lame --quiet --tt "Tide" --ta Ann --tl Sea --tn 2 "$work/tone.wav" "$fmedia/Music/Ann/Sea/tide.mp3"
ffmpeg -loglevel error -i "$work/tone.wav" -metadata title=Field -metadata artist=Bob -metadata album=Land \
    -c:a flac "$fmedia/Music/Bob/Land/field.flac"
ffmpeg -loglevel error -i "$work/tone.wav" -metadata title=Hill -metadata artist=Bob -metadata album=Land \
    -c:a libvorbis "$fmedia/Music/Bob/Land/hill.ogg"
convert -size 64x48 gradient:red-blue "$fmedia/Pictures/2021/dune.jpg"
convert -size 320x240 gradient:green-yellow "$fmedia/Pictures/2021/fern.jpg"
convert -size 200x150 plasma:fractal -seed 3 "$fmedia/Pictures/2022/glacier.jpg"
convert -size 120x90 gradient:orange-purple "$fmedia/Pictures/Album 1/heath.jpg"
cp "$media/video/clip.mp4" "$fmedia/Videos/Camera/A beach.mp4"
cp "$media/video/clip.mp4" "$fmedia/Videos/Camera/B garden.mp4"
cp "$media/video/clip.mp4" "$fmedia/Videos/Clips/C street.mp4"

# gerbera's media: songs and a photo named beyond ASCII, a clip.
gmedia=$work/gerbera-media
mkdir -p "$gmedia/music" "$gmedia/photos" "$gmedia/video" "$work/gerbera"
lame --quiet --tt "Ærø vals" --ta "Åse" --tl "Fjord" --tn 1 "$work/tone.wav" "$gmedia/music/aero.mp3"
lame --quiet --tt "Čajovna" --ta "Åse" --tl "Fjord" --tn 2 "$work/tone.wav" "$gmedia/music/cajovna.mp3"
lame --quiet --tt "Grüße" --ta "Åse" --tl "Fjord" --tn 3 "$work/tone.wav" "$gmedia/music/gruesse.mp3"
convert -size 64x48 gradient:red-blue "$gmedia/photos/Ørestad café.jpg"
convert -size 640x480 gradient:green-yellow "$gmedia/photos/meadow.jpg"
cp "$media/video/clip.mp4" "$gmedia/video/clip.mp4"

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
# The folder server: one media folder of every kind, and the folder view as
# the root: the root's containers are the folder's own (Music, Pictures,
# Videos), with no container of all songs, photos or clips. It watches its
# folders: a file added while a test runs is served at once.
cat > "$work/folders.conf" <<CONF
network_interface=v0
port=8202
media_dir=$fmedia
root_container=B
friendly_name=FolderServer
uuid=4d696e69-444c-164e-9d41-f01de25e7e11
inotify=yes
db_dir=$work/folders-db
log_dir=$work/folders-db
CONF
cat > "$work/start-folders" <<START
#!/bin/bash
# The folder server in the background (its arguments added, such as
# "-p PORT"); its process id lands in folders.pid.
"$server" -d -f "$work/folders.conf" -P "$work/folders-minidlna.pid" "\$@" >> "$work/folders.log" 2>&1 &
echo \$! > "$work/folders.pid"
START
chmod +x "$work/start-folders"
# gerbera makes its configuration and database in its home at the first
# start, which also adds the media.
if ! command -v gerbera > /dev/null; then
    echo "gerbera is not installed (see scripts/debian-packages.txt)"
    exit 1
fi
cat > "$work/start-gerbera" <<START
#!/bin/bash
# gerbera in the background; its process id lands in gerbera.pid.
gerbera -m "$work/gerbera" -f home -e v0 -p 49494 "\$@" -l "$work/gerbera.log" > /dev/null 2>&1 &
echo \$! > "$work/gerbera.pid"
START
chmod +x "$work/start-gerbera"
export ZM_DLNA_START_SERVER=$work/start-server ZM_DLNA_SERVER_LOG=$work/minidlna.log
export ZM_DLNA_START_GERBERA=$work/start-gerbera ZM_DLNA_MENDED=$work/mended ZM_DLNA_FROZEN=$work/frozen
# rygel shares gerbera's media. Its settings, database and description live
# in a home of its own; the user settings leave only the folder export on
# (the system's add a renderer and desktop indexers). No session bus: it
# needs none for this. It reads no tags: it would read each file through
# GStreamer with a limit of 10 s that includes loading the decoders, and
# leave out what a busy machine does not read in time. Its titles are then
# the file names, and each kind is known by its file's type.
if ! command -v rygel > /dev/null; then
    echo "rygel is not installed (see scripts/debian-packages.txt)"
    exit 1
fi
rhome=$work/rygel
mkdir -p "$rhome/config"
cat > "$rhome/config/rygel.conf" <<CONF
[general]
ipv6=false
[MediaExport]
enabled=true
title=rygel
uris=$gmedia
monitor-changes=false
extract-metadata=false
[Tracker]
enabled=false
[Tracker3]
enabled=false
[Playbin]
enabled=false
CONF
cat > "$work/start-rygel" <<START
#!/bin/bash
# rygel in the background; its process id lands in rygel.pid.
HOME="$rhome" XDG_CONFIG_HOME="$rhome/config" XDG_CACHE_HOME="$rhome/cache" XDG_DATA_HOME="$rhome/data" \\
    DBUS_SESSION_BUS_ADDRESS= rygel -n v0 -p 49600 >> "$work/rygel.log" 2>&1 &
echo \$! > "$work/rygel.pid"
START
chmod +x "$work/start-rygel"
export ZM_DLNA_START_RYGEL=$work/start-rygel ZM_DLNA_START_FOLDERS=$work/start-folders
export ZM_DLNA_UPDATES=$work/updates.jsonl ZM_DLNA_RELEASE=$work/release ZM_DLNA_BROWSES=$work/browses.txt
export ZM_DLNA_FAKE_PORT=8300
# The program's cases need the first six fake servers only: more nodes than
# the tree shows at once would hide the real servers' nodes from them.
fakes=${ZM_DLNA_FAKE_COUNT:-14}
ZM_DLNA_MEDIA=$media python3 "$here/dlna_peer.py" fake-servers 192.0.2.1 "$fakes" "$here/fake_layouts.json" \
    > "$work/fake.log" 2>&1 &
pids+=($!)
"$work/start-server"
"$work/start-gerbera" -a "$gmedia"
"$work/start-rygel"
python3 "$here/dlna_peer.py" wait-line "$work/minidlna.log" "Initial file scan completed" 120
gerbera_control=http://192.0.2.1:49494/upnp/control/cds
python3 "$here/dlna_peer.py" wait-titles "$gerbera_control" 120 "Audio/All Audio=3" "Photos/All Photos=2" "Video/All Video=1"
rygel_control=http://192.0.2.1:49600/Control/MediaExport/RygelContentDirectory
python3 "$here/dlna_peer.py" wait-titles "$rygel_control" 120 "Music/All=3" "Pictures/All=2" "Videos/All=1"
# The folder server reads its media once rygel has read its own.
"$work/start-folders"
python3 "$here/dlna_peer.py" wait-line "$work/folders.log" "Initial file scan completed" 120
folders_control=http://192.0.2.1:8202/ctl/ContentDir
python3 "$here/dlna_peer.py" wait-titles "$folders_control" 120 "Music/Ann/Sea=2" "Music/Bob/Land=2" \
    "Pictures/2021=2" "Pictures/2022=1" "Pictures/Album 1=1" "Videos/Camera=2" "Videos/Clips=1"
if [ "${ZM_DLNA_SERVER_LATE:-}" = 1 ]; then
    # The servers have read their media: started again later they serve
    # their databases at once instead of answering from a scan under way.
    for started in server gerbera rygel folders; do
        first=$(cat "$work/$started.pid")
        kill -TERM "$first"
        while kill -0 "$first" 2>/dev/null; do sleep 0.1; done
        : > "$work/$started.pid"
    done
else
    export ZM_DLNA_SERVER_PID=$(cat "$work/server.pid") ZM_DLNA_GERBERA_PID=$(cat "$work/gerbera.pid")
    export ZM_DLNA_FOLDERS_PID=$(cat "$work/folders.pid")
    # Counts of 0 may still come while the scan's last writes settle: wait
    # until all music ("1$4"), all pictures ("3$B") and all videos ("2$8")
    # are listed.
    for kind in '1$4:120' '3$B:3' '2$8:1'; do
        python3 "$here/dlna_peer.py" wait-browse "http://192.0.2.1:8200/ctl/ContentDir" "${kind%%:*}" "${kind##*:}" 120
    done
fi
export ZM_DLNA_MEDIA=$media ZM_DLNA_FOLDER_MEDIA=$fmedia ZM_DLNA_FOLDERS_CONTROL=$folders_control
export ZM_DLNA_TONE=$work/tone.wav
export ZM_DLNA_FAKE_IDS=$(python3 "$here/dlna_peer.py" fake-ids "$fakes")
export ZM_DLNA_FAKE_BASE=http://192.0.2.1:$ZM_DLNA_FAKE_PORT
"$@"
