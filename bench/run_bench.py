#!/usr/bin/env python3
"""Runs the benchmarks and the peer tools on the same corpus and prints a table of figures and ratios.

    run_bench.py BINDIR CORPUS

BINDIR holds zm_bench and zoltmanager, CORPUS is what make_corpus.sh made. The song and thumbnail figures are
held against TagLib and libvips called in the same zm_bench process on the same files, so start-up costs stay
out of both sides; the command-line tools are a secondary column. Everything runs single-threaded (the peers'
thread pools are held to one thread), on warm file caches. The program's resident memory is taken at start,
with an empty library and with one of ZM_BENCH_ROWS photo rows.
"""

import json
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ENV = dict(os.environ, VIPS_CONCURRENCY='1', MAGICK_THREAD_LIMIT='1', OMP_NUM_THREADS='1', LC_ALL='C.UTF-8')
# convert takes one file per process; its per-file figure comes from this many files.
CONVERT_FILES = int(os.environ.get('ZM_BENCH_CONVERT_FILES', '40'))
ROWS = int(os.environ.get('ZM_BENCH_ROWS', '100000'))
# The program's data folder under XDG_DATA_HOME (its AppName) and its library file.
APP_NAME = 'Content Zolt'
LIBRARY = 'Trovanel.db'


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


class Run:
    """One benchmark row of a zm_bench run."""

    def __init__(self, row, peak):
        self.row = row
        self.peak = peak
        scale = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}[row['time_unit']]
        self.seconds = row['real_time'] * scale

    def per_file(self):
        return self.seconds / self.row['files']

    def __getitem__(self, counter):
        return self.row[counter]


def ours(bindir, pattern, display=False):
    """The rows of zm_bench whose names match pattern, run in one process, by name."""
    _, peak, printed = timed([os.path.join(bindir, 'zm_bench'), '--benchmark_filter=%s' % pattern,
                              '--benchmark_format=json'], stdout=subprocess.PIPE, display=display)
    runs = {}
    for row in json.loads(printed)['benchmarks']:
        if row.get('error_occurred'):
            sys.exit('%s: %s' % (row['name'], row.get('error_message')))
        # "BM_ImportTree/7/iterations:1/manual_time" is "BM_ImportTree/7" here.
        parts = row['run_name'].split('/')
        name = '/'.join(part for part in parts if part not in ('real_time', 'manual_time')
                        and not part.startswith('iterations:'))
        runs[name] = Run(row, peak)
    return runs


class Peer:
    """A command-line tool run once over count files."""

    def __init__(self, command, count):
        self.seconds, self.peak, _ = timed(command)
        self.count = count

    def per_file(self):
        return self.seconds / self.count


def rss_kib(pid):
    with open('/proc/%d/status' % pid) as status:
        for line in status:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    return 0


def resident_at_start(bindir, rows):
    """The program's resident MiB once its start has settled, with a library of rows photo rows (none: empty)."""
    with tempfile.TemporaryDirectory() as home:
        data = os.path.join(home, '.local', 'share')
        env = dict(ENV, HOME=home, XDG_DATA_HOME=data, XDG_CONFIG_HOME=os.path.join(home, '.config'),
                   XDG_CACHE_HOME=os.path.join(home, '.cache'), TMPDIR=home)
        if rows:
            folder = os.path.join(data, APP_NAME)
            os.makedirs(folder)
            library = os.path.join(folder, LIBRARY)
            shutil.copyfile(os.path.join(bindir, LIBRARY), library)
            with sqlite3.connect(library) as db:
                db.executemany('INSERT INTO PICTURES (PictureFilePath, FileSize, Title, Keywords, PictureDate, '
                               'PictureDateYear, PictureDateMonth, PictureDateDay) '
                               "VALUES (?, ?, ?, 'Paris, Summer; Old Tower', '2012-05-01 12:00:00', 2012, 4, 1)",
                               ((os.path.join(home, 'Pictures', 'photo%06d.jpg' % i), 2000000 + i, 'Photo %d' % i)
                                for i in range(rows)))
        read, write = os.pipe()
        xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                                pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        display = b''
        while not display.endswith(b'\n'):  # written once the server is ready
            chunk = os.read(read, 16)
            if not chunk:
                sys.exit('Xvfb did not start')
            display += chunk
        os.close(read)
        display = display.decode().strip()
        program = subprocess.Popen([os.path.join(bindir, 'zoltmanager')], env=dict(env, DISPLAY=':' + display),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # Settled: no change beyond 1 % for 3 seconds (60 at most).
            samples = []
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline and program.poll() is None:
                samples.append(rss_kib(program.pid))
                recent = samples[-12:]
                if len(samples) >= 12 and max(recent) - min(recent) <= max(recent) / 100:
                    break
                time.sleep(0.25)
            return (samples[-1] if samples else 0) / 1024
        finally:
            program.send_signal(signal.SIGTERM)
            try:
                program.wait(10)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
            xvfb.terminate()
            xvfb.wait()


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

    def row(task, mine, peer_name, theirs, goal, mine_peak='', their_peak=''):
        ratio = mine / theirs
        verdict = '' if goal is None else ('met' if ratio <= goal else 'NOT met (%.2fx over)' % (ratio / goal))
        rows.append((task, '%.3f ms' % (mine * 1e3), mine_peak, peer_name, '%.3f ms' % (theirs * 1e3), their_peak,
                     '%.2f' % ratio, '' if goal is None else '<= %.2f' % goal, verdict))

    print('songs...', flush=True)
    songs = ours(bindir, '^BM_SongRead/|^BM_AudioPlainRead')
    groups = sorted({name.split('/')[2] for name in songs if name.startswith('BM_SongRead/')},
                    key=lambda group: (int(group.rsplit('-', 1)[1].rstrip('s')), group))
    for group in groups:
        mine, taglib = songs['BM_SongRead/ours/' + group], songs['BM_SongRead/taglib/' + group]
        row('song %s (%d)' % (group, mine['files']), mine.per_file(), 'TagLib, in process', taglib.per_file(), 1.0)

    print('thumbnails...', flush=True)
    thumbs = ours(bindir, '^BM_PhotoThumbnail(/|$)|^BM_VipsThumbnail(/|$)')
    thumbnail = thumbs['BM_PhotoThumbnail']
    with tempfile.TemporaryDirectory() as out:
        vips_cli = Peer(['vipsthumbnail', '-s', '320x320', '-o', os.path.join(out, '%s.jpg')] + photos, len(photos))
        sample = photos[:CONVERT_FILES]
        script = 'for f in "$@"; do convert "$f" -thumbnail 320x320 "%s/$(basename "$f")" || exit 1; done' % out
        magick = Peer(['sh', '-c', script, 'convert-loop'] + sample, len(sample))
    task = '320x320 thumbnail of 12 MP JPEG'
    row(task, thumbnail.per_file(), 'vips_thumbnail, in process', thumbs['BM_VipsThumbnail'].per_file(), 1.0,
        '%.0f' % thumbnail.peak, '(same)')
    row(task, thumbnail.per_file(), 'vipsthumbnail (process)', vips_cli.per_file(), 1.0, '', '%.0f' % vips_cli.peak)
    row(task, thumbnail.per_file(), 'convert -thumbnail (process)', magick.per_file(), 0.5, '',
        '%.0f' % magick.peak)

    print('photo metadata...', flush=True)
    metadata = ours(bindir, '^BM_PhotoMetadataRead(/|$)')['BM_PhotoMetadataRead']
    exiv2 = Peer(['exiv2', '-pa'] + photos, len(photos))
    exiftool = Peer(['exiftool'] + photos, len(photos))
    row('PhotoMetadata::Read', metadata.per_file(), 'exiv2 -pa (process)', exiv2.per_file(), 1.0,
        '%.0f' % metadata.peak, '%.0f' % exiv2.peak)
    row('PhotoMetadata::Read', metadata.per_file(), 'exiftool (process)', exiftool.per_file(), 0.25,
        '%.0f' % metadata.peak, '%.0f' % exiftool.peak)

    print('e-mail copies...', flush=True)
    copies = ours(bindir, '^BM_EmailResize(/|$)')['BM_EmailResize']
    with tempfile.TemporaryDirectory() as out:
        sample = photos[:CONVERT_FILES]
        script = ('for f in "$@"; do convert "$f" -resize 1024x768 -strip "%s/$(basename "$f")" || exit 1; done'
                  % out)
        resize_peer = Peer(['sh', '-c', script, 'convert-loop'] + sample, len(sample))
    row('1024x768 e-mail copy of 12 MP JPEG', copies.per_file(), 'convert -resize (process)',
        resize_peer.per_file(), None, '%.0f' % copies.peak, '%.0f' % resize_peer.peak)

    print('movie...', flush=True)
    movie = ours(bindir, '^BM_MovieRender(Direct)?(/|$)')
    row('AVI of 60 photos (2 s each), per photo', movie['BM_MovieRender'].per_file(),
        'libavformat/libavcodec, in process', movie['BM_MovieRenderDirect'].per_file(), 1.5)

    print('single photo view...', flush=True)
    single = next(iter(ours(bindir, '^BM_SinglePhotoNext(/|$)', display=True).values()))

    print('music grouping...', flush=True)
    grouping = next(iter(ours(bindir, '^BM_MusicGroupByAlbum(/|$)', display=True).values()))

    print('library...', flush=True)
    scan = ours(bindir, '^BM_LibraryPhotoScan', display=True)
    scan = next(iter(scan.values()))
    imports = ours(bindir, '^BM_ImportTree/|^BM_WalkAndStatTree(/|$)')
    walk = imports.pop('BM_WalkAndStatTree')

    print('player library...', flush=True)
    player = next(iter(ours(bindir, '^BM_PlayerLibraryLoad(/|$)').values()))

    print('transfer...', flush=True)
    transfer = next(iter(ours(bindir, '^BM_DiskTransfer(/|$)').values()))
    with tempfile.TemporaryDirectory() as out:
        cp = Peer(['cp', '-r', os.path.join(corpus, 'audio'), out], len(audio))
    row('disk-to-disk transfer of the songs', transfer.per_file(), 'cp -r (process)', cp.per_file(), None,
        '%.0f' % transfer.peak, '%.0f' % cp.peak)

    print('resident memory at start...', flush=True)
    empty = resident_at_start(bindir, 0)
    full = resident_at_start(bindir, ROWS)

    header = ('task', 'ours/file', 'MiB', 'against', 'theirs/file', 'MiB', 'ratio', 'goal', '')
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    print()
    for line in [header] + rows:
        print('  '.join(str(cell).ljust(width) for cell, width in zip(line, widths)).rstrip())
    print()
    plain = songs['BM_AudioPlainRead']
    print('songs: plain read of every song (the I/O floor) %.3f ms per file' % (plain.per_file() * 1e3))
    seconds = scan.seconds
    per_item = scan['resident_bytes_per_item']
    print('library photo scan of %d rows: %.0f ms to the last update notice (%d notices; goal <= 3000 ms, %s), '
          '%.0f resident bytes per photo (goal <= 1000, %s)' %
          (scan['rows'], seconds * 1e3, scan['notices'], 'met' if seconds <= 3 * scan['rows'] / 100000 else 'NOT met',
           per_item, 'met' if per_item <= 1000 else 'NOT met'))
    print('single photo view, next 12 MP photo: %.0f ms (%.1f decodes per step, peak %.0f MiB)' %
          (single.per_file() * 1e3, single['decodes_per_step'], single.peak))
    print('music area, %d songs grouped by album into %d groups: %.0f ms (goal <= 100 ms, %s)' %
          (grouping['songs'], grouping['groups'], grouping.seconds * 1e3,
           'met' if grouping.seconds <= 0.1 else 'NOT met'))
    megabytes = transfer['bytes'] / 1e6
    print('disk-to-disk transfer of %d songs (%.0f MB): %.1f MB/s; cp -r: %.1f MB/s' %
          (transfer['files'], megabytes, megabytes / transfer.seconds, megabytes / cp.seconds))
    kinds = {7: 'everything', 1: 'photos', 2: 'videos', 4: 'songs'}
    for name, run in sorted(imports.items(), key=lambda item: -int(item[0].split('/')[1])):
        kind = kinds[int(name.split('/')[1])]
        rate = run['imported'] / run.seconds
        print('import of the tree (%d files), %s: %d imported in %.2f s, %.0f imported files/s '
              '(goal >= 1000, %s), %.0f walked files/s' %
              (run['files'], kind, run['imported'], run.seconds, rate, 'met' if rate >= 1000 else 'NOT met',
               run['files'] / run.seconds))
    print('walk and stat of the tree: %.0f files/s' % (1 / walk.per_file()))
    print('player library file of %d entries: loaded in %.0f ms, %.0f resident bytes per entry' %
          (player['entries'], player.seconds * 1e3, player['resident_bytes_per_entry']))
    print('e-mail copies at 1024x768 of %d photos: %.1f photos/s; convert -resize: %.1f photos/s' %
          (copies['files'], 1 / copies.per_file(), 1 / resize_peer.per_file()))
    print('zoltmanager resident at start: %.0f MiB with an empty library, %.0f MiB with %d photo rows' %
          (empty, full, ROWS))


if __name__ == '__main__':
    main()
