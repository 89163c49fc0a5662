#!/usr/bin/env python3
"""A movie from the user's photos: the video area's movie-maker tool opens
the movie maker (a second click raises it, no second window), "New Project"
names a project, a photo dragged from the photo area onto the item strip
becomes its first item and shows in the preview, centred, while the movie
maker stays above the main window that the drag started in; "Save Movie to
PC" renders it into the file typed in the file chooser: an AVI that ffprobe
reads. Then a photo dropped on the transition after the first photo comes
behind it, and one dropped on the first photo's left half comes first."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Session, distance, expect, run_case  # noqa: E402

ID_PHOTOS, ID_VIDEOS = 6108, 6109
ID_MOVIE_MAKER = 6241
ID_NEW, ID_SAVE_PROJECT, ID_FOOTAGE_TAB, ID_SAVE_MOVIE = 5002, 5003, 16, 19
ID_PLAY = 6269
# From one thumbnail of the photo area to the next, across and down, and
# the area's background.
TILE_STEP = 172
GRID_BACKGROUND = (236, 239, 243)
# The space before the strip's first box, and half that between two boxes.
STRIP_GAP = 6


def movie_makers(dump):
    """The movie makers among the top-level windows (the listing also shows
    each under its parent)."""
    return [r for r in dump.all() if r.name == "MovieMaker" and r.cls == "MovieMaker" and r.visible and
            r.parent is None]


def enabled(dump, **criteria):
    """The first visible record that matches and is enabled, or None."""
    found = [r for r in dump.find(visible=True, **criteria) if r.enabled]
    return found[0] if found else None


def bring_up(session, window):
    """Brings the movie maker above the main window, as a click on its
    task entry does."""
    session.run(["xdotool", "windowactivate", "--sync", window])
    session.run(["xdotool", "windowraise", window])


def frame_width(session):
    """The width of a photo's box on the strip: its frame picture's."""
    picture = os.path.join(os.path.dirname(session.program), "graphics", "mm_strip_frame_normal.png")
    return int(session.run(["identify", "-format", "%w", picture]))


def stored_items(session):
    """The stored project's items in their order: (type, library row)."""
    return media.library_query(session, "SELECT f.Type, f.UniqueItemID FROM MMFrames f JOIN MMProjects p "
                                        "ON f.ProjectID = p.ID WHERE p.Name = 'Holiday movie' ORDER BY f.Position")


def save_project(session, count):
    """Save Project, and the stored items once they are count."""
    session.click_record(session.fresh_dump().one(id=ID_SAVE_PROJECT, visible=True))
    return session.wait_for(lambda: (lambda rows: rows if rows and len(rows) == count else None)(
        stored_items(session)), 30, "%d stored items" % count)


def picture_centred(image, area, background):
    """Whether the preview area shows its picture in the middle: as much of
    the area's background left of the picture as right of it."""
    x0, y0, w, h = area
    y = y0 + h // 2
    row = [distance(image.pixel(x, y), background) > 20 for x in range(x0 + 2, x0 + w - 2)]
    if True not in row:
        return False
    left = row.index(True)
    right = row[::-1].index(True)
    return abs(left - right) <= 4


def drag(session, start, end):
    """Presses at start, moves in small steps to end and lets go there, as a
    hand does; the toolkit starts its drag after the first moves."""
    x0, y0 = start
    x1, y1 = end
    session.point(x0, y0, "mousedown", "1")
    # A hand's pace: the toolkit takes the drag over between the moves.
    steps = 30
    moves = []
    for i in range(1, steps + 1):
        moves += ["mousemove", str(x0 + (x1 - x0) * i // steps), str(y0 + (y1 - y0) * i // steps), "sleep", "0.05"]
    session.run(["xdotool"] + moves)
    # Some moves over the target before letting go.
    session.run(["xdotool", "mousemove", str(x1 + 4), str(y1 + 4), "sleep", "0.1", "mousemove", str(x1), str(y1),
                 "sleep", "0.2", "mouseup", "1"])


def save_button_enabled(session, chooser):
    """Whether the chooser's Save button, at its bottom right, is drawn
    enabled (its caption dark, not greyed). The chooser disables it while it
    checks a typed folder, and a key pressed then goes elsewhere."""
    geometry = session.run(["xdotool", "getwindowgeometry", "--shell", chooser])
    values = dict(line.split("=", 1) for line in geometry.split())
    x, y, w, h = (int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
    image = session.screenshot()
    dark = 0
    for py in range(max(y + h - 46, 0), min(y + h - 4, image.height)):
        for px in range(max(x + w - 100, 0), min(x + w - 4, image.width)):
            dark += max(image.pixel(px, py)) < 90
    return dark > 10


def movie_maker(program):
    session = Session(program, "movie_maker")
    try:
        media.start_after_first_import(session)
        session.leave_home()
        media.wait_photos(session)
        grid = session.fresh_dump().one(cls="ThumbnailControl", visible=True)
        expect(grid, "no photo grid")

        # The video area's movie-maker tool; a second click raises the window.
        session.click_record(session.fresh_dump().one(id=ID_VIDEOS, visible=True))
        session.wait_dump(lambda d: d.one(name="VideoEnvelope", visible=True), what="the video envelope")
        tool = session.wait_dump(lambda d: d.one(id=ID_MOVIE_MAKER, visible=True), what="the movie-maker tool")
        session.click_record(tool)
        session.wait_dump(lambda d: movie_makers(d), what="the movie maker")
        window = session.wait_for(lambda: session.find_window("^Movie Maker$"), 30, "the movie maker's X window")
        # The main window at its smallest in the top left corner, the movie
        # maker below it on the right: the press that starts the drag raises
        # the main window, and the strip's right end stays uncovered.
        main = session.main_window
        if session.fresh_dump().one(name="frame", cls="wxFrame").rect[2] >= 1200:
            # A double click on its title bar takes the maximised window back.
            session.point(640, 8, "click", "--repeat", "2", "--delay", "80", "1")
            session.wait_dump(lambda d: d.one(name="frame", cls="wxFrame").rect[2] < 1200, 30,
                              "the main window no longer maximised")
        session.run(["xdotool", "windowsize", "--sync", main, "960", "640"])
        session.run(["xdotool", "windowmove", "--sync", main, "0", "0"])
        session.wait_dump(lambda d: d.one(name="frame", cls="wxFrame").rect[2] <= 1000, 30,
                          "the main window at its smallest")
        session.run(["xdotool", "windowmove", "--sync", window, "500", "420"])
        session.click_record(tool)
        session.wait_dump(lambda d: len(movie_makers(d)) == 1 and
                          movie_makers(d)[0].rect[0] >= 480, what="the one movie maker, raised")
        bring_up(session, window)
        expect(len(movie_makers(session.fresh_dump())) == 1, "a second movie maker")
        session.screenshot("movie_maker-opened")

        # A new project, named in the toolkit's text box.
        new = session.wait_dump(lambda d: enabled(d, id=ID_NEW), what="New Project")
        session.click_record(new)
        session.wait_for(lambda: session.find_window("Create New Movie Maker Project"), 30, "the name box")
        session.key("ctrl+a")
        session.type_text("Holiday movie")
        session.key("Return")
        session.wait_dump(lambda d: enabled(d, id=ID_SAVE_MOVIE), what="the new project")

        # The photo area again: the click into the main window leaves the
        # movie maker above it. Then a photo dragged onto the strip.
        session.click_record(session.fresh_dump().one(id=ID_PHOTOS, visible=True))
        session.wait_dump(lambda d: d.one(name="PhotoEnvelope", visible=True), what="the photo envelope")
        grid = session.wait_dump(lambda d: d.one(cls="ThumbnailControl", visible=True), what="the photo grid")
        # The movie maker covers a corner of the grid: the photos dragged are
        # the first two of the first row and the first of the second.
        tiles = [(grid.rect[0] + 60, grid.rect[1] + 50), (grid.rect[0] + 60, grid.rect[1] + 50 + TILE_STEP),
                 (grid.rect[0] + 60 + TILE_STEP, grid.rect[1] + 50)]
        session.wait_for(lambda: all(distance(session.screenshot().pixel(*tile), GRID_BACKGROUND) > 40
                                     for tile in tiles), 60, "the photos to drag")
        expect(session.stacked_above(window, main), "a click into the main window hid the movie maker")
        session.screenshot("movie_maker-over-photos")
        strip = session.wait_dump(lambda d: enabled(d, name="MovieMakerThumbnailStrip"), what="the strip")
        tile = tiles[0]
        expect(tile[0] < 500 or tile[1] < 420, "the first tile is under the movie maker")
        frame = session.fresh_dump().one(name="frame", cls="wxFrame")
        right = frame.rect[0] + frame.rect[2]
        x, y, w, h = strip.rect
        expect(x + w > right + 24, "the strip is under the main window (%s, %d)" % (strip.rect, right))
        drag(session, tile, (max(x, right) + (x + w - max(x, right)) // 2, y + h // 2))
        session.wait_dump(lambda d: enabled(d, id=ID_FOOTAGE_TAB), what="the photo on the strip")
        session.wait_dump(lambda d: d.one(id=ID_PLAY, visible=True), what="the preview's play tool")
        expect(session.stacked_above(window, main), "the drag from the main window hid the movie maker")
        preview = session.fresh_dump().one(name="ScrolledMMVideoPlayerControl", visible=True)
        background = session.screenshot().pixel(preview.rect[0] + 2, preview.rect[1] + 2)
        session.wait_for(lambda: picture_centred(session.screenshot(), preview.rect, background), 30,
                         "the photo in the middle of the preview")
        session.screenshot("movie_maker-photo")
        session.save_dump("movie_maker")
        first = save_project(session, 2)[0]

        # Save Movie to PC: the name typed into the file chooser.
        movie = os.path.join(session.user_folder("Videos"), "holiday-movie")
        session.click_record(session.fresh_dump().one(id=ID_SAVE_MOVIE, visible=True))
        chooser = session.wait_for(lambda: session.find_window("Choose a movie file to save"), 30, "the file chooser")
        session.wait_for(lambda: session.run(["xdotool", "getactivewindow"], check=False).strip() == chooser, 30,
                         "the file chooser to take the keys")
        session.key("ctrl+a")
        session.type_text(movie)
        session.wait_for(lambda: save_button_enabled(session, chooser), 60, "the chooser's Save button")
        # The chooser's Save button by its mnemonic (Return may only take
        # the name's completion).
        session.key("alt+s")
        session.wait_for(lambda: os.path.exists(movie), 120, "the rendered movie")
        session.wait_dump(lambda d: enabled(d, id=ID_SAVE_MOVIE), what="the window again")
        probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0",
                                movie], stdout=subprocess.PIPE, text=True, check=False).stdout.split()
        expect(probe == ["msvideo1", "wmav2"], "the movie's streams: %s" % probe)
        session.screenshot("movie_maker-rendered")

        # A photo dropped on the transition after the first photo comes
        # behind it; one dropped on the first photo's left half comes first.
        strip = session.fresh_dump().one(name="MovieMakerThumbnailStrip", visible=True)
        x, y, w, h = strip.rect
        transition = x + STRIP_GAP + frame_width(session) + 2 * STRIP_GAP + 25
        drag(session, tiles[1], (transition, y + h // 2))
        rows = save_project(session, 4)
        expect(rows[0] == first and rows[2][0] == 1 and rows[2][1] != first[1],
               "the photo dropped behind the first: %s" % rows)
        drag(session, tiles[2], (x + STRIP_GAP + 20, y + h // 2))
        rows = save_project(session, 6)
        expect(rows[2] == first and rows[0][0] == 1 and rows[0][1] not in (first[1], rows[4][1]),
               "the photo dropped on the first item: %s" % rows)
        expect(session.stacked_above(window, main), "the drags hid the movie maker")
        session.screenshot("movie_maker-three-photos")

        # Closing keeps the project with its photos.
        session.close_window(window)
        session.wait_dump(lambda d: not movie_makers(d), what="the movie maker closed")
        expect([row[0] for row in stored_items(session)] == [1, 4, 1, 4, 1, 4],
               "the stored project: %s" % stored_items(session))
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(movie_maker, sys.argv[1], "movie_maker"))
