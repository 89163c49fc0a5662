#!/usr/bin/env python3
"""How soon the program ends after an end request during a large first
import, and how long its window goes without drawing meanwhile.

    end_request_bench.py PROGRAM [PHOTOS]

Makes PHOTOS photos (default 50,000: hard links of one small JPEG, 5,000 a
folder) in a fresh home's pictures folder, then starts the program on a
virtual display once for each share of ZM_BENCH_SHARES (default
"0.1 0.3 0.6 0.9"): each start resumes the import the one before cut short,
and gets SIGTERM once the library holds that share of the photos. Printed for
each: the photos in the library at the request, the seconds from the request
to the program's end, and the longest time the window listing (written ten
times a second by the GUI thread, as it draws) went unwritten during the
start. Each start must end with status 0."""
import os
import signal
import sqlite3
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import zmsession  # noqa: E402
from media import make_many_photos  # noqa: E402

PER_FOLDER = 5000


def photos_in(session):
    path = session.data_file("Trovanel.db")
    if not os.path.exists(path):
        return 0
    try:
        with sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=0.2) as connection:
            return connection.execute("SELECT count(*) FROM PICTURES").fetchone()[0]
    except sqlite3.Error:
        return None


def main():
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 50000
    shares = [float(share) for share in os.environ.get("ZM_BENCH_SHARES", "0.1 0.3 0.6 0.9").split()]
    session = zmsession.Session(program, "end_request_bench")
    try:
        session.user_folder("Videos")
        session.user_folder("Music")
        make_many_photos(session.user_folder("Pictures"), -(-count // PER_FOLDER), PER_FOLDER)
        print("%8s %10s %12s %16s" % ("share", "photos", "end (s)", "longest gap (s)"))
        for share in shares:
            session.launch()
            longest = 0.0
            last_change = time.monotonic()
            last_mtime = None
            while True:
                now = time.monotonic()
                try:
                    mtime = os.stat(session.dump_path).st_mtime_ns
                except FileNotFoundError:
                    mtime = None
                if mtime is not None and mtime != last_mtime:
                    if last_mtime is not None:
                        longest = max(longest, now - last_change)
                    last_mtime, last_change = mtime, now
                held = photos_in(session)
                if held is not None and held >= share * count:
                    break
                if session.process.poll() is not None:
                    raise zmsession.Failure("the program ended before the request")
                time.sleep(0.02)
            if last_mtime is not None:
                longest = max(longest, time.monotonic() - last_change)
            asked = time.monotonic()
            session.process.send_signal(signal.SIGTERM)
            session.wait_exit(600)
            ended = time.monotonic() - asked
            print("%8.2f %10d %12.2f %16.2f" % (share, held, ended, longest), flush=True)
    finally:
        session.end()


if __name__ == "__main__":
    main()
