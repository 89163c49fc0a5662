"""The media a new user has: photos dated by exiv2 and songs made by lame,
each in a folder of its own, so that the first-run import makes an album and
a playlist of them."""
import os
import sqlite3
import subprocess

from zmsession import distance

# The song list of the Music mode.
ID_SONG_LIST = 6499
PHOTO_ALBUM = "Holiday"
PLAYLIST = "Road Trip"
PHOTO_COUNT = 5
SONG_COUNT = 2


def make_photos(folder, count=PHOTO_COUNT, first=0):
    os.makedirs(folder, exist_ok=True)
    for i in range(first, first + count):
        path = os.path.join(folder, "photo%d.jpg" % i)
        # Noise keeps each file above the size under which pictures count as icons.
        subprocess.run(["convert", "-size", "400x300", "xc:rgb(%d,%d,120)" % (40 + 30 * i, 200 - 25 * i),
                        "-attenuate", "0.5", "+noise", "Gaussian", "-quality", "90", path], check=True)
        subprocess.run(["exiv2", "-M", "set Exif.Photo.DateTimeOriginal 2021:0%d:1%d 10:00:00" % (i % 9 + 1, i),
                        path], check=True)


def make_many_photos(pictures, folders, per_folder):
    """Hard links of one photo, per_folder in each of the folders "Roll NN":
    an import long enough that something can happen in its middle."""
    make_photos(os.path.join(pictures, "source"), 1)
    source = os.path.join(pictures, "source", "photo0.jpg")
    for folder in range(folders):
        path = os.path.join(pictures, "Roll %02d" % folder)
        os.makedirs(path)
        for i in range(per_folder):
            os.link(source, os.path.join(path, "p%04d.jpg" % i))
    os.remove(source)
    os.rmdir(os.path.dirname(source))


def make_songs(folder, count=SONG_COUNT):
    os.makedirs(folder, exist_ok=True)
    tone = os.path.join(folder, "tone.wav")
    # Long enough that a loaded machine still sees a song playing.
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", tone, "synth", "10", "sine", "440"], check=True)
    for i in range(count):
        subprocess.run(["lame", "--quiet", "--tt", "Song %d" % i, "--ta", "Artist", "--tl", PLAYLIST, tone,
                        os.path.join(folder, "song%d.mp3" % i)], check=True)
    os.remove(tone)


def make_user_media(session):
    make_photos(os.path.join(session.user_folder("Pictures"), PHOTO_ALBUM))
    make_songs(os.path.join(session.user_folder("Music"), PLAYLIST))
    session.user_folder("Videos")


def library_query(session, sql):
    """The rows of a read-only query of the library, or None while it is busy."""
    path = session.data_file("Trovanel.db")
    if not os.path.exists(path):
        return None
    try:
        with sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=0.2) as connection:
            return connection.execute(sql).fetchall()
    except sqlite3.Error:
        return None


def library_count(session, table):
    rows = library_query(session, "SELECT COUNT(*) FROM %s" % table)
    return rows[0][0] if rows else None


def album_names(session, table):
    rows = library_query(session, "SELECT AlbumName FROM %s" % table)
    return sorted(row[0] for row in rows) if rows is not None else None


def start_after_first_import(session, tutorial=None, change_media=None):
    """The first start with the user's media, once its import has ended; the
    tutorial goes to session.start, and change_media(session) may change the
    media before the start."""
    make_user_media(session)
    if change_media:
        change_media(session)
    session.start(tutorial)
    session.wait_for(lambda: library_count(session, "PICTURES") == PHOTO_COUNT and
                     library_count(session, "MUSIC") == SONG_COUNT, 60, "the first-run import")
    session.wait_dump(lambda d: d.one(cls="ImportProgress", visible=False), what="the import's end")


# A picture of random colours kept below 70 % brightness: thumbnail_cells
# tells pictures from the grid's pale background, so a pale patch inside a
# picture would split it into two cells.
DARK_PLASMA = ["plasma:", "+level", "0%,70%"]


def thumbnail_cells(session, name=None):
    """The number of thumbnail cells the grid shows, counted on a screenshot:
    along each pixel row, the runs unlike the grid's background; rows of
    cells are bands of pixel rows that have such runs."""
    dump = session.dump()
    grid = dump.one(cls="ThumbnailControl", visible=True) if dump else None
    if not grid:
        return 0
    image = session.screenshot(name)
    x0, y0, w, h = grid.rect
    # What of the grid the screen shows.
    w, h = min(w, image.width - x0), min(h, image.height - y0)
    background = image.pixel(x0 + w - 4, y0 + h - 4)
    total, band = 0, 0
    for y in range(y0, y0 + h - 4, 4):
        runs, length = 0, 0
        for x in range(x0, x0 + w - 4, 2):
            if distance(image.pixel(x, y), background) > 24:
                length += 2
            else:
                runs += length >= 60
                length = 0
        runs += length >= 60
        if runs:
            band = max(band, runs)
        else:
            total, band = total + band, 0
    return total + band


def show_photos(session):
    """Leaves the home page for the photo area and waits until its grid
    shows every photo; the grid's record."""
    session.leave_home()
    grid = session.wait_dump(lambda d: d.one(cls="ThumbnailControl", visible=True), what="the photos")
    wait_photos(session)
    return grid


def wait_photos(session, what="the library's photos"):
    """Waits until the photo grid shows every photo of the library: a grid
    still filling takes a select-all of fewer."""
    session.wait_for(lambda: thumbnail_cells(session) == PHOTO_COUNT, 60, what)


def click_song(session, row=0, double=False):
    """A click on the song list's row once the list shows it laid out, at
    the row's title; a single click waits until the row is selected, what
    the song tools act on; a double click plays it."""
    def shown_row(dump):
        grid = dump.one(cls="MusicDetailsControl", id=ID_SONG_LIST, visible=True)
        rows = [r for r in grid.children if r.cls == "VDGridRow" and r.id == row and r.visible] if grid else []
        return rows[0] if rows else None
    x, y, w, h = session.settled(session.wait_dump(shown_row, what="row %d of the song list" % row)).rect
    session.click(x + 60, y + h // 2, *(["--repeat", "2", "--delay", "80"] if double else []))
    if not double:
        session.wait_dump(lambda d: (lambda r: r and r.value == 1)(shown_row(d)), 30, "row %d selected" % row)
