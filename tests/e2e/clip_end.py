#!/usr/bin/env python3
"""A clip played in its tile to the end, as a user leaves it: two short
clips, one for each playback engine (an AVI on GStreamer, an MP4 on libvlc),
are played in their tiles with Return. When a clip ends, its tile shows the
clip's picture again with the play tool, not what the engine left behind, and
Return plays it over; so does the tile of a clip that ended in full screen.
The single view of a clip that ended, in full screen or in its tile, shows
the clip's picture at its start (00:00), not a black or last frame."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from videos import coloured_share  # noqa: E402
from zmsession import SMALL_SCREEN, Session, distance, expect, run_case  # noqa: E402

ID_VIDEOS = 6109
ID_PLAY, ID_PAUSE, ID_FULL_SCREEN = 6249, 6250, 6254
ID_SHOW_THUMBNAILS = 6230
CLIPS = ("short.avi", "short.mp4")


def make_clips(session):
    folder = session.user_folder("Videos")
    for name in CLIPS:
        subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-f", "lavfi",
                        "-i", "testsrc=duration=3:size=320x240:rate=10", "-c:v", "mpeg4", "-q:v", "6",
                        os.path.join(folder, name)], check=True)


def inline_player(dump):
    return dump.one(name="ThumbnailVideoPlayer", visible=True)


def tool_shown(player, tool_id):
    return any(r.id == tool_id and r.visible for r in player.descendants())


def picture_area(player):
    """The player's video area when it is shown."""
    areas = [r for r in player.children if r.cls == "ScrolledVideoPlayerControl" and r.visible]
    return areas[0] if areas else None


def single_view_tool(dump, id):
    player = dump.one(name="VideoPlayer", visible=True)
    return player and next((r for r in player.descendants() if r.id == id and r.visible), None)


def clip_end(program):
    session = Session(program, "clip_end", screen=SMALL_SCREEN)
    try:
        make_clips(session)
        media.start_after_first_import(session)
        session.wait_for(lambda: media.library_count(session, "VIDEOS") == len(CLIPS), 60, "the clips in the library")
        session.leave_home()
        session.click_record(session.fresh_dump().one(id=ID_VIDEOS, visible=True))
        grid = session.wait_dump(lambda d: d.one(cls="ThumbnailVideoControl", visible=True), what="the tiles")
        x0, y0, w, h = grid.rect
        session.click(x0 + 60, y0 + 50)
        current = ""
        for step in range(len(CLIPS)):
            if step:
                # The keys stay with the tiles after a click on the pause tool.
                session.key("Right")
            before = current
            session.wait_for(lambda: any(clip in session.status() for clip in CLIPS) and session.status() != before,
                             30, "the next clip made current")
            current = session.status()
            session.key("Return")
            session.wait_dump(lambda d: inline_player(d) and tool_shown(inline_player(d), ID_PAUSE) and
                              picture_area(inline_player(d)), what="%s playing in its tile" % current)
            session.screenshot("clip-end-playing-%d" % step)
            # Three seconds, and the engine's end on a loaded machine.
            ended = session.wait_dump(lambda d: (lambda p: p if p and tool_shown(p, ID_PLAY) and
                                                 not picture_area(p) else None)(inline_player(d)), 60,
                                      "%s ended, its tile showing its picture" % current)
            session.wait_for(lambda: coloured_share(session.screenshot(), tile_picture(grid, ended)) > 0.5, 30,
                             "the picture of %s in its tile after its end" % current)
            image = session.screenshot("clip-end-ended-%d" % step)
            faults = tools_row_faults(image, ended)
            expect(not faults, "the player of %s: %s" % (current, "; ".join(faults)))
            # Played again, from the start.
            session.key("Return")
            session.wait_dump(lambda d: inline_player(d) and tool_shown(inline_player(d), ID_PAUSE) and
                              picture_area(inline_player(d)), what="%s playing again" % current)
            session.click_record(session.fresh_dump().one(id=ID_PAUSE, visible=True))
            session.wait_dump(lambda d: inline_player(d) and tool_shown(inline_player(d), ID_PLAY),
                              what="%s paused" % current)
        # The last clip played on its own and in full screen to its end, then
        # the tiles again: its tile shows its picture, not a stopped engine's.
        tile = ended.rect
        session.point(tile[0] + tile[2] // 2, tile[1] - 40, "click", "--repeat", "2", "--delay", "80", "1")
        # The player lists its tools once the clip is opened in it.
        session.click_record(session.wait_dump(lambda d: single_view_tool(d, ID_PLAY), what="the single-video view"))
        session.click_record(session.wait_dump(lambda d: d.one(id=ID_FULL_SCREEN, visible=True),
                                               what="the full-screen tool"))
        session.wait_dump(lambda d: d.one(name="FullscreenVideoControl", visible=True), what="full screen")
        session.wait_dump(lambda d: (lambda f: f and tool_shown(f, ID_PLAY))(
            d.one(name="FullscreenVideoControl", visible=True)), 60, "the clip ended in full screen")
        session.screenshot("clip-end-full-screen")
        session.key("Escape")
        session.wait_dump(lambda d: not d.one(name="FullscreenVideoControl", visible=True) and
                          d.one(cls="SingleVideoControl", visible=True), what="the single view again")
        expect_rested_single_view(session, "the clip that ended in full screen", "clip-end-single-after-full-screen")
        session.click_record(session.fresh_dump().one(id=ID_SHOW_THUMBNAILS, visible=True))
        ended = session.wait_dump(lambda d: (lambda p: p if p and tool_shown(p, ID_PLAY) and
                                             not picture_area(p) else None)(inline_player(d)), 30,
                                  "the tile of the clip that ended in full screen, showing its picture")
        session.wait_for(lambda: coloured_share(session.screenshot(), tile_picture(grid, ended)) > 0.5, 30,
                         "the picture of the clip that ended in full screen in its tile")
        session.screenshot("clip-end-after-full-screen")

        # The AVI (GStreamer) played to its end in its tile, then opened on
        # its own.
        session.click(x0 + 60, y0 + 50)
        session.wait_for(lambda: CLIPS[0] in session.status(), 30, "%s made current" % CLIPS[0])
        session.key("Return")
        session.wait_dump(lambda d: inline_player(d) and tool_shown(inline_player(d), ID_PAUSE), 30,
                          what="%s playing in its tile" % CLIPS[0])
        ended = session.wait_dump(lambda d: (lambda p: p if p and tool_shown(p, ID_PLAY) and
                                             not picture_area(p) else None)(inline_player(d)), 60,
                                  "%s ended in its tile" % CLIPS[0])
        tile = ended.rect
        session.point(tile[0] + tile[2] // 2, tile[1] - 40, "click", "--repeat", "2", "--delay", "80", "1")
        session.wait_dump(lambda d: d.one(name="VideoPlayer", visible=True), what="the single view of %s" % CLIPS[0])
        expect_rested_single_view(session, "%s that ended in its tile" % CLIPS[0], "clip-end-single-after-tile")
        session.quit()
    finally:
        session.end()


def expect_rested_single_view(session, what, shot):
    """The single view shows the clip at its start: 00:00 and its picture
    (the test picture's colours over most of the place of the media, shown
    or not)."""
    def rested():
        dump = session.fresh_dump()
        clock = dump.one(cls="VDMediaPlayerTime", visible=True)
        area = dump.one(name="ScrolledVideoPlayerControl_MediaPanel", visible=True)
        media = [r for r in area.children if r.cls == "wxMultiMediaCtrl"] if area else []
        if not clock or not media or not clock.label.startswith("00:00 / "):
            return None
        return coloured_share(session.screenshot(), media[0].rect) > 0.5
    try:
        session.wait_for(rested, 30, "the single view of %s at its start with its picture" % what)
    finally:
        session.screenshot(shot)


def tools_row_faults(image, player):
    """What is wrong with the collapsed player's row on the screen: the length
    bar beneath it showing at its sides, or its time unreadable."""
    x0, y0, w, h = player.rect
    background = image.pixel(x0 + 2, y0 + h - 2)
    faults = []
    sides = [(x, y) for y in range(y0, y0 + h) for x in list(range(x0 - 8, x0)) + list(range(x0 + w, x0 + w + 8))]
    dark = [p for p in sides if max(image.pixel(*p)) < 90]
    if len(dark) > 5:
        faults.append("the length bar shows beside it at %s" % (dark[:3],))
    # The time is drawn right-aligned above the progress slider.
    text = [(x, y) for y in range(y0, y0 + h // 2) for x in range(x0 + w // 2, x0 + w - 2)
            if distance(image.pixel(x, y), background) > 120]
    if len(text) < 15:
        faults.append("its time cannot be read (%d pixels stand out)" % len(text))
    return faults


def tile_picture(grid, player):
    """The part of the tile above its collapsed player: the clip's picture."""
    px, py, pw, ph = player.rect
    top = max(grid.rect[1], py - pw * 3 // 4)
    return (px + pw // 8, top + 4, pw * 3 // 4, py - top - 8)


if __name__ == "__main__":
    sys.exit(run_case(clip_end, sys.argv[1], "clip_end"))
