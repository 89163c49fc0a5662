#!/usr/bin/env python3
"""Albums of the library, on the real program (the first-run import made
"Holiday" of the photos' folder):

1. File > New album... with the name of an album that exists says so and
   stays open; a new name makes the album "Birthday";
2. with every photo selected, File > Add to album... offers the library's
   albums to choose from; "Birthday" takes the photos, and its node in the
   tree shows them.

The screen is 1280 x 800, the smallest the windows are made for.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import SMALL_SCREEN, Session, expect, run_case  # noqa: E402

ID_CREATE_ALBUM, ID_ADD_TO_ALBUM = 6123, 6187
ID_OK = 5100
ALBUM = "Birthday"


def new_windows(session, before):
    return [w for w in session.managed_windows() if w not in before]


def painted(session, window, before):
    """Whether a new window has drawn itself: most of its area differs from
    the screen before it came (an unpainted window shows what lay under it)."""
    shell = session.run(["xdotool", "getwindowgeometry", "--shell", window])
    g = dict(line.split("=", 1) for line in shell.split() if "=" in line)
    x, y, w, h = (int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
    now = session.screenshot()
    points = [(x + w * i // 10, y + h * j // 10) for i in range(1, 10) for j in range(1, 10)]
    points = [p for p in points if p[0] < now.width and p[1] < now.height]
    changed = sum(1 for p in points if now.pixel(*p) != before.pixel(*p))
    return points and changed * 2 > len(points)


def members(session, album):
    rows = media.library_query(session, "SELECT COUNT(*) FROM Album a JOIN AlbumMaster m ON a.AlbumID = m.AlbumID "
                                        "WHERE m.AlbumName = '%s'" % album)
    return rows[0][0] if rows else None


def albums(program):
    session = Session(program, "albums", screen=SMALL_SCREEN)
    try:
        media.start_after_first_import(session)
        grid = media.show_photos(session)
        expect(media.album_names(session, "AlbumMaster") == [media.PHOTO_ALBUM], "the import's album is missing")

        # 1. A name in use is told as such; a new one makes the album.
        expect(session.choose_menu_command(ID_CREATE_ALBUM) == "sent", "File > New album... could not be chosen")
        dialog = session.wait_dump(lambda d: d.one(cls="DlgCreateAlbum", visible=True), what="the album dialog")
        session.click_record([r for r in dialog.descendants() if r.name == "text"][0])
        before = session.managed_windows()
        session.type_text(media.PHOTO_ALBUM)
        screen = session.screenshot()
        session.key("Return")
        box = session.wait_for(lambda: new_windows(session, before), 30, "the message")
        expect(session.run(["xdotool", "getwindowname", box[0]]).strip() == "Error", "the message's title")
        session.wait_for(lambda: painted(session, box[0], screen), 30, "the message drawn")
        session.screenshot("1-album-exists")
        session.key("Return")
        session.wait_for(lambda: box[0] not in session.managed_windows(), 30, "the message to close")
        expect(session.fresh_dump().one(cls="DlgCreateAlbum", visible=True), "the album dialog closed")
        session.key("ctrl+a")
        session.type_text(ALBUM)
        session.key("Return")
        session.wait_dump(lambda d: not d.one(cls="DlgCreateAlbum", visible=True), what="the album dialog to close")
        session.wait_for(lambda: ALBUM in (media.album_names(session, "AlbumMaster") or []), 30, "the new album")
        expect(members(session, ALBUM) == 0, "the new album is not empty")

        # 2. Every photo into the album chosen from the library's albums.
        # The grid has the keyboard once the click made its first photo current.
        session.click(grid.rect[0] + 60, grid.rect[1] + 60)
        session.wait_for(lambda: "Current: " in session.status(), 30, "a current photo after the click")
        session.key("ctrl+a")
        expect(session.choose_menu_command(ID_ADD_TO_ALBUM) == "sent", "File > Add to album... could not be chosen")
        choice = session.wait_dump(lambda d: d.one(cls="wxSingleChoiceDialog", visible=True), what="the album choice")
        expect(choice.label == "Albums", "the choice is titled %r" % choice.label)
        expect(not session.fresh_dump().one(cls="DlgCreateAlbum", visible=True), "the create-album box came")
        session.screenshot("2-album-choice")
        listed = [r for r in choice.descendants() if r.cls == "wxListBox" and r.visible]
        expect(listed, "the choice lists no albums")
        # The albums by name: "Birthday" first, and chosen at the start.
        session.click_record([r for r in choice.descendants() if r.id == ID_OK and r.visible][0])
        session.wait_dump(lambda d: not d.one(cls="wxSingleChoiceDialog", visible=True), what="the choice to close")
        session.wait_for(lambda: members(session, ALBUM) == media.PHOTO_COUNT, 30, "the photos in the album")
        expect(members(session, media.PHOTO_ALBUM) == media.PHOTO_COUNT, "the import's album changed")

        node = session.wait_dump(lambda d: d.one(cls="ZoltTreeItem", label=ALBUM, visible=True), what="its node")
        session.click_record(node)
        session.wait_for(lambda: media.thumbnail_cells(session) == media.PHOTO_COUNT, 60, "the album's photos")
        media.thumbnail_cells(session, "2-album")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(albums, sys.argv[1], "albums"))
