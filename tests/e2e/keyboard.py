#!/usr/bin/env python3
"""The photo area by the keyboard alone, on a 1280 x 800 screen: menus opened
with Alt and walked with the arrow keys, dialogs answered with Return and
Escape, the grid and the single view stepped with the arrows.

1. The "Photos" tile leaves the home page (whose menu bar holds only the
   frame's menus: the Photo menu comes with the photo area); Photo >
   Thumbnails shows the grid, Photo > Single photo and the arrows make a
   photo current and selected;
2. Photo > Delete... chosen with Down and Return opens the removal prompt,
   over the photo area, which the key's release leaves open: the photo stays in the library until
   the prompt is answered, and Escape answers no;
3. File > New album... chosen the same way opens the album dialog without an
   error about an empty name; a name typed and Return make the album;
4. File > Quit ends the program.

A key that opens a window is pressed in the menu and released over the new
window: that release must neither confirm nor cancel it.
"""
import ctypes
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import SMALL_SCREEN, Session, expect, run_case  # noqa: E402

ID_THUMBNAILS, ID_SINGLE = 6101, 6100
ID_DELETE, ID_NEW_ALBUM, ID_QUIT = 6141, 6123, 6119
ALBUM = "Keys"
# The program's clock: the listing is written ten times a second, so this
# many new listings mean half a second of the program's own time, in which a
# button clicked by a key would have finished its click (two steps of 100 ms).
SETTLE_LISTINGS = 5


def over_photo_area(dump, cls):
    """The shown window of the class is centred over the photo area, within
    a window frame's width and rounding."""
    window, area = dump.one(cls=cls, visible=True), dump.one(name="PhotoEnvelope", visible=True)
    if not window or not area:
        return False
    (x, y, w, h), (ox, oy, ow, oh) = window.rect, area.rect
    return abs(x + w // 2 - ox - ow // 2) <= 24 and abs(y + h // 2 - oy - oh // 2) <= 24


def settle(session):
    """Waits until the program has run SETTLE_LISTINGS more listings."""
    first = session.wait_dump(lambda d: d, 30)
    return session.wait_dump(lambda d: d if d.count >= first.count + SETTLE_LISTINGS else None, 30,
                             "the program to go on")


def stop_key_repeat(session):
    """A key held on the case's display stays one press: a repeated press
    would reach the new window and rightly confirm it on its release."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    display = x11.XOpenDisplay(session.display.encode())
    expect(display, "no connection to the display %s" % session.display)
    x11.XAutoRepeatOff(ctypes.c_void_p(display))
    x11.XCloseDisplay(ctypes.c_void_p(display))


def choose_by_keys(session, item_id, opened=None):
    """Alt opens the menu bar's first menu, Right walks to the menu holding
    the item, Down to the item among those enabled, Return chooses it. With
    opened (the title of the window the item opens), Return is held until
    that window has the keyboard, and released over it."""
    dump = session.fresh_dump()
    menus = dump.find(cls="wxMenu")
    owner = [m for m in menus if any(c.id == item_id for c in m.descendants())]
    expect(owner, "no menu holds the command %d" % item_id)
    menu = owner[0]
    session.key("alt+f")
    for _ in range(menus.index(menu)):
        session.key("Right")
    # What the menu enables is decided as it opens.
    items = [c for c in settle(session).find(cls="wxMenu")[menus.index(menu)].children]
    enabled = [c for c in items if c.enabled]
    target = [c for c in enabled if c.id == item_id]
    expect(target, "the menu item %d is disabled" % item_id)
    for _ in range(enabled.index(target[0])):
        session.key("Down")
    if not opened:
        session.key("Return")
        return
    session.run(["xdotool", "keydown", "Return"])
    try:
        session.wait_for(lambda: session.run(["xdotool", "getwindowfocus"], check=False).strip() ==
                         session.find_window("^%s$" % opened), 30, "the keyboard in %s" % opened)
    finally:
        session.run(["xdotool", "keyup", "Return"])


def keyboard(program):
    session = Session(program, "keyboard", screen=SMALL_SCREEN)
    try:
        session.write_settings(session.installed_settings().replace("ShowTutorial=yes", "ShowTutorial=no"))
        media.start_after_first_import(session)
        stop_key_repeat(session)

        # 1. The photo grid, then the single view and back: the second photo
        # current and selected.
        session.leave_home()
        choose_by_keys(session, ID_THUMBNAILS)
        session.wait_dump(lambda d: d.one(cls="ThumbnailControl", visible=True), what="the photo grid")
        media.wait_photos(session)
        choose_by_keys(session, ID_SINGLE)
        session.wait_dump(lambda d: d.one(cls="SinglePhotoControl", visible=True), what="the single view")
        session.wait_for(lambda: "photo0.jpg" in session.status(), 30, "the first photo on its own")
        session.key("Right")
        session.wait_for(lambda: "photo1.jpg" in session.status(), 30, "the second photo after Right")
        choose_by_keys(session, ID_THUMBNAILS)
        session.wait_for(lambda: "Current: " in session.status() and session.status().endswith("photo1.jpg"), 30,
                         "the grid with the second photo current")
        session.screenshot("1-grid")

        # 2. The removal prompt stays open after the key's release; Escape
        # answers it, and nothing leaves the library.
        choose_by_keys(session, ID_DELETE, "Remove media from your system")
        session.wait_dump(lambda d: d.one(cls="DlgDBDeletePrompt", visible=True), what="the removal prompt")
        expect(settle(session).one(cls="DlgDBDeletePrompt", visible=True), "the release answered the prompt")
        session.wait_dump(lambda d: over_photo_area(d, "DlgDBDeletePrompt"), 30, "the prompt over the photo area")
        expect(media.library_count(session, "PICTURES") == media.PHOTO_COUNT, "a photo left the library unasked")
        session.screenshot("2-removal-prompt")
        session.key("Escape")
        session.wait_dump(lambda d: not d.one(cls="DlgDBDeletePrompt", visible=True), what="Escape to close it")
        settle(session)
        expect(media.library_count(session, "PICTURES") == media.PHOTO_COUNT, "Escape removed a photo")

        # 3. The album dialog waits for a name; Return makes the album.
        before = session.managed_windows()
        choose_by_keys(session, ID_NEW_ALBUM, "Create new album")
        session.wait_dump(lambda d: d.one(cls="DlgCreateAlbum", visible=True), what="the album dialog")
        expect(settle(session).one(cls="DlgCreateAlbum", visible=True), "the release answered the album dialog")
        opened = [w for w in session.managed_windows() if w not in before]
        expect(len(opened) == 1, "%d windows came with the album dialog: an error about the name?" % len(opened))
        session.screenshot("3-album-dialog")
        session.type_text(ALBUM)
        session.key("Return")
        session.wait_dump(lambda d: not d.one(cls="DlgCreateAlbum", visible=True), what="the album dialog to close")
        session.wait_for(lambda: ALBUM in (media.album_names(session, "AlbumMaster") or []), 30, "the new album")

        # 4. Quit from the menu.
        choose_by_keys(session, ID_QUIT)
        session.wait_exit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(keyboard, sys.argv[1], "keyboard"))
