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
    return [r for r in dump.all() if r.name == "MovieMaker" and r.cls == "MovieMaker" and r.visible]


def enabled(dump, **criteria):
    """The first visible record that matches and is enabled, or None."""
    found = [r for r in dump.find(visible=True, **criteria) if r.enabled]
    return found[0] if found else None


def drag(session, start, end):
    """Presses at start, moves in small steps to end and lets go there, as a
    hand does; the toolkit starts its drag after the first moves."""
    x0, y0 = start
    x1, y1 = end
    session.run(["xdotool", "mousemove", "--sync", str(x0), str(y0), "mousedown", "1"])
    steps = 24
    for i in range(1, steps + 1):
        x = x0 + (x1 - x0) * i // steps
        y = y0 + (y1 - y0) * i // steps
        session.run(["xdotool", "mousemove", "--sync", str(x), str(y)])
    # A last small move over the target before letting go.
    session.run(["xdotool", "mousemove", "--sync", str(x1 + 3), str(y1 + 3)])
    session.run(["xdotool", "mousemove", "--sync", str(x1), str(y1), "mouseup", "1"])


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
        # Out of the way of the photo grid's first tiles, then the tool again.
        session.run(["xdotool", "windowmove", "--sync", window, "420", "330"])
        session.click_record(tool)
        session.wait_dump(lambda d: len(movie_makers(d)) == 1 and
                          movie_makers(d)[0].rect[0] >= 400, what="the one movie maker, raised")
        session.run(["xdotool", "windowactivate", "--sync", window], check=False)
        expect(len(movie_makers(session.fresh_dump())) == 1, "a second movie maker")
        session.screenshot("movie_maker-opened")

        # A new project, named in the toolkit's text box.
        new = session.wait_dump(lambda d: enabled(d, id=ID_NEW, label="New Project"), what="New Project")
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
        session.run(["xdotool", "windowactivate", "--sync", window], check=False)
        strip = session.wait_dump(lambda d: enabled(d, name="MovieMakerThumbnailStrip"), what="the strip")
        grid = session.fresh_dump().one(cls="ThumbnailControl", visible=True)
        tile = (grid.rect[0] + 60, grid.rect[1] + 50)
        expect(tile[0] < 400 or tile[1] < 330, "the first tile is under the movie maker")
        drag(session, tile, strip.centre)
        session.wait_dump(lambda d: enabled(d, id=ID_FOOTAGE_TAB), what="the photo on the strip")
        session.wait_dump(lambda d: d.one(id=ID_PLAY, visible=True), what="the preview's play tool")
        session.screenshot("movie_maker-photo")
        session.save_dump("movie_maker")

        # Save Movie to PC: the name typed into the file chooser.
        movie = os.path.join(session.user_folder("Videos"), "holiday-movie")
        session.click_record(session.fresh_dump().one(id=ID_SAVE_MOVIE, visible=True))
        session.wait_for(lambda: session.find_window("Choose a movie file to save"), 30, "the file chooser")
        session.key("ctrl+a")
        session.type_text(movie)
        session.key("Return")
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
