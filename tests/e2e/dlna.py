#!/usr/bin/env python3
"""A media server on the home network: minidlna, with three photos, a clip
and songs made by real tools, runs on the test's own network (the DLNA
tests' namespace, run_in_network_namespace.sh); the program searches there.
The server has read its media beforehand but is started only once the
program runs (ZM_DLNA_SERVER_LATE), so the program finds it by itself and
its Browse requests are the server's first. The server becomes a node of
the tree, a click on it shows its photos, which fill in as the node is
browsed, and the Videos mode its clip, which the first Play on its tile
plays at once: a moving picture and a running time (play_server_clip).

The start-up of the namespace's real servers (minidlna and gerbera) is
shared with the other media-server cases: dlna_session, start_server and
wait_server_node."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from media import thumbnail_cells  # noqa: E402
from videos import coloured_share  # noqa: E402
from zmsession import Failure, Session, distance, expect, run_case  # noqa: E402

SERVER = "P3TestServer"
PHOTOS = 3
ID_VIDEOS = 6109
ID_PLAY, ID_PAUSE = 6249, 6250
# The real servers of the namespace: the script that starts each (it returns
# at once) and the name the server gives itself.
SERVERS = {"minidlna": ("ZM_DLNA_START_SERVER", SERVER), "gerbera": ("ZM_DLNA_START_GERBERA", "gerbera"),
           "rygel": ("ZM_DLNA_START_RYGEL", "rygel"), "folders": ("ZM_DLNA_START_FOLDERS", "FolderServer")}


def status(dump):
    bar = [r for r in dump.find(name="EnvelopeStatusBar") if r.visible]
    return bar[0].label if bar else ""


def dlna_session(program, name):
    """A session of the program that searches the namespace's network."""
    session = Session(program, name)
    session.dlna_interface = "v1"
    return session


def start_server(server="minidlna"):
    """Starts one of the namespace's real media servers (a key of SERVERS)."""
    subprocess.run([os.environ[SERVERS[server][0]]], check=True)


def wait_server_node(session, server="minidlna", timeout=120):
    """The tree's node of that server (a key of SERVERS) once it is shown."""
    label = SERVERS[server][1]
    return session.wait_dump(lambda d: d.one(cls="ZoltTreeItem", label=label, visible=True), timeout,
                             "the node of %s in the tree" % label)


def inline_player(dump):
    return dump.one(name="ThumbnailVideoPlayer", visible=True)


def player_part(player, **criteria):
    found = [r for r in player.descendants() if r.visible and all(getattr(r, k) == v for k, v in criteria.items())]
    return found[0] if found else None


def frame_signature(image, rect):
    """A coarse grid of the picture's pixels, to tell two frames apart."""
    x0, y0, w, h = rect
    return [image.pixel(x0 + w * i // 9, y0 + h * j // 9) for j in range(1, 9) for i in range(1, 9)]


def play_server_clip(session, shot):
    """The first click on Play of the server's clip (eight seconds long) on
    its tile plays it: before it ends, the picture shows in the tile (not
    black), moves from frame to frame, and the time runs past 00:00:00."""
    grid = session.wait_dump(lambda d: d.one(cls="ThumbnailVideoControl", visible=True), what="the tiles")
    session.click(grid.rect[0] + 60, grid.rect[1] + 50)
    player = session.wait_dump(lambda d: (lambda p: p if p and player_part(p, id=ID_PLAY) else None)(
        inline_player(d)), 30, "the play tool on the clip's tile")
    session.click_record(player_part(player, id=ID_PLAY))
    frames, times, playing = [], set(), False
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        dump = session.fresh_dump()
        player = inline_player(dump)
        if not player:
            # At Play the tile lays itself out anew: until the toolkit has
            # placed it, it is shown but not yet visible.
            if any(r.shown_with_parents for r in dump.find(name="ThumbnailVideoPlayer")):
                continue
            raise Failure("the tile's player went away while the clip played")
        if player_part(player, id=ID_PAUSE):
            playing = True
        elif playing:
            break
        clock = player_part(player, cls="ThumbnailVideoPlayerTime")
        if clock and player_part(player, id=ID_PAUSE):
            times.add(clock.label.split(" / ")[0])
        picture = player_part(player, name="mediaCtrl")
        if picture and playing:
            image = session.screenshot()
            if coloured_share(image, picture.rect) > 0.5:
                frames.append(frame_signature(image, picture.rect))
                if len(frames) == 1:
                    session.screenshot(shot)
        moved = any(distance(a, b) > 40 for a, b in zip(frames[0], frames[-1])) if frames else False
        if moved and times - {"00:00:00"}:
            return
    raise Failure("the first Play of the server's clip: %s, %d frames with a picture%s, times seen %s" % (
        "it played and stopped" if playing else "it never played", len(frames),
        "" if len(frames) < 2 else " (all alike)", sorted(times)))


def dlna(program):
    session = dlna_session(program, "dlna")
    try:
        session.start()
        session.leave_home()
        start_server()
        node = wait_server_node(session)
        session.screenshot("1-server-node")
        session.click_record(node)
        session.wait_dump(lambda d: status(d).startswith("%s, %d photos" % (SERVER, PHOTOS)), 120,
                          "the server's photos in the status bar")
        session.wait_for(lambda: thumbnail_cells(session) == PHOTOS, 60, "the server's photos drawn")
        session.screenshot("2-server-photos")
        dump = session.fresh_dump()
        selected = dump.one(cls="ZoltTreeItem", label=SERVER)
        expect(selected and selected.value == 1, "the server's node is not selected: %s" % selected)
        session.save_dump("server-photos")

        # Its clip in the Videos mode, where the node stays chosen.
        session.click_record(session.fresh_dump().one(id=ID_VIDEOS, visible=True))
        session.wait_dump(lambda d: d.one(name="VideoEnvelope", visible=True), what="the video envelope")
        node = session.wait_dump(lambda d: d.one(cls="ZoltTreeItem", label=SERVER, visible=True), 30,
                                 "the server's node in the video tree")
        if node.value != 1:
            session.click_record(node)
        session.wait_dump(lambda d: status(d).startswith("%s, 1 video" % SERVER), 60,
                          "the server's clip in the status bar")
        session.screenshot("3-server-videos")
        play_server_clip(session, "4-server-clip-playing")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(dlna, sys.argv[1], "dlna"))
