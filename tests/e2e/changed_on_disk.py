#!/usr/bin/env python3
"""Files changed on disk while the program runs:

1. a photo replaced under the same name by a smaller picture: the single view
   shows the new picture with the new file's size, the library's row takes
   that size, and back in the grid its thumbnail is the new picture;
2. the photos' folder renamed: a photo of the old name, stepped to in the
   single view, shows the broken-picture mark and says in the status line
   that its file is missing, with no box; File > Import then leaves no row of
   the old folder, and the photos once each under the new name;
3. a song's file replaced by another song's file (mv, as a tag editor or a
   sync tool does): only its title saved in Song properties, the file keeps
   its own track number beside the new title (read by mutagen).
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Session, expect, run_case  # noqa: E402

ID_SHOW_SINGLE, ID_SHOW_THUMBNAILS = 6100, 6101
ID_COMMON_FOLDERS, ID_START_SEARCH = 1003, 5100
ID_MUSIC, ID_SONG_PROPERTIES, ID_SONG_TITLE = 6177, 6157, 2500
OLD_FOLDER, NEW_FOLDER = media.PHOTO_ALBUM, "Trip"
# The skin's thumbnails: 160 pixels and a margin of 6 on each side.
CELL = 172


def make_media(session):
    media.make_user_media(session)
    folder = os.path.join(session.user_folder("Music"), media.PLAYLIST)
    for i in range(media.SONG_COUNT):
        subprocess.run(["mid3v2", "-T", str(4 + i), os.path.join(folder, "song%d.mp3" % i)], check=True,
                       stdout=subprocess.DEVNULL)


def human_size(size):
    """The status line's size, as the toolkit writes it with one decimal."""
    return "%.1f KB" % (size / 1024.0)


def click_cell(session, position):
    grid = session.settled(session.fresh_dump().one(cls="ThumbnailControl", visible=True))
    x0, y0, w, _ = grid.rect
    columns = max(1, w // CELL)
    session.click(x0 + position % columns * CELL + CELL // 2, y0 + position // columns * CELL + CELL // 2)


def show_single(session, position, status):
    click_cell(session, position)
    session.click_record(session.fresh_dump().one(id=ID_SHOW_SINGLE, visible=True))
    session.wait_dump(lambda d: d.one(cls="SinglePhotoControl", visible=True), what="the single view")
    session.wait_for(lambda: status in session.status(), 30, "the status %r" % status)


def show_grid(session):
    session.click_record(session.fresh_dump().one(id=ID_SHOW_THUMBNAILS, visible=True))
    return session.wait_dump(lambda d: d.one(cls="ThumbnailControl", visible=True), what="the grid")


def mutagen_title_and_track(path):
    script = ("import sys\nfrom mutagen.id3 import ID3\nt = ID3(sys.argv[1])\n"
              "print(t['TIT2'] if 'TIT2' in t else '', t['TRCK'] if 'TRCK' in t else '', sep='|')")
    return subprocess.run(["/usr/bin/python3", "-c", script, path], stdout=subprocess.PIPE, text=True).stdout.strip()


def replaced_photo(session):
    old = os.path.join(session.user_folder("Pictures"), OLD_FOLDER, "photo0.jpg")
    before = os.path.getsize(old)
    new = os.path.join(session.home, "red.jpg")
    # Smaller than the old one, but above the size under which an import
    # takes a picture for an icon: the import after the rename must find it.
    subprocess.run(["convert", "-size", "320x240", "xc:rgb(220,30,30)", "-attenuate", "0.5", "+noise", "Gaussian",
                    "-quality", "85", new], check=True)
    os.replace(new, old)
    size = os.path.getsize(old)
    expect(size != before, "the new picture has the old one's size")
    show_single(session, 0, "/%s/photo0.jpg, 320x240, %s, " % (OLD_FOLDER, human_size(size)))
    session.screenshot("1-replaced-single")
    session.wait_for(lambda: media.library_query(
        session, "SELECT FileSize FROM PICTURES WHERE PictureFilePath = '%s'" % old) == [(size,)], 30,
        "the new size in the library")
    grid = show_grid(session)
    x0, y0, _, _ = grid.rect

    def red_thumbnail():
        r, g, b = session.screenshot().pixel(x0 + CELL // 2, y0 + CELL // 2)
        return r > 150 and g < 100
    session.wait_for(red_thumbnail, 30, "the new picture's thumbnail in the grid")
    session.screenshot("1-replaced-grid")


def renamed_folder(session):
    pictures = session.user_folder("Pictures")
    os.rename(os.path.join(pictures, OLD_FOLDER), os.path.join(pictures, NEW_FOLDER))
    windows = session.managed_windows()
    show_single(session, 1, "/%s/photo1.jpg' is missing" % OLD_FOLDER)
    session.screenshot("2-missing")
    expect(session.managed_windows() == windows, "a box came up over the missing photo")
    show_grid(session)

    expect(session.fresh_dump().focused() is not None, "the program does not have the keyboard")
    session.key("ctrl+i")
    dialog = session.wait_dump(lambda d: d.one(name="DlgImportMedia", visible=True), what="the import dialog")
    session.click_record([r for r in dialog.descendants() if r.id == ID_COMMON_FOLDERS and r.visible][0])
    session.click_record([r for r in session.fresh_dump().one(name="DlgImportMedia", visible=True).descendants()
                          if r.id == ID_START_SEARCH and r.visible][0])
    session.wait_dump(lambda d: not d.one(name="DlgImportMedia", visible=True), what="the dialog to close")

    def rows():
        found = media.library_query(session, "SELECT PictureFilePath FROM PICTURES ORDER BY PictureFilePath")
        return sorted(os.path.relpath(r[0], pictures) for r in found) if found is not None else None
    wanted = ["%s/photo%d.jpg" % (NEW_FOLDER, i) for i in range(media.PHOTO_COUNT)]
    session.wait_for(lambda: rows() == wanted, 60, "the photos once each under the new folder's name")
    session.wait_dump(lambda d: d.one(cls="ImportProgress", visible=False), what="the import's end")
    expect(rows() == wanted, "the library holds %s" % rows())
    dead = media.library_query(session, "SELECT count(*) FROM Album a LEFT JOIN PICTURES p "
                                        "ON p.PictureID = a.ContentID WHERE p.PictureID IS NULL")
    expect(dead == [(0,)], "albums keep %s rows that are gone" % dead)
    # The grid drops the photos of the old name, the missing one too.
    session.wait_for(lambda: media.thumbnail_cells(session) == media.PHOTO_COUNT, 60, "the grid of the photos")
    expect("My Computer, %d photos" % media.PHOTO_COUNT in session.status(), "the status says %r" % session.status())
    session.screenshot("2-imported")


def replaced_song(session):
    folder = os.path.join(session.user_folder("Music"), media.PLAYLIST)
    song = os.path.join(folder, "song0.mp3")
    session.click_record(session.fresh_dump().one(id=ID_MUSIC, visible=True))
    # Another song, track 6 of its own, moved over the first.
    other = os.path.join(session.home, "other.wav")
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", other, "synth", "4", "sine", "660"], check=True)
    subprocess.run(["lame", "--quiet", "--tt", "Other Song", "--ta", "Artist", "--tl", media.PLAYLIST, "--tn", "6",
                    other, other + ".mp3"], check=True)
    os.rename(other + ".mp3", song)
    media.click_song(session)
    envelope = session.fresh_dump().one(name="MusicEnvelope", visible=True)
    session.click_record([r for r in envelope.descendants() if r.id == ID_SONG_PROPERTIES and r.visible][0])
    window = session.wait_dump(lambda d: d.one(name="MusicProperties", visible=True), what="the song properties")
    title = [r for r in window.descendants() if r.id == ID_SONG_TITLE and r.visible]
    expect(title, "no song title field in %s" % window)
    session.click_record(title[0])
    focused = session.fresh_dump().focused()
    expect(focused is not None and focused.id == ID_SONG_TITLE, "the title field lacks the keyboard: %r" % focused)
    session.key("ctrl+a")
    session.type_text("Evening Tune")
    session.screenshot("3-song-title")
    session.key("Return")
    session.wait_dump(lambda d: not d.one(name="MusicProperties", visible=True), what="the window to close")
    rows = session.wait_for(lambda: media.library_query(
        session, "SELECT SongFilePath FROM MUSIC WHERE Title = 'Evening Tune'"), 30, "the new title in the library")
    expect(rows == [(song,)], "the title went to %s" % rows)
    read = mutagen_title_and_track(song)
    expect(read == "Evening Tune|6", "the file holds title and track %r, not its own track 6" % read)


def changed_on_disk(program):
    session = Session(program, "changed_on_disk")
    try:
        make_media(session)
        session.start()
        session.wait_for(lambda: media.library_count(session, "PICTURES") == media.PHOTO_COUNT and
                         media.library_count(session, "MUSIC") == media.SONG_COUNT, 60, "the first-run import")
        session.wait_dump(lambda d: d.one(cls="ImportProgress", visible=False), what="the import's end")
        media.show_photos(session)
        replaced_photo(session)
        renamed_folder(session)
        replaced_song(session)
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(changed_on_disk, sys.argv[1], "changed_on_disk"))
