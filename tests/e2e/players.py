#!/usr/bin/env python3
"""The media players' libraries in the tree, on a machine where nothing was
set: the desktop music player's library in the user's data folder stands in
for the Windows Media Player library, a music player daemon the case starts
where the user's own runs ($XDG_RUNTIME_DIR/mpd/socket) for the iTunes
library; no setting names either. Both nodes show with their icons under
the library in the Music mode; selecting the Windows Media Player node reads
that library, whose playlist then stands under it. With the daemon killed
after its node was read, choosing that node again says that the player
cannot be reached."""
import os
import re
import socket
import subprocess
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Failure, Session, distance, expect, run_case  # noqa: E402

ID_MUSIC = 6177
WMP_BLUE = (0x1f, 0x6f, 0xb5)
ITUNES_PINK = (0xd6, 0x33, 0x6c)
PLAYER_SONGS = ("Harbour Lights", "Quiet Street", "Morning Tide")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def make_song(path, title):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tone = path + ".wav"
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", tone, "synth", "1", "sine", "330"], check=True)
    subprocess.run(["lame", "--quiet", "--tt", title, "--ta", "Harbour Band", "--tl", "Coast", tone, path],
                   check=True)
    os.remove(tone)


def make_player_library(session):
    """The desktop player's library files in its own folder of the user's data."""
    folder = os.path.join(session.home, "Player songs")
    entries = ""
    for number, title in enumerate(PLAYER_SONGS, 1):
        path = os.path.join(folder, "%02d %s.mp3" % (number, title))
        make_song(path, title)
        entries += ("  <entry type=\"song\">\n    <title>%s</title>\n    <genre>Folk</genre>\n"
                    "    <artist>Harbour Band</artist>\n    <album>Coast</album>\n"
                    "    <track-number>%d</track-number>\n    <duration>1</duration>\n"
                    "    <location>file://%s</location>\n  </entry>\n"
                    % (title, number, urllib.parse.quote(path)))
    entries += "  <entry type=\"ignore\">\n    <title></title>\n    <location>file://%s</location>\n  </entry>\n" \
        % urllib.parse.quote(os.path.join(folder, "clip.avi"))
    library = os.path.join(session.home, ".local/share/rhythmbox")
    write(os.path.join(library, "rhythmdb.xml"),
          "<?xml version=\"1.0\" standalone=\"yes\"?>\n<rhythmdb version=\"2.0\">\n%s</rhythmdb>\n" % entries)
    write(os.path.join(library, "playlists.xml"),
          "<?xml version=\"1.0\"?>\n<rhythmdb-playlists>\n  <playlist name=\"Evening\" show-browser=\"false\" "
          "browser-position=\"180\" search-type=\"search-match\" type=\"static\">\n    <location>file://%s</location>\n"
          "  </playlist>\n</rhythmdb-playlists>\n" % urllib.parse.quote(os.path.join(folder, "01 Harbour Lights.mp3")))


def start_daemon(session):
    """A music player daemon where a user's own listens, its folder read."""
    root = os.path.join(session.home, "daemon")
    make_song(os.path.join(root, "music", "Hills", "first.mp3"), "Hill Song")
    os.makedirs(os.path.join(root, "playlists"))
    sock = os.path.join(session.env["XDG_RUNTIME_DIR"], "mpd", "socket")
    os.makedirs(os.path.dirname(sock), exist_ok=True)
    write(os.path.join(root, "mpd.conf"),
          "music_directory \"%s/music\"\nplaylist_directory \"%s/playlists\"\ndb_file \"%s/database\"\n"
          "log_file \"%s/log\"\nbind_to_address \"%s\"\nauto_update \"no\"\nzeroconf_enabled \"no\"\n"
          "audio_output {\n  type \"null\"\n  name \"null\"\n}\n" % (root, root, root, root, sock))
    daemon = subprocess.Popen(["mpd", "--no-daemon", os.path.join(root, "mpd.conf")], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)

    def answers():
        if daemon.poll() is not None:
            raise Failure("mpd ended at its start")
        with socket.socket(socket.AF_UNIX) as probe:
            return probe.connect_ex(sock) == 0
    session.wait_for(answers, 30, "the music player daemon")
    subprocess.run(["mpc", "--wait", "-q", "update"], env=dict(os.environ, MPD_HOST=sock), check=True)
    return daemon, sock


def icon_pixels(image, rect, colour):
    """The pixels of that icon colour inside rect."""
    x0, y0, w, h = rect
    return [(x, y) for y in range(y0, y0 + h) for x in range(x0, min(x0 + w, 200))
            if distance(image.pixel(x, y), colour) < 40]


def players(program):
    session = Session(program, "players")
    daemon = None
    try:
        make_player_library(session)
        daemon = start_daemon(session)[0]
        media.start_after_first_import(session)
        session.leave_home()

        # The Music mode: both players' nodes stand in the tree with their icons.
        music = session.fresh_dump().one(id=ID_MUSIC, visible=True)
        expect(music, "no Music tool")
        session.click_record(music)
        session.wait_dump(lambda d: d.one(name="MusicEnvelope", visible=True), what="the music envelope")
        tree = session.wait_dump(lambda d: d.one(cls="ZoltTreeCtl", visible=True), what="the node tree")

        def icons():
            image = session.screenshot()
            return icon_pixels(image, tree.rect, WMP_BLUE), icon_pixels(image, tree.rect, ITUNES_PINK)
        wmp, itunes = session.wait_for(lambda: (lambda w, i: (w, i) if len(w) > 30 and len(i) > 30 else None)(
            *icons()), 30, "the players' icons in the tree")
        image = session.screenshot("1-player-nodes")

        # Opening the Windows Media Player node reads its library: its
        # playlist makes the node one that opens (an expander before it).
        row_y = sorted(y for _, y in wmp)[len(wmp) // 2]
        left = min(x for x, _ in wmp)
        session.click(tree.rect[0] + 90, row_y)
        session.wait_for(lambda: expander_shown(session, image, left, row_y), 30, "the node's expander")
        # Opened, it lists the playlist "Evening" beneath.
        session.click(left - 22, row_y)
        session.wait_for(lambda: text_below(session, left, row_y), 30, "the player's playlist under its node")
        session.screenshot("2-player-playlist")

        # The daemon's node read, then the daemon killed: chosen again, the
        # node says in the caption that the player cannot be reached, with
        # no box, and shows none of its songs.
        itunes_y = sorted(y for _, y in itunes)[len(itunes) // 2]
        session.click(tree.rect[0] + 90, itunes_y)
        session.wait_for(lambda: session.status().startswith("iTunes, 1 song"), 30, "the daemon's song")
        windows = session.managed_windows()
        daemon.kill()
        daemon.wait()
        session.click(tree.rect[0] + 90, row_y)
        session.wait_for(lambda: session.status().startswith("Windows Media Player,"), 30, "the other player")
        session.click(tree.rect[0] + 90, itunes_y)
        unreachable = "iTunes (incomplete: the player cannot be reached; choose it again to try again), 0 songs"
        session.wait_for(lambda: session.status().startswith(unreachable), 30, "the unreachable player's caption")
        expect(session.managed_windows() == windows, "a box came up over the killed player")
        session.screenshot("3-player-unreachable")
        session.check_alive()
        session.quit()
        # Found where the desktop keeps them, neither is written into the
        # settings: the next start looks again.
        with open(session.data_file("Config.txt"), encoding="utf-8") as file:
            named = re.findall(r"^(?:iTunesServer|WMPLibrary)=.+$", file.read(), re.M)
        expect(not named, "the settings name a player: %s" % named)
    finally:
        session.end()
        if daemon:
            daemon.terminate()
            daemon.wait()


def expander_shown(session, before, icon_left, row_y):
    """Whether the row's room before its icon is drawn on now."""
    after = session.screenshot()
    return sum(distance(after.pixel(x, y), before.pixel(x, y)) > 60
               for y in range(row_y - 6, row_y + 6) for x in range(icon_left - 30, icon_left - 4)) > 4


def text_below(session, icon_left, row_y):
    """Whether a row of dark text stands under the node's row."""
    image = session.screenshot()
    return sum(max(image.pixel(x, y)) < 110
               for y in range(row_y + 26, row_y + 44) for x in range(icon_left, icon_left + 120)) > 20


if __name__ == "__main__":
    sys.exit(run_case(players, sys.argv[1], "players"))
