#!/usr/bin/env python3
"""A media server of a third make: rygel as Debian ships it (ContentDirectory
version 3, every item's URL ending in "primary_http" and an extension), on
the DLNA tests' own network with gerbera's media, started once the program
runs, reading no tags: it titles its items by their file names ("Ørestad
café.jpg", "clip.mp4") and keeps each kind under its "All" container. Its
node shows its two photos by the server's names, its three songs in the
Music mode and its clip in the Videos mode, played at the first Play and
named by the server in the status bars."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dlna_gerbera import browse_server  # noqa: E402
from zmsession import run_case  # noqa: E402


def dlna_rygel(program):
    browse_server(program, "dlna_rygel", "rygel", ("meadow.jpg", "Ørestad café.jpg"), 3, "clip.mp4")


if __name__ == "__main__":
    sys.exit(run_case(dlna_rygel, sys.argv[1], "dlna_rygel"))
