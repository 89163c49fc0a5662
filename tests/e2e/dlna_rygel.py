#!/usr/bin/env python3
"""A media server of a third make: rygel as Debian ships it (ContentDirectory
version 3, every item's URL ending in "primary_http" and an extension), on
the DLNA tests' own network with gerbera's media, started once the program
runs. It titles its photos and clips without their extensions ("Ørestad
café", "clip") and keeps each kind under its "All" container. Its node shows
its two photos by the server's names, its three songs in the Music mode and
its clip in the Videos mode, played at the first Play and named by the
server in the status bars."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dlna_gerbera import browse_server  # noqa: E402
from zmsession import run_case  # noqa: E402


def dlna_rygel(program):
    browse_server(program, "dlna_rygel", "rygel", ("meadow", "Ørestad café"), 3, "clip")


if __name__ == "__main__":
    sys.exit(run_case(dlna_rygel, sys.argv[1], "dlna_rygel"))
