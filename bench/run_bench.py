#!/usr/bin/env python3
"""Runs the benchmarks and the peer tools on the same corpus and prints a table of figures and ratios.

    run_bench.py BINDIR CORPUS

BINDIR holds zm_bench and zoltmanager, CORPUS is what make_corpus.sh made. The song, thumbnail and metadata
figures are held against TagLib, libvips and libexiv2 called in the same zm_bench process on the same files, so
start-up costs stay out of both sides; the command-line tools are a secondary column. Every in-process figure is
the median of ZM_BENCH_REPETITIONS repetitions (default 9; ZM_BENCH_IMPORT_REPETITIONS, default 7, for the imports,
the scans and the tag save) run in a random interleaved order, so that a load
spike on a shared machine falls on either side alike and decides no ratio; the spread beside it is the
interquartile range, and a ratio's range goes from the best to the worst pairing of the quartiles. Everything
runs single-threaded (the peers' thread pools are held to one thread), on warm file caches. The program's
resident memory is taken at start, once its home page and the first start's tutorial have loaded (its log file
says so), with an empty library and with one of ZM_BENCH_ROWS photo rows naming files that exist, beside a bare
program of the same toolkit showing a frame with a web view. With --start-memory after
CORPUS only those figures are taken, each side started ZM_BENCH_START_RUNS times (default 3) by turns, medians.

Each figure is printed as soon as it is measured (and each repetition's line of zm_bench goes to standard error as
it ends), so that a long run shows its progress and a run cut short keeps what it measured; the whole table and
the other figures are printed again at the end, with the load average at the start and at the end.
"""

import json
import os
import shutil
import signal
import sqlite3
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

# The display is started as the end-to-end tests start theirs.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'e2e'))
import media  # noqa: E402
import zmsession  # noqa: E402

ENV = dict(os.environ, VIPS_CONCURRENCY='1', MAGICK_THREAD_LIMIT='1', OMP_NUM_THREADS='1', LC_ALL='C.UTF-8')
# convert takes one file per process; its per-file figure comes from this many files.
CONVERT_FILES = int(os.environ.get('ZM_BENCH_CONVERT_FILES', '40'))
ROWS = int(os.environ.get('ZM_BENCH_ROWS', '100000'))
REPETITIONS = int(os.environ.get('ZM_BENCH_REPETITIONS', '9'))
# The import and scan runs take seconds each: fewer repetitions, enough for a median and quartiles that hold.
IMPORT_REPETITIONS = int(os.environ.get('ZM_BENCH_IMPORT_REPETITIONS', '7'))
# Each side's start is measured this many times, by turns.
START_RUNS = int(os.environ.get('ZM_BENCH_START_RUNS', '3'))
# The program's data folder under XDG_DATA_HOME (its AppName) and its library file.
APP_NAME = 'Content Zolt'
LIBRARY = 'Trovanel.db'
# The pages the program shows at a first start, the home page and the tutorial over it, as its log file names
# them once loaded; the start's memory is taken after both. How long they may take (the tutorial's may come late
# while the library's photos are read).
START_PAGES = ('main_menu.html', 'VDTUTORIAL.html')
PAGES_TIMEOUT = 300
# The sizes of the clips of the video import rows, by zm_bench's argument.
CLIP_SIZES = {'240': '320x240', '720': '1280x720', '1080': '1920x1080'}
# The photo grid's log lines at its first cells and at its first picture drawn, and the photos of the fresh library
# the first-thumbnail row starts on (5,000 at the full scale).
GRID_SHOWN = 'Thumbnail grid: first cells shown'
THUMBNAIL_DRAWN = 'Thumbnail grid: first thumbnail drawn'
THUMBNAIL_PHOTOS = max(100, ROWS // 20)


def files_of(folder):
    return sorted(os.path.join(folder, name) for name in os.listdir(folder))


def warm(folder):
    for root, _, names in os.walk(folder):
        for name in names:
            with open(os.path.join(root, name), 'rb') as file:
                while file.read(1 << 20):
                    pass


def timed(command, stdout=subprocess.DEVNULL, display=False, env=None):
    """Runs a command; returns its wall-clock seconds, its peak resident MiB and what it printed."""
    with tempfile.NamedTemporaryFile('r') as memory:
        full = ['/usr/bin/time', '-f', '%M', '-o', memory.name] + command
        if display and not os.environ.get('DISPLAY'):
            full = ['xvfb-run', '-a'] + full
        start = time.perf_counter()
        done = subprocess.run(full, env=env or ENV, stdout=stdout, stderr=subprocess.PIPE, text=True)
        seconds = time.perf_counter() - start
        if done.returncode != 0:
            sys.exit('failed (%d): %s\n%s' % (done.returncode, ' '.join(command[:4]), done.stderr[-2000:]))
        return seconds, int(memory.read().split()[-1]) / 1024, done.stdout


def quartiles(values):
    """The first quartile, the median and the third quartile."""
    if len(values) == 1:
        return values[0], values[0], values[0]
    return tuple(statistics.quantiles(values, n=4, method='inclusive'))


class Run:
    """One benchmark of a zm_bench run: its repetitions."""

    def __init__(self, rows, peak, field='real_time'):
        self.rows = rows
        self.peak = peak
        scale = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}[rows[0]['time_unit']]
        self.low, self.seconds, self.high = quartiles(sorted(row[field] * scale for row in rows))

    def files(self):
        return self.rows[0]['files']

    def per_file(self):
        return self.seconds / self.files()

    def spread(self):
        """The interquartile range as a share of the median."""
        return (self.high - self.low) / self.seconds if self.seconds else 0.0

    def __getitem__(self, counter):
        return statistics.median(row[counter] for row in self.rows)


def ours(bindir, pattern, display=False, repetitions=REPETITIONS, env=None, field='real_time'):
    """The benchmarks of zm_bench whose names match pattern, run in one process, by name, timed by field (the
    wall-clock time, or 'cpu_time'). Each repetition's line goes to standard error as it ends."""
    with tempfile.NamedTemporaryFile('r', suffix='.json') as results:
        # Line-buffered, as its output goes to a pipe or a file.
        _, peak, _ = timed(['stdbuf', '-oL', os.path.join(bindir, 'zm_bench'), '--benchmark_filter=%s' % pattern,
                            '--benchmark_out=%s' % results.name, '--benchmark_out_format=json',
                            '--benchmark_color=false', '--benchmark_repetitions=%d' % repetitions,
                            '--benchmark_enable_random_interleaving=true'],
                           stdout=sys.stderr, display=display, env=env)
        printed = results.read()
    repeated = {}
    for row in json.loads(printed)['benchmarks']:
        if row.get('error_occurred'):
            sys.exit('%s: %s' % (row['name'], row.get('error_message')))
        if row.get('run_type') != 'iteration':
            continue  # the library's own aggregates; the quartiles are taken here
        # "BM_ImportTree/7/iterations:1/repeats:3/manual_time" is "BM_ImportTree/7" here, and
        # "BM_MovieRender/process_time/real_time" is "BM_MovieRender".
        parts = row['run_name'].split('/')
        name = '/'.join(part for part in parts if part not in ('real_time', 'manual_time', 'process_time')
                        and not part.startswith('iterations:') and not part.startswith('repeats:'))
        repeated.setdefault(name, []).append(row)
    return {name: Run(rows, peak, field) for name, rows in repeated.items()}


class Peer:
    """A command-line tool run once over count files."""

    def __init__(self, command, count):
        self.seconds, self.peak, _ = timed(command)
        self.count = count

    def files(self):
        return self.count

    def per_file(self):
        return self.seconds / self.count


def rss_kib(pid):
    with open('/proc/%d/status' % pid) as status:
        for line in status:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    return 0


def process_tree(pid):
    """pid and every process descended from it (a browser's web and network processes among them)."""
    parents = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open('/proc/%s/stat' % entry) as stat:
                    # The name may hold spaces and parentheses: the parent's id follows the last ')'.
                    parents[int(entry)] = int(stat.read().rsplit(')', 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                pass
    tree, found = [pid], True
    while found:
        found = False
        for child, parent in parents.items():
            if parent in tree and child not in tree:
                tree.append(child)
                found = True
    return tree


def process_name(pid):
    try:
        with open('/proc/%d/comm' % pid) as comm:
            return comm.read().strip()
    except OSError:
        return '?'


def private_kib(pid):
    """The pages the process alone maps."""
    try:
        with open('/proc/%d/smaps_rollup' % pid) as rollup:
            return sum(int(line.split()[1]) for line in rollup if line.startswith(('Private_Clean:', 'Private_Dirty:')))
    except OSError:
        return 0


def proportional_kib(pid):
    """The process's proportional share of its pages (shared pages divided among their users)."""
    try:
        with open('/proc/%d/smaps_rollup' % pid) as rollup:
            for line in rollup:
                if line.startswith('Pss:'):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def page_frames(pid):
    """The physical frames of the process's resident pages; none where /proc hides them (not run as root)."""
    frames = set()
    try:
        with open('/proc/%d/smaps' % pid) as smaps, open('/proc/%d/pagemap' % pid, 'rb', buffering=0) as pagemap:
            start = end = 0
            for line in smaps:
                field = line.split(None, 2)
                if field[0] == 'Rss:':
                    if int(field[1]) == 0:
                        continue
                    # One 8-byte entry a page: bit 63 says present, bits 0-54 give the frame.
                    # Read in pieces: the engine reserves ranges of gigabytes and touches few of their pages.
                    for page in range(start // 4096, end // 4096, 1 << 16):
                        pagemap.seek(page * 8)
                        entries = pagemap.read(min(1 << 16, end // 4096 - page) * 8)
                        frames.update(entry & ((1 << 55) - 1) for entry, in struct.iter_unpack('<Q', entries)
                                      if entry >> 63)
                elif not field[0].endswith(':'):
                    start, end = (int(bound, 16) for bound in field[0].split('-'))
    except OSError:
        pass
    frames.discard(0)
    return frames


def loaded_pages(log):
    """The pages the program's log file says have loaded."""
    try:
        with open(log, encoding='utf-8', errors='replace') as lines:
            return [line.split('Page loaded: ', 1)[1].strip() for line in lines if 'Page loaded: ' in line]
    except OSError:
        return []


def settled_resident(command, env, log=None):
    """Starts command on a display of its own; its resident MiB once settled (no change beyond 1 % for 3
    seconds, 60 at most) after the pages of START_PAGES have loaded (when log names the program's log file), and
    then, for it and every process it started: the sum of their proportional MiB, which moves with whatever else
    runs on the machine and maps the same libraries, and the MiB of the distinct pages they hold, which does not
    (None where those pages cannot be told apart); each process's proportional and private MiB by name; and the
    seconds the pages took (None without log)."""
    try:
        number, xvfb = zmsession.start_xvfb(zmsession.SCREEN)
    except zmsession.Failure as failure:
        sys.exit(str(failure))
    display = str(number)
    program = subprocess.Popen(command, env=dict(env, DISPLAY=':' + display), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        started, pages_seconds = time.monotonic(), None
        if log:
            missing = list(START_PAGES)
            while missing and time.monotonic() < started + PAGES_TIMEOUT and program.poll() is None:
                loaded = loaded_pages(log)
                missing = [page for page in START_PAGES if not any(url.endswith('/' + page) for url in loaded)]
                time.sleep(0.25)
            if missing:
                sys.exit('%s: %s not loaded %s' % (command[0], ', '.join(missing),
                                                   'after %d s' % PAGES_TIMEOUT if program.poll() is None
                                                   else 'when the program ended'))
            pages_seconds = time.monotonic() - started
        samples = []
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and program.poll() is None:
            samples.append(rss_kib(program.pid))
            recent = samples[-12:]
            if len(samples) >= 12 and max(recent) - min(recent) <= max(recent) / 100:
                break
            time.sleep(0.25)
        processes = process_tree(program.pid)
        shares = [(process_name(pid), proportional_kib(pid) / 1024, private_kib(pid) / 1024) for pid in processes]
        frames = set()
        for pid in processes:
            frames |= page_frames(pid)
        distinct = len(frames) * 4 / 1024 if frames else None
        return ((samples[-1] if samples else 0) / 1024, sum(share for _, share, _ in shares), distinct,
                [share for share in shares if share[1]], pages_seconds)
    finally:
        program.send_signal(signal.SIGTERM)
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
        xvfb.terminate()
        xvfb.wait()


def resident_at_start(command, rows=0, photos=()):
    """The resident MiB of command at start in a home of its own, with a library of rows photo rows (none:
    empty), each naming a file of the user's pictures folder that links to one of photos; and the figures of
    the processes it started too (settled_resident). The program (not the bare frame) keeps its log file, the
    installed settings with LogToFile on, so that the figures are taken once its pages have loaded."""
    with tempfile.TemporaryDirectory() as home:
        data = os.path.join(home, '.local', 'share')
        env = dict(ENV, HOME=home, XDG_DATA_HOME=data, XDG_CONFIG_HOME=os.path.join(home, '.config'),
                   XDG_CACHE_HOME=os.path.join(home, '.cache'), TMPDIR=home)
        folder = os.path.join(data, APP_NAME)
        log = None
        if os.path.basename(command[0]) == 'zoltmanager':
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(os.path.dirname(command[0]), 'Config.txt'), encoding='utf-8') as installed:
                settings = installed.read()
            with open(os.path.join(folder, 'Config.txt'), 'w', encoding='utf-8') as user:
                user.write(settings.replace('LogToFile=0', 'LogToFile=1'))
            log = os.path.join(folder, 'Logfile.txt')
        if rows:
            os.makedirs(folder, exist_ok=True)
            pictures = os.path.join(home, 'Pictures')
            os.makedirs(pictures)
            paths = [os.path.join(pictures, 'photo%06d.jpg' % i) for i in range(rows)]
            for i, path in enumerate(paths):
                os.symlink(photos[i % len(photos)], path)
            library = os.path.join(folder, LIBRARY)
            shutil.copyfile(os.path.join(os.path.dirname(command[0]), LIBRARY), library)
            with sqlite3.connect(library) as db:
                db.executemany('INSERT INTO PICTURES (PictureFilePath, FileSize, Title, Keywords, PictureDate, '
                               'PictureDateYear, PictureDateMonth, PictureDateDay) '
                               "VALUES (?, ?, ?, 'Paris, Summer; Old Tower', '2012-05-01 12:00:00', 2012, 4, 1)",
                               ((path, os.path.getsize(path), 'Photo %d' % i) for i, path in enumerate(paths)))
        return settled_resident(command, env, log)


NOTES = []


def note(line):
    """Prints a figure that is not held against a peer at once, and keeps it for the summary at the end."""
    print('  ' + line, flush=True)
    NOTES.append(line)


class Table:
    """The rows of the figures held against a peer, printed as one table."""

    HEADER = ('task', 'ours/file', 'iqr', 'MiB', 'against', 'theirs/file', 'iqr', 'MiB', 'ratio', 'range', 'goal',
              '')

    def __init__(self):
        self.rows = []

    def add(self, task, mine, peer_name, theirs, goal, mine_peak='', their_peak=''):
        """mine and theirs are Runs (medians with quartiles) or Peers (one process run)."""
        ratio = mine.per_file() / theirs.per_file()
        worst = (getattr(mine, 'high', mine.seconds) / mine.files()) / (getattr(theirs, 'low', theirs.seconds) /
                                                                       theirs.files())
        best = (getattr(mine, 'low', mine.seconds) / mine.files()) / (getattr(theirs, 'high', theirs.seconds) /
                                                                     theirs.files())
        verdict = '' if goal is None else ('met' if ratio <= goal else 'NOT met (%.2fx over)' % (ratio / goal))
        spread = lambda run: '%.0f%%' % (run.spread() * 100) if isinstance(run, Run) else 'once'
        self.rows.append((task, '%.3f ms' % (mine.per_file() * 1e3), spread(mine), mine_peak, peer_name,
                          '%.3f ms' % (theirs.per_file() * 1e3), spread(theirs), their_peak, '%.2f' % ratio,
                          '%.2f-%.2f' % (best, worst), '' if goal is None else '<= %.2f' % goal, verdict))
        # At once, so that a long run shows its progress and a run cut short keeps what it measured.
        print('  ' + '  '.join(str(cell) for cell in self.rows[-1] if cell != '').rstrip(), flush=True)

    def print(self):
        widths = [max(len(str(r[i])) for r in self.rows + [self.HEADER]) for i in range(len(self.HEADER))]
        for line in [self.HEADER] + self.rows:
            print('  '.join(str(cell).ljust(width) for cell, width in zip(line, widths)).rstrip())


def machine():
    """The processor's name and count, and the memory, as /proc tells them."""
    model = 'unknown processor'
    with open('/proc/cpuinfo') as cpuinfo:
        for line in cpuinfo:
            if line.startswith('model name'):
                model = ' '.join(line.split(':', 1)[1].split())
                break
    with open('/proc/meminfo') as meminfo:
        memory = int(meminfo.readline().split()[1]) / (1 << 20)
    return '%d x %s, %.0f GiB' % (os.cpu_count(), model, memory)


def loads():
    return 'load average %.1f %.1f %.1f' % os.getloadavg()


def start_memory(bindir, tree, photos):
    """The resident memory at start, empty library and ZM_BENCH_ROWS photo rows, beside the bare frame."""
    print('resident memory at start...', flush=True)
    sides = {'zoltmanager': [], 'zm_start_peer': []}
    for _ in range(START_RUNS):
        for side, runs in sides.items():
            runs.append(resident_at_start([os.path.join(bindir, side)]))

    def median(side, field):
        values = [run[field] for run in sides[side]]
        return statistics.median(values) if None not in values else None

    empty, floor = median('zoltmanager', 0), median('zm_start_peer', 0)
    note('zoltmanager resident at start with an empty library, once its home page and tutorial had loaded (after '
         '%s s), the process alone: %.0f MiB; a bare frame of the same toolkit with a web view: %.0f MiB' %
         (', '.join('%.0f' % run[4] for run in sides['zoltmanager']), empty, floor))
    ours, theirs = median('zoltmanager', 1), median('zm_start_peer', 1)
    note('the same with the processes each started (web, network and other helpers), proportional shares: '
         '%.0f MiB (%s); the bare frame: %.0f MiB (%s); ratio %.2f' %
         (ours, ', '.join('%.0f' % run[1] for run in sides['zoltmanager']), theirs,
          ', '.join('%.0f' % run[1] for run in sides['zm_start_peer']), ours / theirs))
    ours, theirs = median('zoltmanager', 2), median('zm_start_peer', 2)
    if ours and theirs:
        note('the distinct pages of those processes: %.0f MiB; the bare frame: %.0f MiB; ratio %.2f (goal <= 1.2, '
             '%s)' % (ours, theirs, ours / theirs, 'met' if ours <= 1.2 * theirs else 'NOT met'))
    for side, runs in sides.items():
        note('%s, proportional/private MiB of each process, last run: %s' %
             (side, ', '.join('%s %.0f/%.0f' % share for share in runs[-1][3])))
    tree_photos = sorted(os.path.join(root, name) for root, _, names in os.walk(tree) for name in names
                         if name.endswith('.jpg'))
    full = resident_at_start([os.path.join(bindir, 'zoltmanager')], ROWS, tree_photos or photos)
    note('zoltmanager resident at start with %d photo rows, once its pages had loaded (after %.0f s): %.0f MiB '
         '(with the processes it started, %.0f MiB of proportional shares%s)' %
         (ROWS, full[4], full[0], full[1], ', %.0f MiB of distinct pages' % full[2] if full[2] else ''))


def log_marks(log, marks, stop):
    """The monotonic time at which each line of marks first stood in the log file, looked at every 5 ms until all
    have come or stop is set."""
    seen = {}
    while not stop.is_set() and len(seen) < len(marks):
        try:
            with open(log, encoding='utf-8', errors='replace') as lines:
                text = lines.read()
        except OSError:
            text = ''
        now = time.monotonic()
        seen.update((mark, now) for mark in marks if mark not in seen and mark in text)
        time.sleep(0.005)
    return seen


def first_thumbnail_starts(program, photos, count):
    """The seconds from the photo grid's first cells to its first picture drawn, as the program's log file tells
    them: at the first start on a fresh library of count photos (hard links of photos in the user's pictures
    folder, imported as the grid shows) and at the next start, with nothing left to import."""
    # Beside the corpus, on its file system, for the hard links.
    with tempfile.TemporaryDirectory(dir=os.path.dirname(os.path.dirname(photos[0]))) as home:
        os.environ['ZM_E2E_ARTEFACTS'] = os.path.join(home, 'artefacts')
        session = zmsession.Session(program, 'bench-first-thumbnail', home=home)
        # The skin and the library's template beside this program.
        session.env['ZM_RUNTIME_DIR'] = os.path.dirname(program)
        pictures = session.user_folder('Pictures')
        for i in range(count):
            os.link(photos[i % len(photos)], os.path.join(pictures, 'photo%05d.jpg' % i))
        session.write_settings(session.installed_settings().replace('LogToFile=0', 'LogToFile=1'))
        log = session.data_file('Logfile.txt')
        figures = []
        try:
            for start in range(2):
                if os.path.exists(log):
                    os.remove(log)
                session.start()
                stop, seen = threading.Event(), {}
                watcher = threading.Thread(target=lambda: seen.update(log_marks(log, (GRID_SHOWN, THUMBNAIL_DRAWN),
                                                                                stop)))
                watcher.start()
                session.leave_home()
                watcher.join(120)
                stop.set()
                watcher.join()
                if len(seen) < 2:
                    sys.exit('%s: the photo grid did not log its first cells and picture' % program)
                figures.append(seen[THUMBNAIL_DRAWN] - seen[GRID_SHOWN])
                if start == 0:
                    session.wait_for(lambda: media.library_count(session, 'PICTURES') == count, 600,
                                     'the first import')
                    session.wait_dump(lambda d: d.one(cls='ImportProgress', visible=False), what="the import's end")
                    session.quit()
        finally:
            session.end()
    return figures


def first_thumbnail(bindirs, photos):
    """The first-thumbnail row of each build of bindirs, ZM_BENCH_IMPORT_REPETITIONS runs of each by turns (a
    fresh library each); medians with the range and the load average at each run's start."""
    print('first thumbnail...', flush=True)
    runs = {bindir: [] for bindir in bindirs}
    for _ in range(IMPORT_REPETITIONS):
        for bindir in bindirs:
            load = os.getloadavg()[0]
            first, next_start = first_thumbnail_starts(os.path.join(bindir, 'zoltmanager'), photos, THUMBNAIL_PHOTOS)
            runs[bindir].append((first, next_start, load))
    for bindir, figures in runs.items():
        label = '' if len(bindirs) == 1 else ' (%s)' % bindir
        for field, when in ((0, 'first start, the import running'), (1, 'next start, nothing to import')):
            values = sorted(run[field] for run in figures)
            median = statistics.median(values)
            note('first thumbnail drawn after the photo grid shows%s, %s, %d photos of 12 and 24 MP: %.2f s (%d runs, '
                 "%.2f-%.2f s; load average %s at each run's start; goal <= 0.5 s, %s)" %
                 (label, when, THUMBNAIL_PHOTOS, median, len(values), values[0], values[-1],
                  ' '.join('%.0f' % run[2] for run in figures), 'met' if median <= 0.5 else 'NOT met'))


def versus(before, after, corpus):
    """The rows items of this round changed, the build in before against the one in after, by turns:
    ZM_BENCH_IMPORT_REPETITIONS runs of each, one repetition a run, medians, the load average beside them."""
    photos = files_of(os.path.join(corpus, 'photos'))
    rows = {'song mp3_id3v2.3_cover600k-30s, ms a file, ours / TagLib': '^BM_SongRead/(ours|taglib)/mp3_id3v2.3_cover600k-30s/',
            'import of 100 camera-like clips': '^BM_ImportVideos/(720|1080)/'}
    results = {(side, row): [] for side in (before, after) for row in rows}
    for _ in range(IMPORT_REPETITIONS):
        for side in (before, after):
            for row, pattern in rows.items():
                load = os.getloadavg()[0]
                results[(side, row)].append((ours(side, pattern, repetitions=1), load))
    for side in (before, after):
        songs = results[(side, list(rows)[0])]
        ratios = sorted(run['BM_SongRead/ours/mp3_id3v2.3_cover600k-30s'].per_file() /
                        run['BM_SongRead/taglib/mp3_id3v2.3_cover600k-30s'].per_file() for run, _ in songs)
        ours_ms = statistics.median(run['BM_SongRead/ours/mp3_id3v2.3_cover600k-30s'].per_file() * 1e3
                                    for run, _ in songs)
        note('%s: mp3_id3v2.3_cover600k-30s %.3f ms a file, %.2f x TagLib (%.2f-%.2f; goal <= 0.8, %s); load average '
             '%s' % (side, ours_ms, statistics.median(ratios), ratios[0], ratios[-1],
                     'met' if statistics.median(ratios) <= 0.8 else 'NOT met', ' '.join('%.0f' % l for _, l in songs)))
        clips = results[(side, list(rows)[1])]
        for height in ('720', '1080'):
            name = 'BM_ImportVideos/' + height
            cpu = sorted(run[name]['processor_ms'] / run[name]['imported'] for run, _ in clips)
            rate = statistics.median(run[name]['imported'] / run[name].seconds for run, _ in clips)
            note('%s: import of 100 camera-like %s clips, %.1f ms of processor time a clip (%.1f-%.1f), %.0f clips/s; '
                 'load average %s' % (side, CLIP_SIZES[height], statistics.median(cpu), cpu[0], cpu[-1], rate,
                                       ' '.join('%.0f' % l for _, l in clips)))
    first_thumbnail([before, after], photos)


def main():
    bindir = sys.argv[1]
    # The library rows of the start-memory figure link to the corpus's photos from another folder.
    corpus = os.path.abspath(sys.argv[2])
    # The skin and the library's template are read beside the binaries, wherever the run was started from.
    ENV['ZM_RUNTIME_DIR'] = os.path.abspath(bindir)
    audio = files_of(os.path.join(corpus, 'audio'))
    photos = files_of(os.path.join(corpus, 'photos'))
    tree = os.path.join(corpus, 'tree')
    if sys.argv[3:] == ['--start-memory']:
        start_memory(bindir, tree, photos)
        return
    if sys.argv[3:4] == ['--versus']:
        versus(os.path.abspath(sys.argv[4]), os.path.abspath(bindir), corpus)
        return
    began = time.strftime('%d %B %Y %H:%M %Z')
    first_load = loads()
    print('%s on %s; corpus: %d songs, %d photos, tree in %s; %d repetitions; %s; warming the file cache' %
          (began, machine(), len(audio), len(photos), tree, REPETITIONS, first_load), flush=True)
    for part in ('audio', 'photos', 'tree'):
        warm(os.path.join(corpus, part))
    table = Table()

    print('songs...', flush=True)
    songs = ours(bindir, '^BM_SongRead/|^BM_AudioPlainRead')
    groups = sorted({name.split('/')[2] for name in songs if name.startswith('BM_SongRead/')},
                    key=lambda group: (int(group.rsplit('-', 1)[1].rstrip('s')), group))
    for group in groups:
        mine, taglib = songs['BM_SongRead/ours/' + group], songs['BM_SongRead/taglib/' + group]
        table.add('song %s (%d)' % (group, mine.files()), mine, 'TagLib, in process', taglib, 1.0)
    plain = songs['BM_AudioPlainRead']
    note('songs: plain read of every song (the I/O floor) %.3f ms per file' % (plain.per_file() * 1e3))
    save = next(iter(ours(bindir, '^BM_SongSaveLargeCover(/|$)', repetitions=IMPORT_REPETITIONS).values()))
    note('saving the tags of an Ogg song with a 20 MB cover (read, a new title, saved in place): %.0f ms (iqr %.0f%%), '
         '%.0f ms of processor time, resident memory added %.0f MiB at the peak' %
         (save.seconds * 1e3, save.spread() * 100, save['processor_ms'], save['peak_added_mib']))

    print('thumbnails and metadata...', flush=True)
    pictures = ours(bindir, '^BM_PhotoThumbnail/|^BM_PhotoMetadataRead/')
    megapixels = {'mp12': '12 MP', 'mp24': '24 MP'}
    photo_groups = sorted({name.split('/')[-1] for name in pictures})
    for side in (160, 320):
        for group in photo_groups:
            mine = pictures['BM_PhotoThumbnail/ours/%d/%s' % (side, group)]
            table.add('%dx%d thumbnail of %s JPEG' % (side, side, megapixels.get(group, group)), mine,
                      'vips_thumbnail, in process', pictures['BM_PhotoThumbnail/vips/%d/%s' % (side, group)],
                      0.8 if side == 160 else 1.0, '%.0f' % mine.peak, '(same)')
    for group in photo_groups:
        mine = pictures['BM_PhotoMetadataRead/ours/' + group]
        table.add('PhotoMetadata::Read, %s' % megapixels.get(group, group), mine, 'libexiv2, same look-ups',
                  pictures['BM_PhotoMetadataRead/exiv2/' + group], 1.05, '%.0f' % mine.peak, '(same)')
    twelve = [path for path in photos if os.path.basename(path).startswith('mp12')] or photos
    thumbnail12 = pictures['BM_PhotoThumbnail/ours/320/' + ('mp12' if 'mp12' in photo_groups else photo_groups[0])]
    with tempfile.TemporaryDirectory() as out:
        vips_cli = Peer(['vipsthumbnail', '-s', '320x320', '-o', os.path.join(out, '%s.jpg')] + twelve, len(twelve))
        table.add('320x320 thumbnail of 12 MP JPEG', thumbnail12, 'vipsthumbnail (process)', vips_cli, 1.0, '',
                  '%.0f' % vips_cli.peak)
        sample = twelve[:CONVERT_FILES]
        script = 'for f in "$@"; do convert "$f" -thumbnail 320x320 "%s/$(basename "$f")" || exit 1; done' % out
        magick = Peer(['sh', '-c', script, 'convert-loop'] + sample, len(sample))
        table.add('320x320 thumbnail of 12 MP JPEG', thumbnail12, 'convert -thumbnail (process)', magick, 0.5, '',
                  '%.0f' % magick.peak)
    metadata = pictures['BM_PhotoMetadataRead/ours/' + photo_groups[0]]
    group_photos = [path for path in photos if os.path.basename(path).startswith(photo_groups[0])]
    exiv2 = Peer(['exiv2', '-pa'] + group_photos, len(group_photos))
    table.add('PhotoMetadata::Read, %s' % megapixels.get(photo_groups[0], photo_groups[0]), metadata,
              'exiv2 -pa (process)', exiv2, 1.0, '', '%.0f' % exiv2.peak)
    exiftool = Peer(['exiftool'] + group_photos, len(group_photos))
    table.add('PhotoMetadata::Read, %s' % megapixels.get(photo_groups[0], photo_groups[0]), metadata,
              'exiftool (process)', exiftool, 0.25, '', '%.0f' % exiftool.peak)

    print('e-mail copies...', flush=True)
    copies = ours(bindir, '^BM_EmailResize(/|$)', repetitions=1)['BM_EmailResize']
    with tempfile.TemporaryDirectory() as out:
        sample = photos[:CONVERT_FILES]
        script = ('for f in "$@"; do convert "$f" -resize 1024x768 -strip "%s/$(basename "$f")" || exit 1; done'
                  % out)
        resize_peer = Peer(['sh', '-c', script, 'convert-loop'] + sample, len(sample))
    table.add('1024x768 e-mail copy of 12 MP JPEG', copies, 'convert -resize (process)', resize_peer, None,
              '%.0f' % copies.peak, '%.0f' % resize_peer.peak)
    note('e-mail copies at 1024x768 of %d photos: %.1f photos/s; convert -resize: %.1f photos/s' %
         (copies.files(), 1 / copies.per_file(), 1 / resize_peer.per_file()))

    print('movie...', flush=True)
    # One run of each side, a minute long, timed by the processor time of the process, which a busy machine's
    # load moves far less than the wall-clock time.
    movie = ours(bindir, '^BM_MovieRender(Direct)?(/|$)', repetitions=1, field='cpu_time')
    table.add('AVI of 60 photos (2 s each), per photo, CPU', movie['BM_MovieRender'],
              'libavformat/libavcodec, in process', movie['BM_MovieRenderDirect'], 1.5)

    print('single photo view...', flush=True)
    single = next(iter(ours(bindir, '^BM_SinglePhotoNext(/|$)', display=True, repetitions=1).values()))
    note('single photo view, next 12 MP photo: %.0f ms (%.1f decodes per step, peak %.0f MiB)' %
         (single.per_file() * 1e3, single['decodes_per_step'], single.peak))

    print('music grouping...', flush=True)
    grouping = next(iter(ours(bindir, '^BM_MusicGroupByAlbum(/|$)', display=True).values()))
    note('music area, %d songs grouped by album into %d groups: %.0f ms (goal <= 100 ms, %s)' %
         (grouping['songs'], grouping['groups'], grouping.seconds * 1e3,
          'met' if grouping.seconds <= 0.1 else 'NOT met'))

    print('library...', flush=True)
    # With TZ unset, as on every desktop, the C library looks at /etc/localtime on each local date it makes.
    for zone in (None, 'UTC'):
        env = {key: value for key, value in ENV.items() if key != 'TZ'}
        if zone:
            env['TZ'] = zone
        scan = next(iter(ours(bindir, '^BM_LibraryPhotoScan', display=True, env=env,
                              repetitions=IMPORT_REPETITIONS).values()))
        seconds = scan.seconds
        per_item = scan['resident_bytes_per_item']
        limit = scan['rows'] / 100000
        note('library photo scan of %d rows, TZ %s: %.0f ms to the last update notice (iqr %.0f%%, %d notices; '
             'goal <= %.0f ms, %s), %.0f resident bytes per photo (goal <= 750, %s)' %
             (scan['rows'], 'unset' if zone is None else '=' + zone, seconds * 1e3, scan.spread() * 100,
              scan['notices'], limit * 1e3, 'met' if seconds <= limit else 'NOT met', per_item,
              'met' if per_item <= 750 else 'NOT met'))
    imports = ours(bindir, '^BM_ImportTree/|^BM_WalkAndStatTree(/|$)', repetitions=IMPORT_REPETITIONS)
    walk = imports.pop('BM_WalkAndStatTree')
    kinds = {7: ('everything', 1000), 1: ('photos', 2000), 2: ('videos', 500), 4: ('songs', 1000)}
    for name, run in sorted(imports.items(), key=lambda item: -int(item[0].split('/')[1])):
        kind, goal = kinds[int(name.split('/')[1])]
        rate = run['imported'] / run.seconds
        note('import of the tree (%d files), %s: %d imported in %.2f s (iqr %.0f%%), %.0f imported items/s '
             '(goal >= %d, %s), %.0f walked files/s' %
             (run.files(), kind, run['imported'], run.seconds, run.spread() * 100, rate, goal,
              'met' if rate >= goal else 'NOT met', run.files() / run.seconds))
    note('walk and stat of the tree: %.0f files/s' % (1 / walk.per_file()))
    for name, run in sorted(ours(bindir, '^BM_ImportVideos/', repetitions=IMPORT_REPETITIONS).items()):
        note('import of %d videos alone, %s: %.0f imported items/s (iqr %.0f%%), %.1f ms of processor time per clip, '
             'resident memory added %.0f MiB at the peak, %.0f MiB held at the end' %
             (run['imported'], CLIP_SIZES[name.split('/')[1]], run['imported'] / run.seconds, run.spread() * 100,
              run['processor_ms'] / run['imported'], run['peak_added_mib'], run['held_added_mib']))

    print('player library...', flush=True)
    player = next(iter(ours(bindir, '^BM_PlayerLibraryLoad(/|$)', repetitions=1).values()))
    note('player library file of %d entries: loaded in %.0f ms, %.0f resident bytes per entry' %
         (player['entries'], player.seconds * 1e3, player['resident_bytes_per_entry']))

    print('transfer...', flush=True)
    transfer = next(iter(ours(bindir, '^BM_DiskTransfer(/|$)', repetitions=1).values()))
    with tempfile.TemporaryDirectory() as out:
        cp = Peer(['cp', '-r', os.path.join(corpus, 'audio'), out], len(audio))
    table.add('disk-to-disk transfer of the songs', transfer, 'cp -r (process)', cp, None, '%.0f' % transfer.peak,
              '%.0f' % cp.peak)
    megabytes = transfer['bytes'] / 1e6
    note('disk-to-disk transfer of %d songs (%.0f MB): %.1f MB/s; cp -r: %.1f MB/s' %
         (transfer.files(), megabytes, megabytes / transfer.seconds, megabytes / cp.seconds))

    start_memory(bindir, tree, photos)
    first_thumbnail([bindir], photos)

    print()
    print('%s on %s; %s at the start, %s at the end' % (began, machine(), first_load, loads()))
    print()
    table.print()
    print()
    for line in NOTES:
        print(line)


if __name__ == '__main__':
    main()
