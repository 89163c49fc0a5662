#!/usr/bin/env python3
"""A media server of another make: gerbera as Debian ships it, on the DLNA
tests' own network (run_in_network_namespace.sh), started once the program
runs. It keeps its music under "Audio" > "All Audio" and titles its photos
itself ("Ørestad café.jpg"; the URLs all end in "file.jpg"). Its node shows
its two photos by the server's names (the status bar's current photo, the
single view's status), its three songs in the Music mode and its clip in
the Videos mode, played at the first Play and named as the server titles it
("clip.mp4") in the status bars of the tiles and the single view."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dlna import SERVERS, dlna_session, expect, play_server_clip, start_server, status, wait_server_node  # noqa: E402
from media import thumbnail_cells  # noqa: E402
from zmsession import run_case  # noqa: E402

ID_SINGLE, ID_THUMBNAILS, ID_SHOW_DETAILS = 6100, 6101, 6134
ID_VIDEOS, ID_MUSIC, ID_SINGLE_VIDEO = 6109, 6177, 6231


def choose_node(session, server, envelope):
    """Clicks the server's node in the tree of the envelope's mode, unless it
    is chosen already."""
    session.wait_dump(lambda d: d.one(name=envelope, visible=True), what="the %s" % envelope)
    node = wait_server_node(session, server, 30)
    if node.value != 1:
        session.click_record(node)


def browse_server(program, case, server, photo_names, songs, clip_name, clips=1, then=None):
    """The node of the namespace's real server (a key of SERVERS) started
    once the program runs: its photos by the server's names in the status
    bar and the single view, the details view, its songs in the Music mode
    and its clips in the Videos mode, the first played at the first Play and
    named by the server in the status bars of the tiles and the single
    view. then(session), when given, goes on from there in the Videos
    mode."""
    session = dlna_session(program, case)
    # The node's name, as the status bars say it.
    name = SERVERS[server][1]
    try:
        session.start()
        session.leave_home()
        start_server(server)
        session.click_record(wait_server_node(session, server))
        session.wait_dump(lambda d: status(d) == "%s, %d photos" % (name, len(photo_names)), 120,
                          "the server's photos, all read, in the status bar")
        grid = session.wait_dump(lambda d: d.one(cls="ThumbnailControl", visible=True), what="the photo grid")
        session.wait_for(lambda: thumbnail_cells(session) == len(photo_names), 60, "the server's photos drawn")

        # The first photo current: the status bar names it as the server does.
        session.click(grid.rect[0] + 60, grid.rect[1] + 60)
        session.wait_for(lambda: "Current: " in session.status(), 30, "a current photo after the click")
        current = session.status().split("Current: ", 1)[1]
        expect(current in photo_names, "the current photo is called %r, not one of %s" % (current, photo_names))
        session.screenshot("1-photos")

        session.click_record(session.fresh_dump().one(id=ID_SINGLE, visible=True))
        session.wait_dump(lambda d: d.one(cls="SinglePhotoControl", visible=True), what="the single view")
        session.wait_for(lambda: session.status().startswith("%s: %s, " % (name, current)), 60,
                         "the single view's status naming %r" % current)
        session.screenshot("2-single")
        session.click_record(session.fresh_dump().one(id=ID_SHOW_DETAILS, visible=True))
        session.wait_dump(lambda d: d.one(cls="PhotoDetailsControl", visible=True), what="the details view")
        session.screenshot("3-details")
        session.click_record(session.fresh_dump().one(id=ID_THUMBNAILS, visible=True))
        session.wait_dump(lambda d: d.one(cls="ThumbnailControl", visible=True), what="the photo grid again")

        # Its songs, and its clip.
        session.click_record(session.fresh_dump().one(id=ID_MUSIC, visible=True))
        choose_node(session, server, "MusicEnvelope")
        session.wait_dump(lambda d: status(d) == "%s, %d songs" % (name, songs), 60,
                          "the server's songs in the status bar")
        session.screenshot("4-songs")
        session.click_record(session.fresh_dump().one(id=ID_VIDEOS, visible=True))
        choose_node(session, server, "VideoEnvelope")
        videos = "%d video%s" % (clips, "" if clips == 1 else "s")
        session.wait_dump(lambda d: status(d) == "%s, %s" % (name, videos), 60, "the server's clips in the status bar")
        session.screenshot("5-videos")
        play_server_clip(session, "6-clip-playing")
        session.wait_dump(lambda d: status(d).endswith(" Current: %s" % clip_name), 30,
                          "the tiles' status naming the clip %r" % clip_name)
        session.click_record(session.fresh_dump().one(id=ID_SINGLE_VIDEO, visible=True))
        session.wait_dump(lambda d: d.one(cls="SingleVideoControl", visible=True) and
                          status(d).startswith("%s: %s" % (name, clip_name)), 30,
                          "the single view's status naming the clip %r" % clip_name)
        session.screenshot("7-single-clip")
        if then:
            then(session)
        session.quit()
    finally:
        session.end()


def dlna_gerbera(program):
    # Its music is kept under "Audio".
    browse_server(program, "dlna_gerbera", "gerbera", ("meadow.jpg", "Ørestad café.jpg"), 3, "clip.mp4")

if __name__ == "__main__":
    sys.exit(run_case(dlna_gerbera, sys.argv[1], "dlna_gerbera"))
