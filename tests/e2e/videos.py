#!/usr/bin/env python3
"""Videos as a user sees them: a 65-second AVI clip (played by GStreamer)
and an MP4 clip (played by libvlc) in the user's Videos folder are imported
on the first start; the Videos mode shows the video envelope with its views
and tiles whose length bars read the clips' lengths; a double click on a
tile opens the single-video view, where each clip plays inside the window
and never in a window of the engine's own; the MP4 goes full screen and
back; the details view lists both and a double click on a row opens it on
its own again."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import (SMALL_SCREEN, Session, close_by_title_bar, distance, expect, layout_faults,  # noqa: E402
                       run_case, scroll_into_view)
# zmsession puts the window reader's folder on the path.
import list_windows  # noqa: E402

ID_VIDEOS = 6109
ID_ENVELOPE, ID_THUMBNAILS, ID_SINGLE, ID_DETAILS, ID_MEDIA = 6199, 6200, 6201, 6202, 6203
ID_SHOW_DETAILS = 6232
ID_NEXT = 6117
ID_PLAY, ID_PAUSE, ID_FULL_SCREEN = 6249, 6250, 6254
ID_PROPERTIES, ID_TITLE, ID_OK = 6157, 1000, 5100


def make_clips(session):
    folder = session.user_folder("Videos")
    for name, seconds in (("clip.avi", 65), ("trailer.mp4", 90)):
        subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-f", "lavfi",
                        "-i", "testsrc=duration=%d:size=320x240:rate=10" % seconds, "-c:v", "mpeg4", "-q:v", "6",
                        os.path.join(folder, name)], check=True)


def shown_top_levels(session):
    """The windows on the screen's top level (the window manager's frames)."""
    return set(list_windows.shown_top_levels(session.display))


def window_size(session, window):
    out = session.run(["xdotool", "getwindowgeometry", window], check=False)
    match = re.search(r"Geometry: (\d+)x(\d+)", out)
    return (int(match.group(1)), int(match.group(2))) if match else (0, 0)


def picture_sized(size, screen):
    width, height = size
    return 200 <= width and 150 <= height and (width, height) != screen


def coloured_share(image, rect):
    """How much of rect shows the test picture's strong colours (0 to 1)."""
    x0, y0, w, h = rect
    points = [(x, y) for y in range(max(y0, 0), min(y0 + h, image.height), 4)
              for x in range(max(x0, 0), min(x0 + w, image.width), 4)]
    coloured = sum(max(p) - min(p) > 64 for p in (image.pixel(x, y) for x, y in points))
    return coloured / len(points) if points else 0


def expect_picture(session, before, shot, what):
    """The playing picture fills the media control, inside the window."""
    def shown():
        media = session.fresh_dump().one(name="mediaCtrl", id=ID_MEDIA, visible=True)
        return media and coloured_share(session.screenshot(), media.rect) > 0.5
    session.wait_for(shown, 30, "the picture of %s inside the window" % what)
    session.screenshot(shot)
    # A tool tip may come and go, and the full-screen player covers the
    # screen; a window of an engine's own is the picture's size.
    added = [window for window in shown_top_levels(session) - before
             if picture_sized(window_size(session, window), session.screen)]
    expect(not added, "%s opened windows of its own: %s" % (what, sorted(added)))


def status_text(session):
    bar = session.fresh_dump().one(name="EnvelopeStatusBar", visible=True)
    return bar.label if bar else ""


def settled_window(session, name):
    """The window once the window manager has placed it: the same place in
    two listings in a row, its controls laid out."""
    last = None
    while True:
        window = session.wait_dump(lambda d: d.one(name=name, visible=True), what="the window %s" % name,
                                   after=last)
        before = last.one(name=name, visible=True) if last is not None else None
        if before is not None and before.rect == window.rect:
            return window
        last = session.fresh_dump()


def control(window, control_id):
    found = [r for r in window.descendants() if r.id == control_id and r.visible]
    expect(found, "no control %d in %s" % (control_id, window))
    return found[0]


def fields_in_view(session, window, shot):
    """Every control of the window shown whole inside it, the tag column
    scrolling to those below; the window's listing and a screenshot are
    kept. The heights of its text fields."""
    session.screenshot(shot)
    session.save_dump(shot)
    faults = layout_faults(window, scrolls=True)
    expect(not faults, "%s: %s" % (shot, faults[:4]))
    return [r.rect[3] for r in window.descendants() if r.visible and r.cls == "XMLTextCtrl"]


def video_properties(session):
    """The properties tool opens the shown clip's tags, every field in
    view or scrolled to; a new title and OK store it in the clip's library
    row. Opened again, the window is laid out as before, the wheel scrolls
    its last field into view, and its title bar's close button closes it."""
    session.click_record(session.fresh_dump().one(id=ID_PROPERTIES, visible=True))
    window = settled_window(session, "VideoProperties")
    first = fields_in_view(session, window, "videos-properties-first")
    session.click_record(control(window, ID_TITLE))
    session.key("ctrl+a")
    session.type_text("Holiday")
    session.screenshot("videos-properties")
    session.click_record(control(settled_window(session, "VideoProperties"), ID_OK))
    session.wait_dump(lambda d: not d.one(name="VideoProperties", visible=True), what="the properties to close")
    session.wait_for(lambda: media.library_query(session, "SELECT COUNT(*) FROM VIDEOS WHERE Title = 'Holiday'") ==
                     [(1,)], 30, "the new title in the library")

    session.click_record(session.fresh_dump().one(id=ID_PROPERTIES, visible=True))
    window = settled_window(session, "VideoProperties")
    heights = fields_in_view(session, window, "videos-properties-again")
    expect(heights == first, "the fields were %s high at the first opening, %s at the second" % (first, heights))
    scroll_into_view(session, "VideoProperties", "Chapters:")
    session.screenshot("videos-properties-scrolled")
    close_by_title_bar(session, window)
    session.wait_dump(lambda d: not d.one(name="VideoProperties", visible=True), what="the properties to close")


def videos(program):
    session = Session(program, "videos", screen=SMALL_SCREEN)
    try:
        make_clips(session)
        media.start_after_first_import(session)
        session.wait_for(lambda: media.library_count(session, "VIDEOS") == 2, 60, "the clips in the library")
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

        # A double click opens the clip on its own.
        session.point(x0 + 60, y0 + 50, "click", "--repeat", "2", "--delay", "80", "1")
        session.wait_dump(lambda d: d.one(cls="SingleVideoControl", visible=True) and
                          d.one(name="VideoPlayer", visible=True), what="the single-video view")
        before = shown_top_levels(session)
        for step in range(2):
            current = session.wait_for(lambda: (lambda t: t if ".avi" in t or ".mp4" in t else None)(
                status_text(session)), 30, "the clip's path in the status bar")
            engine = "libvlc" if current.find(".mp4") >= 0 else "gstreamer"
            play = session.wait_dump(lambda d: d.one(id=ID_PLAY, visible=True), what="the play tool")
            session.screenshot("videos-single-%s" % engine)
            session.click_record(play)
            session.wait_dump(lambda d: d.one(id=ID_PAUSE, visible=True), what="the pause tool while playing")
            expect_picture(session, before, "videos-playing-%s" % engine, engine)
            if engine == "libvlc":
                # Full screen and back: the picture follows the player.
                session.click_record(session.fresh_dump().one(id=ID_FULL_SCREEN, visible=True))
                session.wait_dump(lambda d: d.one(name="FullscreenVideoControl", visible=True),
                                  what="the full-screen player")
                expect_picture(session, before, "videos-full-screen", "libvlc in full screen")
                session.key("Escape")
                session.wait_dump(lambda d: not d.one(name="FullscreenVideoControl", visible=True) and
                                  d.one(cls="SingleVideoControl", visible=True), what="the single view again")
                expect_picture(session, before, "videos-back-from-full-screen", "libvlc back from full screen")
            session.click_record(session.fresh_dump().one(id=ID_PAUSE, visible=True))
            if step == 0:
                session.click_record(session.fresh_dump().one(id=ID_NEXT, visible=True))
                session.wait_for(lambda: status_text(session) and status_text(session) != current, 30,
                                 "the other clip")

        # The details view lists both; a double click on a row opens it.
        session.click_record(session.fresh_dump().one(id=ID_SHOW_DETAILS, visible=True))
        details = session.wait_dump(lambda d: d.one(cls="DetailsVideoControl", id=ID_DETAILS, visible=True),
                                    what="the details view")
        session.wait_for(lambda: "2 videos" in status_text(session), 30, "the details view's count")
        session.screenshot("videos-details")
        x0, y0, w, h = details.rect
        session.point(x0 + w // 2, y0 + 40, "click", "--repeat", "2", "--delay", "80", "1")
        session.wait_dump(lambda d: d.one(cls="SingleVideoControl", visible=True) and
                          not d.one(cls="DetailsVideoControl", visible=True), what="the single view from a row")
        video_properties(session)
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(videos, sys.argv[1], "videos"))
