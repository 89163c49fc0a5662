#!/usr/bin/env python3
"""The frame maker, on the real program, over a photo of the library:

1. a photo selected, Create > Frame maker opens the frame maker on it, with
   the shipped catalogue's first category and its frames listed; choosing it
   again raises the same window; Escape that closes the frame catalogue's
   drop-down closes only the drop-down;
2. a click on another frame's preview shows that frame;
3. the Design tab's text field puts a line of text over the photo;
4. Save writes "FramedImage1.jpg" (a JPEG of the frame graphic's size) into
   the pictures folder's "FrameMaker Images", and the library holds it in the
   album of that name;
5. Close closes without a question, and the photo area shows the new photo
   beside the others.

Each click's effect is waited for.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Session, expect, run_case  # noqa: E402

ID_FRAME_MAKER = 6143  # Create > Frame maker, and the photo area's tool
ID_FRAME_LIST, ID_DESIGN_TAB, ID_TEXT, ID_SAVE, ID_CLOSE = 20017, 20025, 20020, 20013, 5001
ID_CATEGORY = 20016
# The program's clock: the listing is written ten times a second; this many
# new listings are half a second of the program's time, in which a button
# clicked by a key would have finished its click (two steps of 100 ms).
SETTLE_LISTINGS = 5


def maker_record(dump):
    return dump.one(cls="VDFrameMaker", visible=True)


def visible_control(record, id, cls=None):
    found = [r for r in record.descendants() if r.id == id and r.visible and (not cls or r.cls == cls)] \
        if record else []
    return found[0] if found else None


def preview(dump, name):
    record = maker_record(dump)
    cells = [r for r in record.descendants() if r.cls == "wxStaticBitmap" and r.visible and
             r.name.endswith("/" + name)] if record else []
    return cells[0] if cells else None


def settle(session):
    first = session.wait_dump(lambda d: d, 30)
    return session.wait_dump(lambda d: d if d.count >= first.count + SETTLE_LISTINGS else None, 30,
                             "the program to go on")


def below(image, rect, height=60):
    """The pixels under a control, where its drop-down list opens."""
    x, y, w, h = rect
    return [image.pixel(px, py) for py in range(y + h + 2, y + h + height, 4) for px in range(x + 2, x + w - 2, 4)]


def click_shown(session, find, what):
    session.click_record(session.wait_dump(lambda d: find(d), what=what))


def frame_maker(program):
    session = Session(program, "frame_maker")
    try:
        pictures = session.user_folder("Pictures")
        media.start_after_first_import(session)
        grid = media.show_photos(session)
        session.click(grid.rect[0] + 60, grid.rect[1] + 60)
        # Until the click selects it, the command takes every photo.
        session.wait_for(lambda: "Current: " in session.status(), 30, "a current photo after the click")

        # 1. The frame maker on the selected photo, once however often asked.
        expect(session.choose_menu_command(ID_FRAME_MAKER) == "sent", "Create > Frame maker could not be chosen")
        maker = session.wait_dump(lambda d: maker_record(d), what="the frame maker")
        expect(maker.label == "Frame Maker (1 photo)", "the frame maker's title is %r" % maker.label)
        session.wait_dump(lambda d: preview(d, "gold.jpg") and preview(d, "walnut.jpg"), what="the frames")
        session.screenshot("1-frame-maker")
        expect(session.choose_menu_command(ID_FRAME_MAKER) == "sent", "Create > Frame maker could not be chosen again")
        session.wait_dump(lambda d: maker_record(d), what="the frame maker raised")
        expect(len([r for r in session.fresh_dump().tops if r.cls == "VDFrameMaker"]) == 1,
               "a second frame maker opened")

        # Escape closes the catalogue's drop-down, and the frame maker stays.
        category = session.wait_dump(lambda d: visible_control(maker_record(d), ID_CATEGORY), what="the catalogue")
        closed = below(session.screenshot(), category.rect)
        session.click_record(category)
        session.wait_for(lambda: below(session.screenshot(), category.rect) != closed, 30, "the drop-down to open")
        session.screenshot("1-drop-down")
        session.key("Escape")
        session.wait_for(lambda: below(session.screenshot(), category.rect) == closed, 30, "the drop-down to close")
        expect(maker_record(settle(session)), "Escape in the drop-down closed the frame maker")

        # 2. Another frame, scrolled into the list's view by the wheel.
        frames = session.wait_dump(lambda d: visible_control(maker_record(d), ID_FRAME_LIST), what="the frame list")
        fx, fy, fw, fh = frames.rect

        def walnut_in_view(dump):
            cell = preview(dump, "walnut.jpg")
            return cell if cell and cell.rect[1] >= fy and cell.rect[1] + cell.rect[3] <= fy + fh else None
        session.point(fx + fw // 2, fy + fh // 2)
        while not walnut_in_view(session.fresh_dump()):
            session.run(["xdotool", "click", "5"])
            session.wait_dump(lambda d: preview(d, "walnut.jpg"), what="the list scrolled")
        click_shown(session, walnut_in_view, "the walnut frame's preview")
        session.screenshot("2-walnut-frame")

        # 3. A line of text on the Design tab.
        click_shown(session, lambda d: visible_control(maker_record(d), ID_DESIGN_TAB), "the Design tab")
        click_shown(session, lambda d: visible_control(maker_record(d), ID_TEXT), "the text field")
        session.type_text("Holiday 2026")
        session.screenshot("3-text")

        # 4. Saved into the pictures folder and the library's album.
        click_shown(session, lambda d: visible_control(maker_record(d), ID_SAVE), "the Save button")
        saved = os.path.join(pictures, "FrameMaker Images", "FramedImage1.jpg")
        # The name is held by an empty file until the picture replaces it whole.
        session.wait_for(lambda: os.path.isfile(saved) and os.path.getsize(saved) > 0, 30, "the framed picture")
        size = subprocess.run(["identify", "-format", "%m %wx%h", saved], capture_output=True, text=True).stdout
        expect(size == "JPEG 640x480", "the framed picture is %r" % size)
        # The walnut frame's dark brown border (91,58,30).
        border = subprocess.run(["convert", saved, "-format", "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]",
                                 "-crop", "1x1+4+4", "info:"], capture_output=True, text=True).stdout
        rgb = [int(v) for v in border.split(",")] if border.count(",") == 2 else []
        expect(len(rgb) == 3 and abs(rgb[0] - 91) < 30 and abs(rgb[1] - 58) < 30 and abs(rgb[2] - 30) < 30,
               "the framed picture's border is %r, not the walnut frame's" % border)
        session.wait_for(lambda: media.library_count(session, "PICTURES") == media.PHOTO_COUNT + 1, 30,
                         "the framed picture in the library")
        rows = media.library_query(session, "SELECT count(*) FROM Album JOIN AlbumMaster USING (AlbumID) "
                                            "WHERE AlbumName = 'FrameMaker Images'")
        expect(rows and rows[0][0] == 1, "the album FrameMaker Images holds %s" % rows)
        session.wait_dump(lambda d: d.one(label="Frame Image Saved", visible=True), what="the saved notice")
        session.screenshot("4-saved")

        # 5. Closed without a question; the photo area shows the new photo.
        click_shown(session, lambda d: visible_control(maker_record(d), ID_CLOSE), "the Close button")
        session.wait_dump(lambda d: not [r for r in d.tops if r.cls == "VDFrameMaker"], what="the frame maker to close")
        session.wait_for(lambda: media.thumbnail_cells(session) == media.PHOTO_COUNT + 1, 60,
                         "the new photo in the photo area")
        session.screenshot("5-library")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(frame_maker, sys.argv[1], "frame_maker"))
