#!/usr/bin/env python3
"""The Music mode's lists as a new user meets them: an album folder whose
files the file system lists out of their order (made in shuffled order) is
imported in the order of the files' names: the library's rows, the album's
playlist and its list on the screen follow the tracks 1 to 8."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Failure, Session, run_case  # noqa: E402

ID_MUSIC, ID_SONG_LIST = 6177, 6499
ALBUM = "Northern Lights"
TRACKS = ["%02d %s.mp3" % (n, name) for n, name in
          enumerate(["Aurora", "Borealis", "Corona", "Dusk", "Ember", "Frost", "Glow", "Halo"], 1)]
# Made in this order: the listing of a folder on tmpfs or ext4 comes out of name order.
MADE = [3, 7, 0, 1, 4, 2, 6, 5]


def expect(condition, message):
    if not condition:
        raise Failure(message)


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


def music_lists(program):
    session = Session(program, "music_lists")
    try:
        make_media(session)
        session.start()
        session.wait_for(lambda: media.library_count(session, "MUSIC") == len(TRACKS), 120,
                         "the first-run import")
        session.wait_dump(lambda d: d.one(cls="ImportProgress", visible=False), what="the import's end")
        session.leave_home()
        session.click_record(session.fresh_dump().one(id=ID_MUSIC, visible=True))
        session.wait_dump(lambda d: d.one(cls="MusicDetailsControl", id=ID_SONG_LIST, visible=True),
                          what="the song list")
        album_order(session)
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(music_lists, sys.argv[1], "music_lists"))
