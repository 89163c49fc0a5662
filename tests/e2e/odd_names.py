#!/usr/bin/env python3
"""Files whose names are not UTF-8 (as an old camera or another system's
copy leaves them) open like any other: a photo named with a Latin-1 byte is
imported on the first start, shows its thumbnail in the photo area and
opens on its own, and a clip named so gets its frame as its thumbnail.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Session, expect, run_case  # noqa: E402

ID_SHOW_SINGLE = 6100
# "Café.jpg" as Latin-1 bytes: no valid UTF-8.
PHOTO = b"Caf\xe9.jpg"
PLAIN = b"Plain.jpg"
CLIP = b"Cl\xeep.mp4"
GREEN, ORANGE = (40, 170, 60), (230, 140, 20)
CLIP_GREEN = (0x28, 0xAA, 0x3C)


def make_media(session):
    pictures = os.fsencode(session.user_folder("Pictures"))
    for name, colour in ((PHOTO, GREEN), (PLAIN, ORANGE)):
        # Noise keeps each file above the size under which pictures count as icons.
        subprocess.run([b"convert", b"-size", b"400x300", ("xc:rgb%s" % (colour,)).encode(), b"-attenuate", b"0.3",
                        b"+noise", b"Gaussian", b"-quality", b"90", os.path.join(pictures, name)], check=True)
    videos = os.fsencode(session.user_folder("Videos"))
    subprocess.run([b"ffmpeg", b"-v", b"error", b"-f", b"lavfi", b"-i", b"color=c=0x28AA3C:size=160x120:rate=10",
                    b"-t", b"1", b"-pix_fmt", b"yuv420p", os.path.join(videos, CLIP)], check=True)
    session.user_folder("Music")


def near(pixel, colour, tolerance=60):
    return max(abs(p - c) for p, c in zip(pixel, colour)) < tolerance


def shows(session, rect, colour, name=None):
    """At least a thumbnail's worth of the colour inside rect on the screen."""
    image = session.screenshot(name)
    x0, y0, w, h = rect
    hits = sum(1 for y in range(max(y0, 0), min(y0 + h, image.height), 4)
               for x in range(max(x0, 0), min(x0 + w, image.width), 4) if near(image.pixel(x, y), colour))
    return hits >= 100


def grid(session):
    return session.fresh_dump().one(cls="ThumbnailControl", visible=True)


def odd_names(program):
    session = Session(program, "odd_names")
    try:
        make_media(session)
        session.start()
        session.wait_for(lambda: media.library_count(session, "PICTURES") == 2, 60, "the photos' import")
        session.wait_for(lambda: media.library_count(session, "VIDEOS") == 1, 60, "the clip's import")
        session.wait_dump(lambda d: d.one(cls="ImportProgress", visible=False), what="the import's end")
        # The clip was read at its import: its size, and its green frame as
        # its thumbnail (raw RGB), not the blank one.
        rows = media.library_query(session, "SELECT Width, Height, Thumbnail FROM VIDEOS")
        expect(rows and rows[0][:2] == (160, 120), "the clip's size: %r" % (rows and rows[0][:2],))
        thumbnail = rows[0][2] or b""
        middle = len(thumbnail) // 2 // 3 * 3
        expect(near(tuple(thumbnail[middle:middle + 3]), CLIP_GREEN), "the clip's thumbnail %r is not its frame"
               % (tuple(thumbnail[middle:middle + 3]),))

        # Both thumbnails, the green one of the odd name among them.
        session.leave_home()
        session.wait_for(lambda: media.thumbnail_cells(session) == 2, 60, "two thumbnail cells")
        session.wait_for(lambda: grid(session) and shows(session, grid(session).rect, GREEN), 30,
                         "the odd name's thumbnail")
        session.screenshot("1-grid")

        # On its own (the first by name).
        session.click_record(session.fresh_dump().one(id=ID_SHOW_SINGLE, visible=True))
        view = session.wait_dump(lambda d: d.one(cls="SinglePhotoControl", visible=True), what="the single view")
        session.wait_for(lambda: shows(session, view.rect, GREEN), 30, "the odd name's photo on its own")
        session.screenshot("2-single")
        expect("could not" not in session.stderr_text().lower(), session.stderr_text())
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(odd_names, sys.argv[1], "odd_names"))
