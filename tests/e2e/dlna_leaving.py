#!/usr/bin/env python3
"""A media server that leaves while one of its songs plays: the server of
dlna.py, on the DLNA tests' network, is found in the Music mode and a double
click on its first song plays the server's songs. The server is stopped (it
says byebye): its node leaves the tree, the player stops and says that the
song's source has gone. Once the song would have ended, Play is pressed and
the modes are switched; the program, writing its window listing all along,
lives on and ends cleanly."""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dlna import SERVER, expect  # noqa: E402
from zmsession import Session, process_lives, run_case  # noqa: E402

ID_PHOTOS, ID_VIDEOS, ID_MUSIC = 6108, 6109, 6177
ID_SONG_LIST = 6499
ID_PLAY, ID_PAUSE = 6249, 6250
GONE = ": its source has gone"
# The server's longest song lasts 3 seconds.
LONGEST_SONG = 3
LISTINGS_PER_SECOND = 10


def player(dump):
    bars = [r for r in dump.all() if r.name == "MusicPlayer" and r.visible]
    return bars[0] if bars else None


def player_part(dump, **criteria):
    bar = player(dump)
    found = [r for r in bar.descendants() if all(getattr(r, k) == v for k, v in criteria.items())] if bar else []
    return found[0] if found else None


def player_title(dump):
    title = player_part(dump, cls="VDMediaPlayerTitle", visible=True)
    return title.label if title else ""


def server_node(dump):
    return [r for r in dump.find(cls="ZoltTreeItem", label=SERVER) if r.visible]


def song_rows(dump):
    grid = dump.one(cls="MusicDetailsControl", id=ID_SONG_LIST, visible=True)
    return [r for r in grid.descendants() if r.cls == "VDGridRow" and r.visible] if grid else []


def server_pid():
    # The start script of the namespace session writes it beside itself.
    folder = os.path.dirname(os.environ["ZM_DLNA_START_SERVER"])
    with open(os.path.join(folder, "server.pid")) as file:
        return int(file.read())


def switch_mode(session, tool_id, envelope):
    session.click_record(session.fresh_dump().one(id=tool_id, visible=True))
    session.wait_dump(lambda d: d.one(name=envelope, visible=True), 30, "the %s" % envelope)


def dlna_leaving(program):
    session = Session(program, "dlna_leaving")
    session.dlna_interface = "v1"
    try:
        session.start()
        session.leave_home()
        subprocess.run([os.environ["ZM_DLNA_START_SERVER"]], check=True)
        session.click_record(session.fresh_dump().one(id=ID_MUSIC, visible=True))
        node = session.wait_dump(lambda d: server_node(d) and server_node(d)[0], 120, "the server's node")
        session.click_record(node)
        rows = session.wait_dump(lambda d: song_rows(d), 120, "the server's songs listed")
        x, y = rows[0].centre
        session.point(x, y, "click", "--repeat", "2", "--delay", "80", "1")
        playing = session.wait_dump(lambda d: player_part(d, id=ID_PAUSE, visible=True) and d, 60,
                                    "a server's song playing")
        session.screenshot("1-server-song-playing")

        pid = server_pid()
        os.kill(pid, signal.SIGTERM)
        session.wait_for(lambda: not process_lives(pid), 30, "the server to end")
        session.wait_dump(lambda d: not server_node(d), 60, "the server's node to leave the tree")
        session.wait_dump(lambda d: player_title(d).endswith(GONE), 30,
                          "the player saying that the song's source has gone")
        session.wait_dump(lambda d: player_part(d, id=ID_PLAY, visible=True), 30, "the play tool back")
        session.screenshot("2-source-gone")

        # Past the end the song would have had (ten listings a second), Play,
        # then every mode.
        session.wait_dump(lambda d: d.count > playing.count + LISTINGS_PER_SECOND * (LONGEST_SONG + 1), 60,
                          "the end the song would have had")
        session.click_record(session.fresh_dump().one(id=ID_PLAY, visible=True))
        session.fresh_dump()
        session.check_alive()
        for tool_id, envelope in ((ID_PHOTOS, "PhotoEnvelope"), (ID_VIDEOS, "VideoEnvelope"),
                                  (ID_MUSIC, "MusicEnvelope")):
            switch_mode(session, tool_id, envelope)
        session.screenshot("3-modes-switched")
        began = time.monotonic()
        session.quit()
        print("quit took %.1f s" % (time.monotonic() - began), flush=True)
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(dlna_leaving, sys.argv[1], "dlna_leaving"))
