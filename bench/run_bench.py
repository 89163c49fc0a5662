#!/usr/bin/env python3
"""Runs the benchmarks and the peer tools on the same corpus and prints a table of figures and ratios.

    run_bench.py BINDIR CORPUS

BINDIR holds zm_bench and zm_taglib_peer, CORPUS is what make_corpus.sh made. Every run is timed side by side
in this one invocation, single-threaded (the peers' thread pools are held to one thread), on warm file caches.
Each figure comes with the peak resident memory of the process that made it.
"""

import json
import os
import subprocess
import sys
import tempfile
import time

ENV = dict(os.environ, VIPS_CONCURRENCY='1', MAGICK_THREAD_LIMIT='1', OMP_NUM_THREADS='1', LC_ALL='C.UTF-8')
# convert takes one file per process; its per-file figure comes from this many files.
CONVERT_FILES = int(os.environ.get('ZM_BENCH_CONVERT_FILES', '40'))


def files_of(folder):
    return sorted(os.path.join(folder, name) for name in os.listdir(folder))


def warm(folder):
    for root, _, names in os.walk(folder):
        for name in names:
            with open(os.path.join(root, name), 'rb') as file:
                while file.read(1 << 20):
                    pass


def timed(command, stdout=subprocess.DEVNULL, display=False):
    """Runs a command; returns its wall-clock seconds, its peak resident MiB and what it printed."""
    with tempfile.NamedTemporaryFile('r') as memory:
        full = ['/usr/bin/time', '-f', '%M', '-o', memory.name] + command
        if display and not os.environ.get('DISPLAY'):
            full = ['xvfb-run', '-a'] + full
        start = time.perf_counter()
        done = subprocess.run(full, env=ENV, stdout=stdout, stderr=subprocess.PIPE, text=True)
        seconds = time.perf_counter() - start
        if done.returncode != 0:
            sys.exit('failed (%d): %s\n%s' % (done.returncode, ' '.join(command[:4]), done.stderr[-2000:]))
        return seconds, int(memory.read().split()[-1]) / 1024, done.stdout


class Ours:
    """One benchmark of zm_bench, in a process of its own."""

    def __init__(self, bindir, name, display=False):
        _, self.peak, printed = timed([os.path.join(bindir, 'zm_bench'), '--benchmark_filter=^%s(/|$)' % name,
                                       '--benchmark_format=json'], stdout=subprocess.PIPE, display=display)
        run = json.loads(printed)['benchmarks'][0]
        if run.get('error_occurred'):
            sys.exit('%s: %s' % (name, run.get('error_message')))
        scale = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}[run['time_unit']]
        self.seconds = run['real_time'] * scale
        self.run = run

    def per_file(self):
        return self.seconds / self.run['files']


class Peer:
    def __init__(self, command, count):
        self.seconds, self.peak, _ = timed(command)
        self.count = count

    def per_file(self):
        return self.seconds / self.count


def main():
    bindir, corpus = sys.argv[1:3]
    audio = files_of(os.path.join(corpus, 'audio'))
    photos = files_of(os.path.join(corpus, 'photos'))
    tree = os.path.join(corpus, 'tree')
    print('corpus: %d songs, %d photos, tree in %s; warming the file cache' % (len(audio), len(photos), tree),
          flush=True)
    for part in ('audio', 'photos', 'tree'):
        warm(os.path.join(corpus, part))

    rows = []

    def compare(task, ours, peer_name, peer, goal):
        ratio = ours.per_file() / peer.per_file()
        verdict = '' if goal is None else ('met' if ratio <= goal else 'NOT met (%.2fx over)' % (ratio / goal))
        rows.append((task, '%.3f ms' % (ours.per_file() * 1e3), '%.0f' % ours.peak, peer_name,
                     '%.3f ms' % (peer.per_file() * 1e3), '%.0f' % peer.peak, '%.2f' % ratio,
                     '' if goal is None else '<= %.2f' % goal, verdict))

    print('audio...', flush=True)
    tags = Ours(bindir, 'BM_AudioMetaDataRead')
    floor = Ours(bindir, 'BM_AudioPlainRead')
    taglib = Peer([os.path.join(bindir, 'zm_taglib_peer')] + audio, len(audio))
    compare('song tags+cover+properties', tags, 'TagLib FileRef', taglib, 1.0)
    compare('song tags+cover+properties', tags, 'plain read (I/O floor)', floor, None)

    print('thumbnails...', flush=True)
    thumbnails = Ours(bindir, 'BM_PhotoThumbnail')
    with tempfile.TemporaryDirectory() as out:
        vips = Peer(['vipsthumbnail', '-s', '320x320', '-o', os.path.join(out, '%s.jpg')] + photos, len(photos))
        sample = photos[:CONVERT_FILES]
        script = 'for f in "$@"; do convert "$f" -thumbnail 320x320 "%s/$(basename "$f")" || exit 1; done' % out
        magick = Peer(['sh', '-c', script, 'convert-loop'] + sample, len(sample))
    compare('320x320 thumbnail of 12 MP JPEG', thumbnails, 'vipsthumbnail', vips, 1.0)
    compare('320x320 thumbnail of 12 MP JPEG', thumbnails, 'convert -thumbnail', magick, 0.5)

    print('photo metadata...', flush=True)
    metadata = Ours(bindir, 'BM_PhotoMetadataRead')
    exiv2 = Peer(['exiv2', '-pa'] + photos, len(photos))
    exiftool = Peer(['exiftool'] + photos, len(photos))
    compare('PhotoMetadata::Read', metadata, 'exiv2 -pa', exiv2, 1.0)
    compare('PhotoMetadata::Read', metadata, 'exiftool', exiftool, 0.25)

    print('single photo view...', flush=True)
    single = Ours(bindir, 'BM_SinglePhotoNext', display=True)

    print('library...', flush=True)
    scan = Ours(bindir, 'BM_LibraryPhotoScan', display=True)
    imported = Ours(bindir, 'BM_ImportTree')
    walk = Ours(bindir, 'BM_WalkAndStatTree')
    compare('import of the tree (per file)', imported, 'walk and stat', walk, None)

    print('transfer...', flush=True)
    transfer = Ours(bindir, 'BM_DiskTransfer')
    with tempfile.TemporaryDirectory() as out:
        cp = Peer(['cp', '-r', os.path.join(corpus, 'audio'), out], len(audio))
    compare('disk-to-disk transfer of the songs', transfer, 'cp -r', cp, None)

    header = ('task', 'ours/file', 'MiB', 'against', 'theirs/file', 'MiB', 'ratio', 'goal', '')
    widths = [max(len(str(row[i])) for row in rows + [header]) for i in range(len(header))]
    print()
    for row in [header] + rows:
        print('  '.join(str(cell).ljust(width) for cell, width in zip(row, widths)).rstrip())
    print()
    print('songs: %.0f files/s through the tag facade, %.0f files/s plain read' %
          (1 / tags.per_file(), 1 / floor.per_file()))
    print('library photo scan of %d rows: %.0f ms to the last update notice (%d notices), '
          '%.0f resident bytes per item, peak %.0f MiB' %
          (scan.run['rows'], scan.seconds * 1e3, scan.run['notices'], scan.run['resident_bytes_per_item'],
           scan.peak))
    print('single photo view, next 12 MP photo: %.0f ms (%.1f decodes per step, peak %.0f MiB)' %
          (single.per_file() * 1e3, single.run['decodes_per_step'], single.peak))
    print('import of %d files into a fresh library: %.0f files/s (%d imported, %.1f s, peak %.0f MiB); '
          'walk and stat: %.0f files/s (peak %.0f MiB)' %
          (imported.run['files'], 1 / imported.per_file(), imported.run['imported'], imported.seconds,
           imported.peak, 1 / walk.per_file(), walk.peak))

    megabytes = transfer.run['bytes'] / 1e6
    print('disk-to-disk transfer of %d songs (%.0f MB): %.1f MB/s; cp -r: %.1f MB/s' %
          (transfer.run['files'], megabytes, megabytes / transfer.seconds, megabytes / cp.seconds))


if __name__ == '__main__':
    main()
