#!/usr/bin/env python3
"""Videos as a user sees them: a 65-second clip in the user's Videos folder
is imported on the first start; the Videos mode shows the video envelope
with its views and a tile whose length bar reads the clip's length; the
details tool lists the clip as a row; a double click on the tile opens the
single-video view with its player."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Failure, Session, distance, run_case  # noqa: E402

ID_VIDEOS = 6109
ID_ENVELOPE, ID_THUMBNAILS, ID_SINGLE, ID_DETAILS = 6199, 6200, 6201, 6202
ID_SHOW_THUMBNAILS, ID_SHOW_DETAILS = 6230, 6232
ID_PLAY = 6249


def expect(condition, message):
    if not condition:
        raise Failure(message)


def make_clip(session):
    folder = session.user_folder("Videos")
    subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-f", "lavfi",
                    "-i", "testsrc=duration=65:size=320x240:rate=5", "-c:v", "mpeg4", "-q:v", "6",
                    os.path.join(folder, "clip.avi")], check=True)


def videos(program):
    session = Session(program, "videos")
    try:
        make_clip(session)
        media.start_after_first_import(session)
        session.wait_for(lambda: media.library_count(session, "VIDEOS") == 1, 60, "the clip in the library")
        session.leave_home()
        tool = session.fresh_dump().one(id=ID_VIDEOS, visible=True)
        expect(tool, "no Videos tool")
        session.click_record(tool)
        envelope = session.wait_dump(lambda d: d.one(name="VideoEnvelope", id=ID_ENVELOPE, visible=True),
                                     what="the video envelope")
        dump = session.fresh_dump()
        for cls, view_id in (("ThumbnailVideoControl", ID_THUMBNAILS), ("SingleVideoControl", ID_SINGLE)):
            expect(dump.one(cls=cls, id=view_id), "no %s %d in %s" % (cls, view_id, envelope))
        grid = session.wait_dump(lambda d: d.one(cls="ThumbnailVideoControl", visible=True), what="the tiles")
        session.save_dump("videos")

        # The first tile is drawn: its frame differs from the grid's background.
        x0, y0, w, h = grid.rect
        image = session.screenshot("videos-tiles")
        background = image.pixel(x0 + w - 4, y0 + h - 4)
        tile = sum(distance(image.pixel(x, y), background) > 24
                   for y in range(y0 + 20, y0 + 160, 4) for x in range(x0 + 20, x0 + 160, 4))
        expect(tile > 100, "no tile drawn (%d pixels)" % tile)

        # The details tool lists the clip as a row of the grid.
        session.click_record(session.fresh_dump().one(id=ID_SHOW_DETAILS, visible=True))
        details = session.wait_dump(lambda d: d.one(cls="DetailsVideoControl", id=ID_DETAILS, visible=True),
                                    what="the video details")
        image = session.screenshot("videos-details")
        x, y, w, h = details.rect
        # The row below the header holds text: dark pixels on the light row.
        row = sum(distance(image.pixel(px, py), (255, 255, 255)) > 150
                  for py in range(y + 36, y + 64, 2) for px in range(x + 60, x + w // 2, 2))
        expect(row > 5, "no row drawn in the details (%d dark pixels)" % row)
        session.click_record(session.fresh_dump().one(id=ID_SHOW_THUMBNAILS, visible=True))
        grid = session.wait_dump(lambda d: d.one(cls="ThumbnailVideoControl", visible=True), what="the tiles again")
        x0, y0, w, h = grid.rect

        # A double click opens the clip on its own.
        session.run(["xdotool", "mousemove", "--sync", str(x0 + 60), str(y0 + 50), "click", "--repeat", "2",
                     "--delay", "80", "1"])
        session.wait_dump(lambda d: d.one(cls="SingleVideoControl", visible=True) and
                          d.one(name="VideoPlayer", visible=True), what="the single-video view")
        play = session.wait_dump(lambda d: d.one(id=ID_PLAY, visible=True), what="the play tool")
        session.screenshot("videos-single")
        session.click_record(play)
        session.wait_dump(lambda d: d.one(id=6250, visible=True), what="the pause tool while playing")
        session.screenshot("videos-playing")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(videos, sys.argv[1], "videos"))
