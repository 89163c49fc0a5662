#!/usr/bin/env python3
"""The photo commands act on what the user sees:

1. a 2021 photo selected in the grid stays selected once the timeline shows
   2023 alone; Photo > Rotate right turns only the 2023 photo selected with
   it, and Photo > Delete... names that photo in its prompt and sends it
   alone to the trash: the hidden one stays on disk and in the library;
2. a photo shown on its own and deleted on disk meanwhile is not made again
   by Photo > Rotate right: a "Rotate" box tells the user, and no file comes
   back.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from music import close_box, new_box  # noqa: E402
from zmsession import Session, expect, run_case  # noqa: E402

ID_SHOW_SINGLE, ID_ROTATE_RIGHT, ID_SHOW_TIMELINE, ID_DELETE, ID_OK = 6100, 6103, 6106, 6141, 5100
FOLDER = "Years"
# Name, date taken; by date the 2021 photo comes first.
PHOTOS = [("old.jpg", "2021:05:01 10:00:00"), ("june.jpg", "2023:06:01 10:00:00"),
          ("july.jpg", "2023:07:01 10:00:00")]
# The skin's thumbnails: 160 pixels and a margin of 6 on each side.
CELL = 172


def photo_path(session, name):
    return os.path.join(session.home, "Pictures", FOLDER, name)


def sides(path):
    return subprocess.run(["identify", "-format", "%w %h", path], stdout=subprocess.PIPE, text=True).stdout


def make_media(session):
    folder = os.path.join(session.user_folder("Pictures"), FOLDER)
    os.makedirs(folder)
    for name, date in PHOTOS:
        path = os.path.join(folder, name)
        subprocess.run(["convert", "-size", "400x300"] + media.DARK_PLASMA + ["-quality", "90", path], check=True)
        subprocess.run(["exiv2", "-M", "set Exif.Photo.DateTimeOriginal %s" % date, path], check=True)
    session.user_folder("Music")
    session.user_folder("Videos")


def click_cell(session, position, control=False):
    """A click on the grid's cell at that position (0: top left)."""
    grid = session.settled(session.fresh_dump().one(cls="ThumbnailControl", visible=True))
    x0, y0, w, _ = grid.rect
    columns = max(1, w // CELL)
    x = x0 + position % columns * CELL + CELL // 2
    y = y0 + position // columns * CELL + CELL // 2
    if control:
        session.run(["xdotool", "keydown", "ctrl"])
    try:
        session.click(x, y)
    finally:
        if control:
            session.run(["xdotool", "keyup", "ctrl"])


def current_is(session, name):
    return session.status().endswith("/%s/%s" % (FOLDER, name))


def shown_selection(program):
    session = Session(program, "shown_selection")
    try:
        make_media(session)
        session.start()
        session.wait_for(lambda: media.library_count(session, "PICTURES") == len(PHOTOS), 60, "the first-run import")
        session.wait_dump(lambda d: d.one(cls="ImportProgress", visible=False), what="the import's end")
        session.leave_home()
        session.wait_for(lambda: media.thumbnail_cells(session) == len(PHOTOS), 60, "the three photos in the grid")

        # 1. The 2021 photo selected, then the timeline's 2023, and the
        # June photo selected beside the hidden one.
        click_cell(session, 0)
        session.wait_for(lambda: current_is(session, "old.jpg"), 30, "the 2021 photo current")
        session.click_record(session.fresh_dump().one(id=ID_SHOW_TIMELINE, visible=True))
        # The years' row: "All", then each year, the earliest first.
        bar = session.wait_dump(lambda d: d.one(name="TimelineControl", visible=True), what="the timeline")
        years = [r for r in bar.children if r.cls == "Toolbar"][0].children
        expect(len(years) == 3, "the years' row holds %d buttons" % len(years))
        session.click_record(years[2])
        session.wait_for(lambda: " for " in session.status() and "2023" in session.status(), 30,
                         "the grid filtered to 2023")
        session.wait_for(lambda: media.thumbnail_cells(session) == 2, 30, "the two 2023 photos alone")
        click_cell(session, 0, control=True)
        session.wait_for(lambda: current_is(session, "june.jpg"), 30, "the June photo current")
        session.screenshot("1-timeline-2023")

        expect(session.choose_menu_command(ID_ROTATE_RIGHT) == "sent", "Photo > Rotate right could not be chosen")
        session.wait_for(lambda: sides(photo_path(session, "june.jpg")) == "300 400", 30, "the June photo turned")
        expect(sides(photo_path(session, "old.jpg")) == "400 300", "the hidden 2021 photo was turned")
        expect(sides(photo_path(session, "july.jpg")) == "400 300", "the unselected July photo was turned")

        expect(session.choose_menu_command(ID_DELETE) == "sent", "Photo > Delete... could not be chosen")
        prompt = session.wait_dump(lambda d: d.one(cls="DlgDBDeletePrompt", visible=True), what="the removal prompt")
        question = [r.label for r in prompt.descendants() if r.label.startswith("Remove ")]
        expect(question == ['Remove "june.jpg" from:'], "the prompt asks %r" % question)
        session.click_record([r for r in prompt.descendants() if r.label == "Library and My Computer"][0])
        session.screenshot("1-removal-prompt")
        session.click_record([r for r in prompt.descendants() if r.id == ID_OK][0])
        session.wait_dump(lambda d: not d.one(cls="DlgDBDeletePrompt", visible=True), what="the prompt to close")
        trash = os.path.join(session.home, ".local/share/Trash/files")
        session.wait_for(lambda: os.path.exists(os.path.join(trash, "june.jpg")), 30, "the June photo in the trash")
        session.wait_for(lambda: media.library_count(session, "PICTURES") == 2, 30, "two photos left")
        expect(os.path.exists(photo_path(session, "old.jpg")), "the hidden 2021 photo left the disk")
        expect(not os.path.exists(os.path.join(trash, "old.jpg")), "the hidden 2021 photo went to the trash")
        # The list shown anew: the bar back at all dates.
        session.wait_for(lambda: media.thumbnail_cells(session) == 2, 30, "the 2021 and July photos left")
        session.screenshot("1-deleted")

        # 2. The July photo on its own, deleted on disk, then turned.
        click_cell(session, 1)
        session.wait_for(lambda: current_is(session, "july.jpg"), 30, "the July photo current")
        session.click_record(session.fresh_dump().one(id=ID_SHOW_SINGLE, visible=True))
        session.wait_dump(lambda d: d.one(cls="SinglePhotoControl", visible=True), what="the single view")
        session.wait_for(lambda: "/%s/july.jpg, 400x300, " % FOLDER in session.status(), 30, "the July photo shown")
        july = photo_path(session, "july.jpg")
        os.remove(july)
        before = session.managed_windows()
        expect(session.choose_menu_command(ID_ROTATE_RIGHT) == "sent", "Photo > Rotate right could not be chosen")
        box = new_box(session, before, "Rotate", "the message that the file is gone")
        session.screenshot("2-file-gone")
        close_box(session, box)
        expect(not os.path.exists(july), "the turn wrote the deleted photo again")
        session.wait_for(lambda: "/%s/july.jpg, 400x300, " % FOLDER in session.status(), 30,
                         "the photo still shown as it was")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(shown_selection, sys.argv[1], "shown_selection"))
