#!/usr/bin/env bash
# Makes the benchmark corpus with the same tools as the test fixtures:
#
#   make_corpus.sh OUTDIR
#
#   OUTDIR/audio   2,000 songs: MP3 (VBR with ID3v2.3 and 2.4, with and without a cover, with covers of 150, 300
#                  and 600 KB; CBR), FLAC and M4A (with a small cover and with those three), Ogg (without a cover
#                  and with those three), WMA, WAV; a quarter of them 4 minutes long, the others 30 s
#   OUTDIR/photos  300 camera-like JPEGs with EXIF, IPTC and XMP (q90, 4:2:0, noise over a plasma): 200 of 12
#                  megapixels (4000x3000, named mp12-*) and 100 of 24 (6000x4000, mp24-*)
#   OUTDIR/tree    10,000 mixed files (photos, songs, videos, other files) in nested folders
#   OUTDIR/save    one Ogg song (ZM_BENCH_SONG_SECONDS long) with a 20 MB cover in a METADATA_BLOCK_PICTURE comment
#   OUTDIR/videos240, OUTDIR/videos720, OUTDIR/videos1080
#                  100 videos each (not scaled): the tree's 2-second clip (MPEG-4, 320x240), and a camera-like one
#                  (H.264 with AAC sound, grain over a moving picture) at 1280x720 and at 1920x1080
#
# ZM_BENCH_SCALE (default 1) multiplies every count, so ZM_BENCH_SCALE=0.05 makes a quick corpus. Songs last
# ZM_BENCH_SONG_SECONDS (default 30), a quarter of them ZM_BENCH_LONG_SONG_SECONDS (default 240). The copies of
# a kind share their bytes with a few originals made once; a stamp keeps a finished corpus of the same settings
# from being made again.
set -euo pipefail

me=make_corpus.sh
die() { echo "$me: $*" >&2; exit 1; }
[[ $# -eq 1 && -n $1 ]] || die "usage: $me OUTDIR"
out=$(readlink -m -- "$1")
[[ $out != / ]] || die "refusing to build into /"

scale=${ZM_BENCH_SCALE:-1}
seconds=${ZM_BENCH_SONG_SECONDS:-30}
long_seconds=${ZM_BENCH_LONG_SONG_SECONDS:-240}
script=$(readlink -f "${BASH_SOURCE[0]}")
stamp="$(sha256sum "$script" | cut -d' ' -f1) $scale $seconds $long_seconds"
if [[ -f $out/.stamp && $(<"$out/.stamp") == "$stamp" ]]; then
    exit 0
fi
count() { python3 -c "import sys; print(max(1, round($1 * float(sys.argv[1]))))" "$scale"; }
songs=$(count 2000)
# A quarter of the songs last ZM_BENCH_LONG_SONG_SECONDS (default 240), at least one of each format.
long_songs=$(count 500)
(( long_songs >= 9 )) || long_songs=9
(( songs >= long_songs + 9 )) || songs=$((long_songs + 9))
photos12=$(count 200)
photos24=$(count 100)
tree_files=$(count 10000)

for tool in sox lame eyeD3 flac metaflac oggenc ffmpeg AtomicParsley exiv2 convert python3; do
    command -v "$tool" >/dev/null || die "missing tool: $tool"
done
export LC_ALL=C.UTF-8 TZ=UTC OMP_NUM_THREADS=1

rm -rf "$out"
mkdir -p "$out/originals" "$out/audio" "$out/photos" "$out/tree" "$out/save" "$out/videos240" "$out/videos720" \
    "$out/videos1080"
cd "$out/originals"
quiet() { "$@" >/dev/null 2>&1 || die "failed: $*"; }
ff() { quiet ffmpeg -hide_banner -nostdin -loglevel error -y "$@"; }

echo "$me: originals" >&2
# Photos first: the large pictures take the longest, so they are drawn while the songs are made. Like a camera's:
# grain over smooth shapes, quality 90, chroma halved both ways (4:2:0); about 4 MB for 12 megapixels.
camera_like() { convert -seed "$1" -size "$2" plasma:fractal -attenuate 0.5 +noise Gaussian -quality 90 \
    -sampling-factor 2x2 "$3"; }
camera_like 11 4000x3000 photo12_a.jpg &
camera_like 23 4000x3000 photo12_b.jpg &
camera_like 31 6000x4000 photo24_a.jpg &
quiet convert -seed 5 -size 800x600 plasma:fractal -quality 85 small_photo.jpg
quiet convert -seed 7 -size 500x500 plasma:fractal -quality 85 cover.jpg
# Covers of about 150, 300 and 600 KB: large enough to need memory of their own beyond the allocator's pools.
for cover in 150k:650 300k:930 600k:1320; do
    quiet camera_like 7 "${cover#*:}x${cover#*:}" "cover${cover%:*}.jpg"
done

tags=(-a "Bench Artist" -A "Bench Album" -b "Bench Album Artist" -G Jazz --text-frame "TRCK:3/12"
      --recording-date 2009 --composer "Bench Composer" -c "Bench comment")
meta=(-metadata title=Song -metadata artist="Bench Artist" -metadata album="Bench Album" -metadata genre=Jazz
      -metadata track=3)
# picture.txt: the comment that carries the JPEG as an Ogg file's front cover.
ogg_picture() {
    python3 - "$1" picture.txt <<'EOF' || die "failed to build the Ogg picture of $1"
import base64, struct, sys
data = open(sys.argv[1], 'rb').read()
mime, description = b'image/jpeg', b'Front Cover'
block = (struct.pack('>II', 3, len(mime)) + mime + struct.pack('>I', len(description)) + description
         + struct.pack('>IIIII', 0, 0, 0, 0, len(data)) + data)
open(sys.argv[2], 'w').write('METADATA_BLOCK_PICTURE=' + base64.b64encode(block).decode() + '\n')
EOF
}
# One song of each format lasting $1 seconds, named <format>-<seconds>s.<extension>.
make_songs() {
    local s=$1
    quiet sox -R -D -n -r 44100 -c 2 -b 16 "song$s.wav" synth "$s" sine 440 gain -6
    quiet lame --quiet --noreplaygain -V 4 "song$s.wav" "plain$s.mp3"
    for version in 2.3 2.4; do
        cp "plain$s.mp3" "mp3_id3v$version-${s}s.mp3"
        quiet eyeD3 --no-config --to-v$version -t "Song $version" "${tags[@]}" "mp3_id3v$version-${s}s.mp3"
        cp "mp3_id3v$version-${s}s.mp3" "mp3_id3v${version}_cover-${s}s.mp3"
        quiet eyeD3 --no-config --add-image cover.jpg:FRONT_COVER "mp3_id3v${version}_cover-${s}s.mp3"
    done
    for size in 150k 300k 600k; do
        cp "mp3_id3v2.3-${s}s.mp3" "mp3_id3v2.3_cover$size-${s}s.mp3"
        quiet eyeD3 --no-config --add-image "cover$size.jpg:FRONT_COVER" "mp3_id3v2.3_cover$size-${s}s.mp3"
    done
    # Constant bit rate: an information frame, then frames of one size.
    quiet lame --quiet --noreplaygain -b 128 "song$s.wav" "mp3_cbr_id3v2.3-${s}s.mp3"
    quiet eyeD3 --no-config --to-v2.3 -t "Song CBR" "${tags[@]}" "mp3_cbr_id3v2.3-${s}s.mp3"
    quiet flac --silent -o "flac-${s}s.flac" "song$s.wav"
    quiet metaflac --set-tag=TITLE=Song --set-tag="ARTIST=Bench Artist" --set-tag="ALBUM=Bench Album" \
        --set-tag=GENRE=Jazz --set-tag=TRACKNUMBER=3 --set-tag=DATE=2009 \
        --import-picture-from="3|image/jpeg|Front Cover||cover.jpg" "flac-${s}s.flac"
    quiet oggenc -Q -q 2 -t Song -a "Bench Artist" -l "Bench Album" -G Jazz -N 3 -d 2009 -o "ogg-${s}s.ogg" \
        "song$s.wav"
    ff -i "song$s.wav" -c:a aac -b:a 128k "plain$s.m4a"
    quiet AtomicParsley "plain$s.m4a" --title Song --artist "Bench Artist" --album "Bench Album" --genre Jazz \
        --tracknum 3/12 --year 2009 --artwork cover.jpg --output "m4a-${s}s.m4a"
    ff -i "song$s.wav" -c:a wmav2 -b:a 128k "${meta[@]}" "wma-${s}s.wma"
    ff -i "song$s.wav" "${meta[@]}" "wav-${s}s.wav"
    # The large covers in the other formats that hold pictures: a FLAC PICTURE block, an M4A covr item and an
    # Ogg METADATA_BLOCK_PICTURE comment (a FLAC picture block in base64, given to vorbiscomment in a file).
    for size in 150k 300k 600k; do
        cp "flac-${s}s.flac" "flac_cover$size-${s}s.flac"
        quiet metaflac --remove --block-type=PICTURE "flac_cover$size-${s}s.flac"
        quiet metaflac --import-picture-from="3|image/jpeg|Front Cover||cover$size.jpg" "flac_cover$size-${s}s.flac"
        quiet AtomicParsley "plain$s.m4a" --title Song --artist "Bench Artist" --album "Bench Album" --genre Jazz \
            --tracknum 3/12 --year 2009 --artwork "cover$size.jpg" --output "m4a_cover$size-${s}s.m4a"
        ogg_picture "cover$size.jpg"
        cp "ogg-${s}s.ogg" "ogg_cover$size-${s}s.ogg"
        quiet vorbiscomment -a -c picture.txt "ogg_cover$size-${s}s.ogg"
    done
}
make_songs "$seconds"
make_songs "$long_seconds"
# A cover of 20 MB (a JPEG's first bytes, then noise), whose comment spans hundreds of pages.
python3 -c "import random, sys; open(sys.argv[1], 'wb').write(b'\\xff\\xd8\\xff\\xe0' + random.Random(20).randbytes(20000000 - 4))" \
    cover20m.jpg || die "failed to make the 20 MB cover"
ogg_picture cover20m.jpg
rm cover20m.jpg
cp "ogg-${seconds}s.ogg" "$out/save/ogg_cover20m-${seconds}s.ogg"
quiet vorbiscomment -a -c picture.txt "$out/save/ogg_cover20m-${seconds}s.ogg"
rm picture.txt
formats=(mp3_id3v2.3 mp3_id3v2.3_cover mp3_id3v2.4 mp3_id3v2.4_cover mp3_id3v2.3_cover150k mp3_id3v2.3_cover300k
         mp3_id3v2.3_cover600k mp3_cbr_id3v2.3 flac flac_cover150k flac_cover300k flac_cover600k ogg ogg_cover150k
         ogg_cover300k ogg_cover600k m4a m4a_cover150k m4a_cover300k m4a_cover600k wma wav)
songs_of() { local f; for f in "${formats[@]}"; do echo "$f-${1}s".*; done; }
small_song=mp3_id3v2.4_cover-${seconds}s.mp3
ff -f lavfi -i testsrc=size=320x240:rate=25:duration=2 -c:v mpeg4 -q:v 5 clip.mp4
# Like a camera's: a moving picture under grain that changes every frame, which the encoder cannot predict away
# (about 1.7 MB at 720p and 2.5 MB at 1080p for 2 seconds); a clean test pattern decodes in half the time.
for clip in 1280x720:16 1920x1080:14; do
    size=${clip%:*}
    ff -f lavfi -i "testsrc2=size=$size:rate=25:duration=2,noise=alls=${clip#*:}:allf=t+u" -f lavfi -i sine=duration=2 \
        -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -shortest "clip${size#*x}.mp4"
done

wait
for photo in photo12_a.jpg photo12_b.jpg photo24_a.jpg; do [[ -s $photo ]] || die "failed to draw $photo"; done
cat > photo.cmd <<'EOF'
set Exif.Image.Make Ascii Zentaro
set Exif.Image.Model Ascii ZX-10
set Exif.Image.Orientation Short 1
set Exif.Image.XResolution Rational 300/1
set Exif.Image.YResolution Rational 300/1
set Exif.Image.DateTime Ascii "2012:05:01 12:00:00"
set Exif.Photo.DateTimeOriginal Ascii "2012:05:01 12:00:00"
set Exif.Photo.ExposureTime Rational 1/250
set Exif.Photo.FNumber Rational 8/1
set Exif.Photo.ISOSpeedRatings Short 100
set Exif.Photo.FocalLength Rational 50/1
set Exif.Photo.Flash Short 0
set Exif.Photo.UserComment Comment charset=Ascii Benchmark photo
set Exif.GPSInfo.GPSLatitudeRef Ascii N
set Exif.GPSInfo.GPSLatitude Rational 48/1 51/1 2988/100
set Exif.GPSInfo.GPSLongitudeRef Ascii E
set Exif.GPSInfo.GPSLongitude Rational 2/1 17/1 4020/100
set Iptc.Application2.ObjectName String "Tower at dusk"
set Iptc.Application2.Caption String "Evening light over the river"
add Iptc.Application2.Keywords String Paris
add Iptc.Application2.Keywords String Summer
set Xmp.dc.title LangAlt "Tower at dusk"
set Xmp.dc.description LangAlt "Evening light over the river"
set Xmp.dc.subject XmpBag Paris
set Xmp.xmp.Rating XmpText 4
EOF
quiet exiv2 -m photo.cmd photo12_a.jpg photo12_b.jpg photo24_a.jpg small_photo.jpg
for photo in photo12_a.jpg photo12_b.jpg photo24_a.jpg small_photo.jpg; do
    size=$(identify -format '%w %h' "$photo")
    quiet exiv2 -M"set Exif.Photo.PixelXDimension Long ${size% *}" -M"set Exif.Photo.PixelYDimension Long ${size#* }" \
        "$photo"
done

# Copies under distinct names, round robin over the originals, through one process. In the pattern, %(n)s is
# the copy's number, %(stem)s and %(ext)s the original's name without and with its dot.
copy() {
    python3 - "$@" <<'EOF'
import os, shutil, sys
folder, pattern, count, *originals = sys.argv[1:]
for i in range(int(count)):
    source = originals[i % len(originals)]
    stem, ext = os.path.splitext(source)
    shutil.copyfile(source, os.path.join(folder, pattern % {'n': '%05d' % i, 'stem': stem, 'ext': ext}))
EOF
}
echo "$me: $songs songs ($long_songs of ${long_seconds}s), $photos12 + $photos24 photos" >&2
# Each song's name starts with its bench group: <format>-<seconds>s.
copy "$out/audio" "%(stem)s-%(n)s%(ext)s" "$((songs - long_songs))" $(songs_of "$seconds")
copy "$out/audio" "%(stem)s-%(n)s%(ext)s" "$long_songs" $(songs_of "$long_seconds")
copy "$out/photos" "mp12-%(n)s%(ext)s" "$photos12" photo12_a.jpg photo12_b.jpg
copy "$out/photos" "mp24-%(n)s%(ext)s" "$photos24" photo24_a.jpg
copy "$out/videos240" "clip-%(n)s%(ext)s" 100 clip.mp4
copy "$out/videos720" "clip-%(n)s%(ext)s" 100 clip720.mp4
copy "$out/videos1080" "clip-%(n)s%(ext)s" 100 clip1080.mp4

# The tree: ten files to a folder, folders nested three deep; photos, songs, videos and other files mixed.
echo "$me: a tree of $tree_files files" >&2
python3 - "$out/tree" "$tree_files" small_photo.jpg "$small_song" "flac-${seconds}s.flac" clip.mp4 <<'EOF'
import os, shutil, sys
root, count, photo, song, flac, clip = sys.argv[1], int(sys.argv[2]), *sys.argv[3:]
kinds = [(photo, '.jpg')] * 4 + [(song, '.mp3'), (song, '.mp3'), (flac, '.flac'), (clip, '.mp4'), (None, '.txt'),
         (None, '.dat')]
for i in range(count):
    folder = os.path.join(root, 'set%02d' % (i // 1000), 'roll%02d' % (i // 100 % 10), 'day%d' % (i // 10 % 10))
    os.makedirs(folder, exist_ok=True)
    source, extension = kinds[i % len(kinds)]
    target = os.path.join(folder, 'file%05d%s' % (i, extension))
    if source:
        shutil.copyfile(source, target)
    else:
        with open(target, 'w') as other:
            other.write('not media %d\n' % i)
EOF

cd "$out"
rm -rf originals
echo "$stamp" > .stamp
