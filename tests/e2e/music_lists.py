#!/usr/bin/env python3
"""The Music mode's lists as a new user meets them: an album folder whose
files the file system lists out of their order (made in shuffled order) is
imported in the order of the files' names: the library's rows, the album's
playlist and its list on the screen follow the tracks 1 to 8. A list opened
after another was scrolled to its end shows from its own top."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Session, expect, run_case  # noqa: E402

ID_MUSIC, ID_SONG_LIST = 6177, 6499
ALBUM = "Northern Lights"
TRACKS = ["%02d %s.mp3" % (n, name) for n, name in
          enumerate(["Aurora", "Borealis", "Corona", "Dusk", "Ember", "Frost", "Glow", "Halo"], 1)]
# Made in this order: the listing of a folder on tmpfs or ext4 comes out of name order.
MADE = [3, 7, 0, 1, 4, 2, 6, 5]
# A long album: its list is opened after the whole library's list was scrolled to its end.
LONG_ALBUM, LONG_COUNT = "Many Rivers", 200


def tone(folder, seconds):
    path = os.path.join(folder, "tone%d.wav" % seconds)
    subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", path, "synth", str(seconds), "sine", "440"], check=True)
    return path


def make_media(session):
    music = session.user_folder("Music")
    album = os.path.join(music, ALBUM)
    os.makedirs(album)
    short = tone(music, 1)
    for index in MADE:
        name = TRACKS[index]
        subprocess.run(["lame", "--quiet", "--tt", name[3:-4], "--ta", "Sky", "--tl", ALBUM, "--tn",
                        "%d/8" % (index + 1), short, os.path.join(album, name)], check=True)
    listed = [n for n in os.listdir(album)]
    expect(sorted(listed) == TRACKS, "the album folder holds %s" % listed)
    expect(listed != TRACKS, "the file system lists the album in name order: the step would show nothing")

    many = os.path.join(music, LONG_ALBUM)
    os.makedirs(many)
    for number in range(1, LONG_COUNT + 1):
        subprocess.run(["lame", "--quiet", "--tt", "River %03d" % number, "--ta", "Sky", "--tl", LONG_ALBUM, "--tn",
                        str(number), short, os.path.join(many, "%03d River.mp3" % number)], check=True)
    os.remove(short)
    session.user_folder("Pictures")
    session.user_folder("Videos")


def grid_rows(dump):
    grid = dump.one(cls="MusicDetailsControl", id=ID_SONG_LIST, visible=True)
    return [r for r in grid.descendants() if r.cls == "VDGridRow" and r.visible] if grid else []


def tree_row(session, label):
    def find(dump):
        rows = [r for r in dump.find(cls="ZoltTreeItem", label=label) if r.visible]
        return rows[0] if rows else None
    return session.wait_dump(find, 30, "the tree's row %r" % label)


def album_order(session):
    """Tracks in order: the library's rows and the album's playlist."""
    rows = media.library_query(session, "SELECT SongFilePath FROM MUSIC WHERE Album = '%s' ORDER BY SongID" % ALBUM)
    expect([os.path.basename(r[0]) for r in rows] == TRACKS, "the library holds the album as %s" % rows)
    rows = media.library_query(session, "SELECT s.Track FROM Playlist p JOIN PlaylistMaster m ON m.AlbumID = p.AlbumID "
                                        "JOIN MUSIC s ON s.SongID = p.ContentID WHERE m.AlbumName = '%s' "
                                        "ORDER BY p.rowid" % ALBUM)
    expect([r[0] for r in rows] == list(range(1, 9)), "the album's playlist plays the tracks %s" % rows)

    session.click_record(tree_row(session, ALBUM))
    titles = [name[3:-4] for name in TRACKS]

    def in_order(dump):
        rows = grid_rows(dump)
        shown = [next((t for t in titles if t in r.label), None) for r in rows]
        return shown if len(rows) == len(titles) else None
    shown = session.wait_dump(in_order, 30, "the album's eight songs")
    session.screenshot("album-order")
    expect(shown == titles, "the album's list shows %s" % shown)


def list_shown(session, name, first):
    """Waits for the list the status bar names NAME; its first visible row
    shows FIRST (both listings alike, so that a scroll coming after the list
    is shown is seen too)."""
    def shown(dump):
        status = dump.one(name="EnvelopeStatusBar", visible=True)
        rows = grid_rows(dump)
        return (rows[0].label,) if status and status.label.startswith(name + " - ") and rows else None
    seen = [None]

    def twice(dump):
        now = shown(dump)
        before, seen[0] = seen[0], now
        return now if now and now == before else None
    top = session.wait_dump(twice, 30, "the list of %s" % name)[0]
    session.screenshot("list-" + name.replace(" ", "-").lower())
    expect(first in top, "the list of %s opened on the row %r" % (name, top))


def long_list_from_its_top(session):
    """The whole library's list scrolled to its end by the wheel; then the
    long album's list shows its first track on the first row."""
    session.click_record(tree_row(session, "My Computer"))
    rows = session.wait_dump(lambda d: len(grid_rows(d)) > 5 and grid_rows(d), 30, "the library's songs")
    session.point(*rows[2].centre)
    session.run(["xdotool", "click", "--repeat", "120", "--delay", "10", "5"])
    session.wait_dump(lambda d: grid_rows(d) and "Aurora" not in grid_rows(d)[0].label and
                      "River 001" not in grid_rows(d)[0].label, 30, "the library's list scrolled down")
    session.click_record(tree_row(session, LONG_ALBUM))
    list_shown(session, LONG_ALBUM, "River 001")


def music_lists(program):
    session = Session(program, "music_lists")
    try:
        make_media(session)
        session.start()
        session.wait_for(lambda: media.library_count(session, "MUSIC") == len(TRACKS) + LONG_COUNT, 120,
                         "the first-run import")
        session.wait_dump(lambda d: d.one(cls="ImportProgress", visible=False), what="the import's end")
        session.leave_home()
        session.click_record(session.fresh_dump().one(id=ID_MUSIC, visible=True))
        session.wait_dump(lambda d: d.one(cls="MusicDetailsControl", id=ID_SONG_LIST, visible=True),
                          what="the song list")
        album_order(session)
        long_list_from_its_top(session)
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(music_lists, sys.argv[1], "music_lists"))
