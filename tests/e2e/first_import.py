#!/usr/bin/env python3
"""A first start's import cut short by SIGTERM: the program ends with status
0, keeping what it had taken in. The next start runs the import
again, says so in its import panel, takes in every file once, and records
its end, so that the start after it imports nothing.

The import is long enough that the end request lands in its middle: 18,000
photos (hard links of one picture, 500 a folder) and two songs after
them; the request is sent once the first folder is in. A quiet machine took
6,000 in before the request came."""
import os
import signal
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from media import PLAYLIST, SONG_COUNT, library_query, make_many_photos, make_songs  # noqa: E402
from zmsession import Session, expect, run_case  # noqa: E402

FOLDERS = 36
PER_FOLDER = 500
PHOTOS = FOLDERS * PER_FOLDER
RESUMING = "Resuming the first import..."


def counts(session):
    """Photos, distinct photo paths, songs and the first import's record;
    None while the library is busy."""
    rows = library_query(session, "SELECT (SELECT count(*) FROM PICTURES), "
                                  "(SELECT count(DISTINCT PictureFilePath) FROM PICTURES), "
                                  "(SELECT count(*) FROM MUSIC), (SELECT FirstImportDone FROM System)")
    return rows[0] if rows else None


def import_panel(dump):
    """The import panel's title text while the panel is up (under the tree,
    which the home page hides), else None."""
    panel = dump.one(cls="ImportProgress")
    if not panel or not panel.shown:
        return None
    return next((r for r in panel.descendants() if r.shown and r.label in (RESUMING, "Scanning...")), None)


def first_import(program):
    session = Session(program, "first_import")
    try:
        make_many_photos(session.user_folder("Pictures"), FOLDERS, PER_FOLDER)
        make_songs(os.path.join(session.user_folder("Music"), PLAYLIST))
        session.user_folder("Videos")

        session.launch()
        session.wait_for(lambda: (counts(session) or (0,))[0] >= PER_FOLDER, 300, "the first folder in the library")
        session.process.send_signal(signal.SIGTERM)
        session.wait_exit(120)
        cut = counts(session)
        expect(cut is not None, "the library cannot be read after the end request")
        expect(cut[0] < PHOTOS, "the import was not cut short (%s)" % (cut,))
        expect(cut[0] == cut[1], "the cut import took a photo twice: %s" % (cut,))
        expect(cut[3] == 0, "the cut import was recorded as done")

        # The next start resumes it and says so, while the tutorial shows over
        # the main window as at the first start. The panel is watched for from
        # the start on: on a loaded machine the import may end before the
        # tutorial's page is up.
        if os.path.exists(session.dump_path):
            os.remove(session.dump_path)
        seen = []
        watching = threading.Event()

        def watch():
            while not watching.wait(0.05) and not seen:
                dump = session.dump()
                title = import_panel(dump) if dump else None
                if title:
                    seen.append(title)
        watcher = threading.Thread(target=watch, daemon=True)
        watcher.start()

        def look_at_panel(session, tutorial):
            title = session.wait_for(lambda: seen and seen[0], 120, "the import panel")
            watching.set()
            expect(title.label == RESUMING, "the import panel says %r" % title.label)
            expect(not title.visible or title.best is None or title.best[0] <= title.rect[2],
                   "the panel's title is cut: %s" % title)
            session.screenshot("resuming-under-tutorial")
            # Every photo counted keeps the window busy: the tutorial closes
            # once the import has ended.
            session.wait_for(lambda: counts(session) == (PHOTOS, PHOTOS, SONG_COUNT, 1), 600, "the whole library")
            session.close_window(tutorial)
        session.start(look_at_panel)
        session.wait_dump(lambda d: import_panel(d) is None, 60, "the import panel to close")
        session.quit()

        # The start after it imports nothing more.
        session.start()
        for _ in range(5):
            expect(import_panel(session.fresh_dump()) is None, "an import ran again after the first one ended")
        expect(counts(session) == (PHOTOS, PHOTOS, SONG_COUNT, 1), "the library changed")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(first_import, sys.argv[1], "first_import"))
