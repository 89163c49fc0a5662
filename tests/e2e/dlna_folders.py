#!/usr/bin/env python3
"""A media server that serves its folders as they are on disk, as small
servers and NAS boxes do: minidlna with its folder view as its root
(root_container=B), on the DLNA tests' own network, started once the program
runs. Its root holds the folders Music (by artist and album: MP3, FLAC and
Ogg), Pictures (by year and album) and Videos (Camera, Clips), and no
container of all songs, photos or clips. Its node shows all four photos
drawn, named by the server in the status bar and the single view, its four
songs in the Music mode and its three clips in the Videos mode, the first
played at the first Play, and says nothing of a scan cut short. A clip
copied into the server's folder while the program runs shows after F5 on
the server's node."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dlna import status, wait_server_node  # noqa: E402
from dlna_gerbera import browse_server  # noqa: E402
from zmsession import Failure, expect, run_case  # noqa: E402

ID_SHOW_THUMBNAILS = 6230
PEER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "devices", "dlna", "server", "dlna_peer.py")


def add_clip_and_scan_again(session):
    """A clip copied into the server's Videos/Clips, as a file manager's copy
    ends (moved in whole), and listed by the server; back in the tiles, the
    node clicked in the tree has the keys, and F5 there shows the fourth
    clip."""
    media = os.environ["ZM_DLNA_FOLDER_MEDIA"]
    made = os.path.join(media, "..", "D pier.mp4")
    shutil.copyfile(os.path.join(media, "Videos", "Camera", "A beach.mp4"), made)
    os.replace(made, os.path.join(media, "Videos", "Clips", "D pier.mp4"))
    # F5 reads what the server lists, and the server lists the clip only
    # once it has read it (a busy one takes a while).
    listed = subprocess.run([sys.executable, PEER, "wait-titles", os.environ["ZM_DLNA_FOLDERS_CONTROL"], "120",
                             "Videos/Clips=2"])
    if listed.returncode != 0:
        raise Failure("the server never listed the added clip")
    # Back to the tiles, whose status counts the clips.
    session.click_record(session.fresh_dump().one(id=ID_SHOW_THUMBNAILS, visible=True))
    session.wait_dump(lambda d: d.one(cls="ThumbnailVideoControl", visible=True), what="the tiles again")
    session.click_record(wait_server_node(session, "folders", 30))
    focused = session.wait_dump(lambda d: d.focused() if d.focused() and d.focused().cls == "ZoltTreeCtl" else None,
                                10, "the keys with the tree after a click on the node")
    expect(focused is not None, "the tree has not the keys")
    session.key("F5")
    session.wait_dump(lambda d: status(d).startswith("FolderServer, 4 videos"), 60,
                      "the added clip after F5 on the node")
    session.screenshot("8-after-f5")


def dlna_folders(program):
    browse_server(program, "dlna_folders", "folders", ("dune", "fern", "glacier", "heath"), 4, "A beach", clips=3,
                  then=add_clip_and_scan_again)


if __name__ == "__main__":
    sys.exit(run_case(dlna_folders, sys.argv[1], "dlna_folders"))
