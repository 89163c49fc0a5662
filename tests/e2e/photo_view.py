#!/usr/bin/env python3
"""The photo area as a user of a phone and a camera meets it:

1. a phone photo stored 1200x800 with EXIF Orientation 6 (taken upright)
   shows upright in the thumbnails and on its own;
2. the photos come by the date they were taken, then by name, whatever the
   order of their files and names; the single view, opened by its tool,
   steps through them with the Right key at once, without a click;
3. a PNG whose header claims 26000x26000 pixels is refused, and a JPEG cut
   short cannot be read: their cells show the broken-picture mark, and on
   its own each is named in the status line with the reason, at every
   visit, instead of a hang or a box;
4. Rotate on its own refits the turned photo and shows its new file size;
5. Escape leaves the full view, and Escape or Space ends the slideshow,
   which passes over the photo cut short without a message.
"""
import os
import re
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Session, expect, run_case  # noqa: E402

ID_FULL_VIEW, ID_EXIT_FULL_VIEW = 6700, 6699
ID_SLIDESHOW, ID_SLIDESHOW_PLAY, ID_SLIDESHOW_PLAYER, ID_CANCEL = 6114, 10007, 6013, 5101
ID_SHOW_SINGLE, ID_SHOW_THUMBNAILS, ID_ROTATE_RIGHT = 6100, 6101, 6103
FOLDER = "Summer"
PHONE = "phone.jpg"
BOMB = "huge.png"
CUT = "cut.jpg"
# The phone photo upright: a red band over dark blue.
RED, BLUE = (200, 30, 30), (20, 40, 130)
# Name, date taken (None: the file's own date, today), colour; listed in the
# order of their files. Shown by date, then by name (2 before 11).
PHOTOS = [
    (CUT, "2022:07:31 10:00:00", (90, 60, 140)),
    ("P10.jpg", "2022:08:03 10:00:00", (60, 150, 60)),
    ("P01.jpg", "2022:08:05 10:00:00", (150, 150, 60)),
    (PHONE, "2022:08:02 10:00:00", None),
    ("P11.jpg", "2022:08:04 10:00:00", (60, 150, 150)),
    ("P08.jpg", "2022:08:01 10:00:00", (110, 110, 110)),
    ("P2.jpg", "2022:08:04 10:00:00", (150, 90, 60)),
]
ORDER = [CUT, "P08.jpg", PHONE, "P10.jpg", "P2.jpg", "P11.jpg", "P01.jpg", BOMB]
# The program's clock: the listing is written ten times a second; this many
# new listings are half a second of the program's time, in which a message
# logged would have come up.
SETTLE_LISTINGS = 5


def make_phone_photo(path):
    # Upright 800x1200, stored turned a quarter counter-clockwise as a phone
    # held upright stores it, and tagged to be turned back.
    subprocess.run(["convert", "-size", "800x1200", "xc:rgb%s" % (BLUE,), "-fill", "rgb%s" % (RED,), "-draw",
                    "rectangle 0,0 799,399", "-attenuate", "0.2", "+noise", "Gaussian", "-rotate", "270",
                    "-quality", "90", path], check=True)
    out = subprocess.run(["identify", "-format", "%wx%h", path], stdout=subprocess.PIPE, text=True).stdout
    expect(out == "1200x800", "the phone photo is stored %s" % out)
    subprocess.run(["exiv2", "-M", "set Exif.Image.Orientation 6", path], check=True)


def make_bomb(path):
    """A valid PNG of 26000x26000 pixels in 82 KB: one bit a pixel."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    side = 26000
    packer = zlib.compressobj(9)
    row = bytes(1 + (side + 7) // 8)
    data = b"".join(packer.compress(row) for _ in range(side)) + packer.flush()
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0)) +
                   chunk(b"IDAT", data) + chunk(b"IEND", b""))


def make_media(session):
    folder = os.path.join(session.user_folder("Pictures"), FOLDER)
    os.makedirs(folder)
    for name, date, colour in PHOTOS:
        path = os.path.join(folder, name)
        if colour is None:
            make_phone_photo(path)
        else:
            subprocess.run(["convert", "-size", "400x300", "xc:rgb%s" % (colour,), "-attenuate", "0.5", "+noise",
                            "Gaussian", "-quality", "90", path], check=True)
        subprocess.run(["exiv2", "-M", "set Exif.Photo.DateTimeOriginal %s" % date, path], check=True)
        if name == CUT:
            # Its header and EXIF whole, its picture data cut in half.
            os.truncate(path, os.path.getsize(path) // 2)
    make_bomb(os.path.join(folder, BOMB))
    session.user_folder("Music")
    session.user_folder("Videos")


def near(pixel, colour, tolerance=45):
    return max(abs(p - c) for p, c in zip(pixel, colour)) < tolerance


def phone_picture(image, rect):
    """The bounding boxes (x0, y0, x1, y1) of the phone photo's red band and
    blue rest inside rect, or None where a colour or the rectangle is missing.
    Only red joined to the blue counts: the broken-picture mark's cross is
    red too, in cells of its own."""
    if rect is None:
        return None
    x0, y0, w, h = rect
    step = 3
    colours = {}
    for y in range(max(y0, 0), min(y0 + h, image.height), step):
        for x in range(max(x0, 0), min(x0 + w, image.width), step):
            for name, colour in (("red", RED), ("blue", BLUE)):
                if near(image.pixel(x, y), colour):
                    colours[(x, y)] = name
    # The samples reached from the blue ones through red or blue samples at
    # most two steps apart (a blurred edge between band and rest may match
    # neither colour).
    joined = {point for point, name in colours.items() if name == "blue"}
    todo = list(joined)
    while todo:
        x, y = todo.pop()
        for dx in range(-2 * step, 2 * step + 1, step):
            for dy in range(-2 * step, 2 * step + 1, step):
                point = (x + dx, y + dy)
                if point in colours and point not in joined:
                    joined.add(point)
                    todo.append(point)
    boxes = {}
    for name in ("red", "blue"):
        points = [p for p in joined if colours[p] == name]
        if len(points) < 20:
            return None
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        boxes[name] = (min(xs), min(ys), max(xs), max(ys))
    return boxes


def grid_rect(session):
    """The shown grid's place, read anew: the frame may still be laying out
    the area it left the home page for."""
    grid = session.fresh_dump().one(cls="ThumbnailControl", visible=True)
    return grid.rect if grid else None


def upright(boxes):
    """The red band lies above the blue, and the picture is taller than wide."""
    if not boxes:
        return False
    red, blue = boxes["red"], boxes["blue"]
    left, top = min(red[0], blue[0]), min(red[1], blue[1])
    right, bottom = max(red[2], blue[2]), max(red[3], blue[3])
    return red[3] <= blue[1] + 4 and bottom - top > (right - left) * 1.2


def shown_path(session, name):
    return "/%s/%s, " % (FOLDER, name) in session.status()


def settle(session):
    """Waits until the program has written SETTLE_LISTINGS more listings."""
    first = session.wait_dump(lambda d: d, 30)
    session.wait_dump(lambda d: d.count >= first.count + SETTLE_LISTINGS, 30, "the program to go on")


def error_box(session):
    """The program's error message box (its title ends in "Error"), or None."""
    return session.find_window("Error$")


def told_in_status(session, step, name):
    """step() shows a picture that cannot be read: the status line says why,
    naming its file, and no message box opens, at any visit."""
    step()
    quoted = re.compile(r"'[^']*\b%s'" % re.escape(name))
    session.wait_for(lambda: quoted.search(session.status()), 30, "the status naming %s" % name)
    session.screenshot("3-%s" % name)
    settle(session)
    expect(not error_box(session), "a message box for %s" % name)


def photo_area(session):
    # 1, 2. The import of the pictures folder ends; every photo shows in the
    # grid, the two that cannot be read with the broken-picture mark.
    session.start()
    session.wait_for(lambda: media.library_count(session, "PICTURES") == len(ORDER), 60, "the first-run import")
    session.wait_dump(lambda d: d.one(cls="ImportProgress", visible=False), what="the import's end")
    session.leave_home()
    session.wait_for(lambda: media.thumbnail_cells(session) == len(ORDER), 60,
                     "%d thumbnail cells" % len(ORDER))
    session.wait_for(lambda: upright(phone_picture(session.screenshot(), grid_rect(session))), 30,
                     "the phone photo upright in the grid")
    media.thumbnail_cells(session, "1-grid")

    # The single view from its tool: the first photo, cut short, says so in
    # the status line; Right steps at once.
    def open_single():
        session.click_record(session.fresh_dump().one(id=ID_SHOW_SINGLE, visible=True))
    told_in_status(session, open_single, ORDER[0])
    view = session.wait_dump(lambda d: d.one(cls="SinglePhotoControl", visible=True), what="the single view")
    for name in ORDER[1:-1]:
        session.key("Right")
        session.wait_for(lambda: shown_path(session, name), 30, "%s after Right" % name)
        if name == PHONE:
            session.wait_for(lambda: upright(phone_picture(session.screenshot(), view.rect)), 30,
                             "the phone photo upright on its own")
            session.screenshot("2-phone-single")
            expect(re.search(r", 800x1200, ", session.status()), "the phone photo's size: %r" % session.status())

    # 3. The refused picture, last by its date (today): the status line says
    # why, and the program goes on; so does the picture cut short, visited
    # again.
    def step_right():
        session.key("Right")
    told_in_status(session, step_right, ORDER[-1])
    told_in_status(session, step_right, ORDER[0])

    # 4. Back to the phone photo; Rotate turns it, refits it whole and shows
    # the file's new size.
    for name in ORDER[1:3]:
        session.key("Right")
        session.wait_for(lambda: shown_path(session, name), 30, "%s after Right" % name)
    session.click_record(session.fresh_dump().one(id=ID_ROTATE_RIGHT, visible=True))
    session.wait_for(lambda: ", 1200x800, " in session.status(), 30, "the turned photo's size")
    after = session.status()
    # A lossless turn keeps the file's size within a few bytes: the status
    # shows the size the file has now.
    size_after = after.split(", ")[-2]
    on_disk = "%.1f KB" % (os.path.getsize(os.path.join(session.user_folder("Pictures"), FOLDER, PHONE)) / 1024)
    expect(size_after == on_disk, "the status shows %s after the turn, the file is %s" % (size_after, on_disk))
    view = session.fresh_dump().one(cls="SinglePhotoControl", visible=True)
    x0, y0, w, h = view.rect

    def refitted():
        boxes = phone_picture(session.screenshot(), view.rect)
        if not boxes:
            return False
        red, blue = boxes["red"], boxes["blue"]
        # Turned clockwise: the red band on the right, all of it inside.
        return (red[0] >= blue[2] - 4 and min(red[1], blue[1]) > y0 + 2 and max(red[3], blue[3]) < y0 + h - 3
                and min(blue[0], red[0]) > x0 + 2 and max(red[2], blue[2]) < x0 + w - 3)
    session.wait_for(refitted, 30, "the turned photo whole in the view")
    session.screenshot("4-rotated")

    # 5. Full view, left with Escape.
    session.click_record(session.fresh_dump().one(id=ID_SHOW_THUMBNAILS, visible=True))
    session.wait_dump(lambda d: d.one(cls="ThumbnailControl", visible=True), what="the thumbnails")
    session.click_record(session.fresh_dump().one(id=ID_FULL_VIEW, visible=True))
    session.wait_dump(lambda d: d.one(cls="NodeTree", visible=False) and d.one(id=ID_EXIT_FULL_VIEW, visible=True),
                      what="full view")
    session.screenshot("5-full-view")
    session.key("Escape")
    session.wait_dump(lambda d: d.one(cls="NodeTree", visible=True), what="Escape to leave the full view")

    # The slideshow ends on Escape, and again on Space; its window stays.
    session.click_record(session.fresh_dump().one(id=ID_SLIDESHOW, visible=True))
    wizard = session.wait_dump(lambda d: d.one(name="SlideShow", visible=True), what="the slideshow window")
    for key in ("Escape", "space"):
        play = [r for r in wizard.descendants() if r.id == ID_SLIDESHOW_PLAY][0]
        session.click_record(play)
        session.wait_dump(lambda d: d.one(id=ID_SLIDESHOW_PLAYER, visible=True), what="the slideshow player")
        # The show starts with the photo cut short: passed over silently.
        settle(session)
        expect(not error_box(session), "a message over the slideshow")
        session.screenshot("5-slideshow-%s" % key)
        session.key(key)
        wizard = session.wait_dump(lambda d: not d.one(id=ID_SLIDESHOW_PLAYER) and
                                   d.one(name="SlideShow", visible=True), what="%s to end the show" % key)
    session.click_record([r for r in wizard.descendants() if r.id == ID_CANCEL][0])
    session.wait_dump(lambda d: not d.one(name="SlideShow", visible=True), what="the slideshow window to close")
    session.quit()


def photo_view(program):
    session = Session(program, "photo_view")
    try:
        make_media(session)
        photo_area(session)
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(photo_view, sys.argv[1], "photo_view"))
