#!/usr/bin/env python3
"""A media server that serves its folders as they are on disk, as small
servers and NAS boxes do: minidlna with its folder view as its root
(root_container=B), on the DLNA tests' own network, started once the program
runs. Its root holds the folders Music (by artist and album: MP3, FLAC and
Ogg), Pictures (by year and album) and Videos (Camera, Clips), and no
container of all songs, photos or clips. Its node shows all four photos
drawn, named by the server in the status bar and the single view, its four
songs in the Music mode and its three clips in the Videos mode, the first
played at the first Play, and says nothing of a scan cut short."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dlna_gerbera import browse_server  # noqa: E402
from zmsession import run_case  # noqa: E402


def dlna_folders(program):
    browse_server(program, "dlna_folders", "folders", ("dune", "fern", "glacier", "heath"), 4, "A beach", clips=3)


if __name__ == "__main__":
    sys.exit(run_case(dlna_folders, sys.argv[1], "dlna_folders"))
