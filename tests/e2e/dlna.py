#!/usr/bin/env python3
"""A media server on the home network: minidlna, with three photos, a clip
and songs made by real tools, runs on the test's own network (the DLNA
tests' namespace, run_in_network_namespace.sh); the program searches there.
The server has read its media beforehand but is started only once the
program runs (ZM_DLNA_SERVER_LATE), so the program finds it by itself and
its Browse requests are the server's first. The server becomes a node of
the tree, a click on it shows its photos, which fill in as the node is
browsed, and the Videos mode its clip.

The start-up of the namespace's real servers (minidlna and gerbera) is
shared with the other media-server cases: dlna_session, start_server and
wait_server_node."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from media import thumbnail_cells  # noqa: E402
from zmsession import Failure, Session, run_case  # noqa: E402

SERVER = "P3TestServer"
PHOTOS = 3
ID_VIDEOS = 6109
# The real servers of the namespace: the script that starts each (it returns
# at once) and the name the server gives itself.
SERVERS = {"minidlna": ("ZM_DLNA_START_SERVER", SERVER), "gerbera": ("ZM_DLNA_START_GERBERA", "gerbera")}


def expect(condition, message):
    if not condition:
        raise Failure(message)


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
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(dlna, sys.argv[1], "dlna"))
