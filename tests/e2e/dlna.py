#!/usr/bin/env python3
"""A media server on the home network: minidlna, with three photos, a clip
and songs made by real tools, runs on the test's own network (the DLNA
tests' namespace, run_in_network_namespace.sh); the program searches there.
The server has read its media beforehand but is started only once the
program runs (ZM_DLNA_SERVER_LATE), so the program finds it by itself and
its Browse requests are the server's first. The server becomes a node of
the tree, a click on it shows its photos, which fill in as the node is
browsed, and the Videos mode its clip."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from media import thumbnail_cells  # noqa: E402
from zmsession import Failure, Session, run_case  # noqa: E402

SERVER = "P3TestServer"
PHOTOS = 3
ID_VIDEOS = 6109


def expect(condition, message):
    if not condition:
        raise Failure(message)


def status(dump):
    bar = [r for r in dump.find(name="EnvelopeStatusBar") if r.visible]
    return bar[0].label if bar else ""


def dlna(program):
    session = Session(program, "dlna")
    session.dlna_interface = "v1"
    try:
        session.start()
        session.leave_home()
        subprocess.run([os.environ["ZM_DLNA_START_SERVER"]], check=True)
        node = session.wait_dump(lambda d: d.one(cls="ZoltTreeItem", label=SERVER, visible=True), 120,
                                 "the media server's node in the tree")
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
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(dlna, sys.argv[1], "dlna"))
