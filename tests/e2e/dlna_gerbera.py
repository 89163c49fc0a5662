#!/usr/bin/env python3
"""A media server of another make: gerbera as Debian ships it, on the DLNA
tests' own network (run_in_network_namespace.sh), started once the program
runs. It keeps its music under "Audio" > "All Audio" and titles its photos
itself ("Ørestad café.jpg"; the URLs all end in "file.jpg"). Its node shows
its two photos by the server's names (the status bar's current photo, the
single view's status), its three songs in the Music mode and its clip in
the Videos mode, played at the first Play."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dlna import dlna_session, expect, play_server_clip, start_server, status, wait_server_node  # noqa: E402
from media import thumbnail_cells  # noqa: E402
from zmsession import run_case  # noqa: E402

SERVER = "gerbera"
PHOTO_NAMES = ("meadow.jpg", "Ørestad café.jpg")
SONGS = 3
ID_SINGLE, ID_THUMBNAILS, ID_SHOW_DETAILS = 6100, 6101, 6134
ID_VIDEOS, ID_MUSIC = 6109, 6177


def choose_node(session, envelope):
    """Clicks the server's node in the tree of the envelope's mode, unless it
    is chosen already."""
    session.wait_dump(lambda d: d.one(name=envelope, visible=True), what="the %s" % envelope)
    node = wait_server_node(session, SERVER, 30)
    if node.value != 1:
        session.click_record(node)


def dlna_gerbera(program):
    session = dlna_session(program, "dlna_gerbera")
    try:
        session.start()
        session.leave_home()
        start_server(SERVER)
        session.click_record(wait_server_node(session, SERVER))
        session.wait_dump(lambda d: status(d) == "%s, %d photos" % (SERVER, len(PHOTO_NAMES)), 120,
                          "the server's photos, all read, in the status bar")
        grid = session.wait_dump(lambda d: d.one(cls="ThumbnailControl", visible=True), what="the photo grid")
        session.wait_for(lambda: thumbnail_cells(session) == len(PHOTO_NAMES), 60, "the server's photos drawn")

        # The first photo current: the status bar names it as the server does.
        session.click(grid.rect[0] + 60, grid.rect[1] + 60)
        session.wait_for(lambda: "Current: " in session.status(), 30, "a current photo after the click")
        current = session.status().split("Current: ", 1)[1]
        expect(current in PHOTO_NAMES, "the current photo is called %r, not one of %s" % (current, PHOTO_NAMES))
        session.screenshot("1-photos")

        session.click_record(session.fresh_dump().one(id=ID_SINGLE, visible=True))
        session.wait_dump(lambda d: d.one(cls="SinglePhotoControl", visible=True), what="the single view")
        session.wait_for(lambda: session.status().startswith("%s: %s, " % (SERVER, current)), 60,
                         "the single view's status naming %r" % current)
        session.screenshot("2-single")
        session.click_record(session.fresh_dump().one(id=ID_SHOW_DETAILS, visible=True))
        session.wait_dump(lambda d: d.one(cls="PhotoDetailsControl", visible=True), what="the details view")
        session.screenshot("3-details")
        session.click_record(session.fresh_dump().one(id=ID_THUMBNAILS, visible=True))
        session.wait_dump(lambda d: d.one(cls="ThumbnailControl", visible=True), what="the photo grid again")

        # Its songs under "Audio", and its clip.
        session.click_record(session.fresh_dump().one(id=ID_MUSIC, visible=True))
        choose_node(session, "MusicEnvelope")
        session.wait_dump(lambda d: status(d) == "%s, %d songs" % (SERVER, SONGS), 60,
                          "the server's songs in the status bar")
        session.screenshot("4-songs")
        session.click_record(session.fresh_dump().one(id=ID_VIDEOS, visible=True))
        choose_node(session, "VideoEnvelope")
        session.wait_dump(lambda d: status(d) == "%s, 1 video" % SERVER, 60, "the server's clip in the status bar")
        session.screenshot("5-videos")
        play_server_clip(session, "6-clip-playing")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(dlna_gerbera, sys.argv[1], "dlna_gerbera"))
