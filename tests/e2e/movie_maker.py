#!/usr/bin/env python3
"""A movie from the user's photos: the video area's movie-maker tool opens
the movie maker (a second click raises it, no second window), "New Project"
names a project, a photo dragged from the photo area onto the item strip
becomes its first item and shows in the preview, and "Save Movie to PC"
renders it into the file typed in the file chooser: an AVI that ffprobe
reads."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Failure, Session, run_case  # noqa: E402

ID_PHOTOS, ID_VIDEOS = 6108, 6109
ID_MOVIE_MAKER = 6241
ID_NEW, ID_FOOTAGE_TAB, ID_SAVE_MOVIE = 5002, 16, 19
ID_PLAY = 6269


def expect(condition, message):
    if not condition:
        raise Failure(message)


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


def drag(session, start, end):
    """Presses at start, moves in small steps to end and lets go there, as a
    hand does; the toolkit starts its drag after the first moves."""
    x0, y0 = start
    x1, y1 = end
    session.run(["xdotool", "mousemove", "--sync", str(x0), str(y0), "mousedown", "1"])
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
            session.run(["xdotool", "mousemove", "--sync", "640", "8", "click", "--repeat", "2", "--delay", "80",
                         "1"])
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

        # The photo area again, the movie maker above it, and a photo dragged
        # onto the strip.
        session.click_record(session.fresh_dump().one(id=ID_PHOTOS, visible=True))
        session.wait_dump(lambda d: d.one(name="PhotoEnvelope", visible=True), what="the photo envelope")
        media.wait_photos(session)
        bring_up(session, window)
        session.screenshot("movie_maker-over-photos")
        strip = session.wait_dump(lambda d: enabled(d, name="MovieMakerThumbnailStrip"), what="the strip")
        grid = session.fresh_dump().one(cls="ThumbnailControl", visible=True)
        tile = (grid.rect[0] + 60, grid.rect[1] + 50)
        expect(tile[0] < 500 or tile[1] < 420, "the first tile is under the movie maker")
        frame = session.fresh_dump().one(name="frame", cls="wxFrame")
        right = frame.rect[0] + frame.rect[2]
        x, y, w, h = strip.rect
        expect(x + w > right + 24, "the strip is under the main window (%s, %d)" % (strip.rect, right))
        drag(session, tile, (max(x, right) + (x + w - max(x, right)) // 2, y + h // 2))
        session.wait_dump(lambda d: enabled(d, id=ID_FOOTAGE_TAB), what="the photo on the strip")
        session.wait_dump(lambda d: d.one(id=ID_PLAY, visible=True), what="the preview's play tool")
        session.screenshot("movie_maker-photo")
        session.save_dump("movie_maker")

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

        # Closing saves the project with its photo.
        session.close_window(window)
        session.wait_dump(lambda d: not movie_makers(d), what="the movie maker closed")
        rows = media.library_query(session, "SELECT p.Name, f.Type FROM MMProjects p JOIN MMFrames f "
                                            "ON f.ProjectID = p.ID ORDER BY f.Position")
        expect(rows == [("Holiday movie", 1), ("Holiday movie", 4)], "the stored project: %s" % rows)
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(movie_maker, sys.argv[1], "movie_maker"))
