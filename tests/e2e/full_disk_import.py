#!/usr/bin/env python3
"""A first start whose import meets a full disk (in a mount namespace of the
case's own; skipped where none may be made): the data folder, which holds the
library, is a small file system kept full once the first folder of photos is
in. The import ends with one box, titled "Import", that names the full disk
and says that the import goes on at the next start; the cut import is not
recorded as done. With room again, the next start takes every file in once
and says nothing."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from first_import import counts  # noqa: E402
from media import PLAYLIST, SONG_COUNT, make_many_photos, make_songs  # noqa: E402
from music import close_box  # noqa: E402
from unwritable_home import KeptFull, named_boxes, private_mounts, session_beside  # noqa: E402
from zmsession import expect, run_case  # noqa: E402

FOLDERS = 20
PER_FOLDER = 500
PHOTOS = FOLDERS * PER_FOLDER
OTHER_BOXES = ("Database Error", "Settings", "Error", "Message")


def full_disk_import(program):
    session = session_beside(program, "full_disk_import")
    data = os.path.join(session.home, ".local", "share")
    try:
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16m,mode=0700", "tmpfs", data], check=True)
        make_many_photos(session.user_folder("Pictures"), FOLDERS, PER_FOLDER)
        make_songs(os.path.join(session.user_folder("Music"), PLAYLIST))
        session.user_folder("Videos")

        told = []

        def fill_disk(session, tutorial):
            # The box may come up while the tutorial shows: it is looked for
            # among the program's windows, wherever it lies.
            session.wait_for(lambda: (counts(session) or (0,))[0] >= PER_FOLDER, 300,
                             "the first folder in the library")
            with KeptFull(data):
                box = session.wait_for(lambda: (named_boxes(session, ("Import",)) or [None])[0], 300,
                                       "the import's message")
                session.screenshot("full-disk-message")
                others = named_boxes(session, OTHER_BOXES)
                expect(not others, "more boxes came up: %s" % others)
                close_box(session, box)
                told.append(box)
            session.close_window(tutorial)
        session.start(fill_disk)
        expect(told, "nothing was said")
        session.quit()
        cut = counts(session)
        expect(cut is not None, "the library cannot be read after the full disk")
        expect(cut[0] < PHOTOS, "the disk did not fill during the import (%s)" % (cut,))
        expect(cut[0] == cut[1], "the cut import took a photo twice: %s" % (cut,))
        expect(cut[3] == 0, "the cut import was recorded as done")

        # Room again: the next start finishes the import and says nothing.
        session.start()
        session.wait_for(lambda: counts(session) == (PHOTOS, PHOTOS, SONG_COUNT, 1), 600, "the whole library")
        session.wait_dump(lambda d: not (d.one(cls="ImportProgress") and d.one(cls="ImportProgress").shown), 60,
                          "the import panel to close")
        boxes = named_boxes(session, ("Import",) + OTHER_BOXES)
        expect(not boxes, "a box came up at the resumed import: %s" % boxes)
        session.screenshot("resumed")
        session.quit()
    finally:
        subprocess.run(["umount", "-l", data], stderr=subprocess.DEVNULL)
        session.end()


if __name__ == "__main__":
    status = private_mounts()
    if status is not None:
        sys.exit(status)
    sys.exit(run_case(full_disk_import, sys.argv[1], "full_disk_import"))
