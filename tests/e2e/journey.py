#!/usr/bin/env python3
"""The main road of a new user, on the real program:

0. the tutorial shows over the main window; its "Show this tour at start"
   choice is unticked and its title bar's close box closes it;
1. first start with photos and songs in the user's folders; the first-run
   import ends;
2. the "Photos" tile of the home page shows the library with a thumbnail cell
   per photo;
3. the Videos and Music modes show their envelopes, the import made the
   folders' album and playlist; the music area lists the songs, and a
   double click on a song plays it in the player bar;
4. full view leaves no strip; the slideshow, the print tool, the details
   view and the photo editor over the photos; the geotag window's map and
   "Apply One" place the current photo; a menu that closes leaves no black
   area;
5. a new album with "+", whose branch of the tree stays open across the
   media types; the window moved to the screen's left edge, then made as
   small as it goes: every mode tool shows and the search field covers no
   view tool; then quit;
6. restart: the library, the window's place and size and the open album
   branch are kept, nothing is scanned again, the tutorial stays away.

Later GUI issues add their step here (see the README).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Session, black_blocks, distance, expect, photos_tile, run_case  # noqa: E402

ID_PHOTOS, ID_VIDEOS, ID_MUSIC = 6108, 6109, 6177
ID_LIBRARY = 6136
ID_MUSIC_ENVELOPE, ID_SONG_LIST, ID_PLAY, ID_PAUSE = 6022, 6499, 6249, 6250
ID_CREATE_ALBUM = 6123
ID_FULL_VIEW, ID_EXIT_FULL_VIEW = 6700, 6699
ID_SLIDESHOW, ID_SLIDESHOW_PLAY, ID_SLIDESHOW_PLAYER, ID_CANCEL = 6114, 10007, 6013, 5101
ID_PRINT_NEXT, ID_PRINT_PAGE, ID_PRINT_COUNT, ID_PRINT_PREVIEW = 10002, 10006, 10007, 5013
ID_SHOW_DETAILS, ID_SHOW_THUMBNAILS = 6134, 6101
ID_EDIT, ID_EDIT_EXIF_TAB, ID_EDIT_EXIF_PAGE, ID_EDIT_EFFECTS = 6111, 10027, 10018, 10050
EDIT_SLIDERS = (10002, 10003, 10004, 10010, 10011, 10012, 10008)
ENVELOPES = {ID_PHOTOS: "PhotoEnvelope", ID_VIDEOS: "VideoEnvelope", ID_MUSIC: "MusicEnvelope"}
# What no start may print, maximised or not.
QUIET = ("Gtk-CRITICAL", "Gtk-WARNING", "No maker", "Hello World")
# The tutorial page's footer colour, and its start choice and "Close" button:
# the choice from the window's left and bottom edges, "Close" from its right
# and bottom edges.
TUTORIAL_FOOTER = (31, 41, 51)
# The geotag window: its tool, its map's browser and "Apply One"; the map's
# sea and land colours.
ID_GEOTAG, ID_GEOTAG_MAP, ID_APPLY_ONE = 6142, 1003, 1004
MAP_SEA, MAP_LAND = (221, 232, 242), (207, 224, 195)
TUTORIAL_CHOICE = (150, 31)
# The choice's tick box, blue while ticked.
TUTORIAL_TICK, TICK_BLUE = (110, 31), (47, 128, 237)
# The song list: its header's height, a row's height, the line under each row
# and the background of the row playing.
SONG_HEADER, SONG_ROW = 28, 24
SONG_ROW_LINE, SONG_PLAYING = (238, 241, 245), (226, 244, 234)
TUTORIAL_CLOSE = (69, 31)
ID_MODES = (6135, 6136, 6137, 6138, 6160)
ID_SEARCH, ID_CLEAR_SEARCH = 6158, 6159


def song_rows(image, grid):
    """The rows of the song list on the screenshot: the lines under them,
    counted down a column right of the titles."""
    x0, y0, w, h = grid.rect
    x = x0 + 120
    lines = [y for y in range(y0 + SONG_HEADER, y0 + h) if distance(image.pixel(x, y), SONG_ROW_LINE) < 6]
    return [y - SONG_ROW + 1 for y in lines]


def music_plays(session):
    """3. The music area lists the library's songs; a double click plays the
    first one: the player bar shows its pause tool and the row its playing
    background."""
    dump = session.wait_dump(lambda d: d.one(name="MusicEnvelope", id=ID_MUSIC_ENVELOPE, visible=True),
                             what="the music envelope")
    grid = [r for r in dump.descendants() if r.cls == "MusicDetailsControl" and r.id == ID_SONG_LIST and r.visible]
    player = [r for r in dump.descendants() if r.name == "MusicPlayer" and r.visible]
    expect(grid and player, "no song list and player in %s" % dump)
    rows = session.wait_for(lambda: len(song_rows(session.screenshot(), grid[0])) == media.SONG_COUNT, 30,
                            "a row per song")
    expect(rows, "the songs are not listed")
    top = song_rows(session.screenshot("3-music"), grid[0])[0]
    x0, y0, w, h = grid[0].rect
    session.point(x0 + 60, top + SONG_ROW // 2, "click", "--repeat", "2", "--delay", "80", "1")

    def playing(d):
        bars = [r for r in d.all() if r.name == "MusicPlayer" and r.visible]
        return bars and [r for r in bars[0].descendants() if r.id == ID_PAUSE and r.visible]
    session.wait_dump(playing, 30, "the pause tool of a song playing")
    # The row keeps its playing background once the songs have ended.
    session.wait_for(lambda: distance(session.screenshot().pixel(x0 + 120, top + 4), SONG_PLAYING) < 6, 30,
                     "the playing row")
    session.screenshot("3-music-playing")


def expect_quiet(session, words):
    stderr = session.stderr_text()
    for word in words:
        expect(word not in stderr, "standard error holds %r:\n%s" % (word, stderr))


def read_geometry(session):
    values = {}
    in_group = False
    with open(session.data_file("Config.txt"), encoding="utf-8") as file:
        for line in file:
            line = line.strip()
            if line.startswith("["):
                in_group = line == "[FramePosition]"
            elif in_group and "=" in line:
                key, value = line.split("=", 1)
                values[key] = value
    return values


def settled_frame_rect(session):
    """The frame's place once three listings in a row agree on it: the
    window manager moves a window in steps."""
    seen = []

    def settled():
        dump = session.fresh_dump()
        seen.append(dump.one(name="frame", cls="wxFrame").rect)
        return seen[-1] if len(seen) >= 3 and seen[-1] == seen[-2] == seen[-3] else None
    return session.wait_for(settled, 30, "the window to settle")


def album_row_shown(dump):
    """The new album's row in the tree, under the library's open branch."""
    return dump.one(cls="ZoltTreeItem", label="Birthday", visible=True)


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def mode_tool_widths(dump):
    return {mode: dump.one(id=mode).rect[2] for mode in ID_MODES if dump.one(id=mode)}


def expect_whole_tool_bars(dump, widths):
    """Every mode tool shows as wide as in a large window, inside the window
    and clear of the logo; the search field covers none of the envelope's
    other tools."""
    frame = dump.one(name="frame", cls="wxFrame")
    fx, fy, fw, fh = frame.rect
    logo = [r for r in frame.children if r.cls == "wxStaticBitmap" and r.visible]
    for mode in ID_MODES:
        tool = dump.one(id=mode)
        expect(tool and tool.visible and tool.rect[2] == widths.get(mode) and fx <= tool.rect[0] and
               tool.rect[0] + tool.rect[2] <= fx + fw and not (logo and overlaps(tool.rect, logo[0].rect)),
               "mode tool %d is not whole: %s (%s wide in a large window, logo %s)" % (mode, tool, widths.get(mode),
                                                                                       logo))
    envelope = dump.one(name="PhotoEnvelope", visible=True)
    search = [r for r in envelope.descendants() if r.id == ID_SEARCH and r.visible]
    expect(search, "no search field")
    own = set(map(id, search[0].descendants()))
    covered = [r for r in envelope.descendants() if r.visible and r.cls in ("VDBitmapButton", "XMLBitmapButton")
               and id(r) not in own and r.id != ID_CLEAR_SEARCH and overlaps(r.rect, search[0].rect)]
    expect(not covered, "the search field %s covers %s" % (search[0].rect, covered))


def in_tool(record, wanted):
    return [r for r in record.descendants() if r.id == wanted]


def print_tool(dump, label_id, label):
    """The print tool once its label of that id shows the text."""
    tool = dump.one(name="PrintPhoto", visible=True)
    labels = in_tool(tool, label_id) if tool else []
    return tool if labels and labels[0].label == label else None


def show_media_type(session, tool_id):
    dump = session.fresh_dump()
    tool = dump.one(id=tool_id, visible=True)
    expect(tool, "no media-type tool %d" % tool_id)
    session.click_record(tool)
    session.wait_dump(lambda d: d.one(name=ENVELOPES[tool_id], visible=True), what=ENVELOPES[tool_id])


def window_size(session, window):
    values = dict(line.split("=") for line in session.run(["xdotool", "getwindowgeometry", "--shell", window]).split())
    return int(values["WIDTH"]), int(values["HEIGHT"])


def window_point(session, window, dx, dy):
    """The screen point at (dx, dy) in the window, found by moving the mouse
    there: the window's reported place may or may not count its title bar."""
    session.run(["xdotool", "mousemove", "--sync", "--window", window, str(dx), str(dy)])
    values = dict(line.split("=") for line in session.run(["xdotool", "getmouselocation", "--shell"]).split())
    return int(values["X"]), int(values["Y"])


def tutorial_page_shown(session, window):
    """Whether the tutorial window shows its page: its footer is drawn."""
    # The window manager may still place and size the window.
    w, h = window_size(session, window)
    x, y = window_point(session, window, 10, h - TUTORIAL_CHOICE[1])
    return distance(session.screenshot().pixel(x, y), TUTORIAL_FOOTER) < 24


def answer_tutorial(session, window):
    """0. Over the main window, the tutorial page's footer: the start choice
    unticked, then the window closed by its title bar's close box."""
    expect(session.find_main_window(), "the tutorial came before the main window")
    session.wait_for(lambda: tutorial_page_shown(session, window), 60, "the tutorial's page")

    # Measured from the window's foot each time: on a loaded machine the
    # window manager may still size it, and the page is drawn again then.
    def ticked():
        h = window_size(session, window)[1]
        x, y = window_point(session, window, TUTORIAL_TICK[0], h - TUTORIAL_TICK[1])
        return distance(session.screenshot().pixel(x, y), TICK_BLUE) < 24
    session.wait_for(ticked, 30, "the start choice ticked")
    session.screenshot("0-tutorial")
    h = window_size(session, window)[1]
    session.run(["xdotool", "mousemove", "--sync", "--window", window, str(TUTORIAL_CHOICE[0]),
                 str(h - TUTORIAL_CHOICE[1]), "click", "1"])
    session.wait_for(lambda: not ticked(), 30, "the start choice unticked")
    session.screenshot("0-tutorial-unticked")
    session.close_window(window)


def first_start(session):
    # 0, 1. The tutorial, then the import of the standard folders ends by
    # itself.
    media.start_after_first_import(session, answer_tutorial)
    expect(session.tutorial_seen, "no tutorial at the first start")
    expect(media.album_names(session, "AlbumMaster") == [media.PHOTO_ALBUM], "no album of the photo folder")
    expect(media.album_names(session, "PlaylistMaster") == [media.PLAYLIST], "no playlist of the song folder")

    # The home page shows once its page has loaded, without black areas.
    page = session.wait_dump(lambda d: d.one(cls="HomePage", visible=True), what="the home page")
    session.wait_dump(lambda d: [r for r in d.one(cls="HomePage").children if r.visible], 30, "the loaded page")
    session.wait_for(lambda: not black_blocks(session.screenshot(), page.rect), 30, "a home page without black")
    session.screenshot("1-home")

    # 2. The "Photos" tile leads into the library's photos.
    session.click(*session.wait_for(lambda: photos_tile(session.screenshot(), page.rect), 30, "the Photos tile"))
    session.wait_dump(lambda d: d.one(name="PhotoEnvelope", visible=True), what="the photo envelope")
    session.wait_for(lambda: media.thumbnail_cells(session) == media.PHOTO_COUNT, 60, "five thumbnail cells")
    media.thumbnail_cells(session, "2-photos")

    # 3. Videos and music, then photos again.
    for tool_id, shot in ((ID_VIDEOS, "3-videos"), (ID_MUSIC, "3-music"), (ID_PHOTOS, None)):
        show_media_type(session, tool_id)
        if tool_id == ID_MUSIC:
            music_plays(session)
        elif shot:
            session.screenshot(shot)

    # 4. Full view: the envelope takes the tree column's place, with no strip.
    dump = session.fresh_dump()
    envelope = dump.one(name="PhotoEnvelope", visible=True)
    tree = dump.one(cls="NodeTree", visible=True)
    expect(tree and envelope, "no tree beside the photos")
    session.click_record(dump.one(id=ID_FULL_VIEW, visible=True))
    full = session.wait_dump(lambda d: d.one(cls="NodeTree", visible=False) and
                             d.one(name="PhotoEnvelope", visible=True), what="full view")
    expect(full.rect[0] == tree.rect[0] and full.rect[2] >= envelope.rect[2] + tree.rect[2],
           "full view leaves a strip: envelope %s, tree was %s" % (full.rect, tree.rect))
    session.screenshot("4-full-view")
    session.click_record(session.fresh_dump().one(id=ID_EXIT_FULL_VIEW, visible=True))
    session.wait_dump(lambda d: d.one(cls="NodeTree", visible=True), what="the tree back")

    # The slideshow command opens the slideshow window over the photos; Play
    # shows them full screen, and a right click ends the show.
    session.click_record(session.fresh_dump().one(id=ID_SLIDESHOW, visible=True))
    wizard = session.wait_dump(lambda d: d.one(name="SlideShow", visible=True), what="the slideshow window")
    session.screenshot("4-slideshow")
    play = [r for r in wizard.descendants() if r.id == ID_SLIDESHOW_PLAY]
    expect(play, "no Play button")
    session.click_record(play[0])
    player = session.wait_dump(lambda d: d.one(id=ID_SLIDESHOW_PLAYER, visible=True), what="the slideshow player")
    session.screenshot("4-slideshow-playing")
    x, y = player.centre
    session.point(x, y, "click", "3")
    wizard = session.wait_dump(lambda d: not d.one(id=ID_SLIDESHOW_PLAYER) and d.one(name="SlideShow", visible=True),
                               what="the show to end")
    session.click_record([r for r in wizard.descendants() if r.id == ID_CANCEL][0])
    session.wait_dump(lambda d: not d.one(name="SlideShow", visible=True), what="the slideshow window to close")

    # Ctrl+P over every photo opens the print tool at one photo a page; the
    # next page button shows page 2 of 5.
    grid = session.fresh_dump().one(cls="ThumbnailControl", visible=True)
    session.click(grid.rect[0] + 60, grid.rect[1] + 60)
    session.key("ctrl+a")
    session.key("ctrl+p")
    def laid_out(dump):
        tool = print_tool(dump, ID_PRINT_COUNT, str(media.PHOTO_COUNT))
        return tool if tool and in_tool(tool, ID_PRINT_PREVIEW)[0].rect[2] > 0 else None

    session.wait_dump(laid_out, what="the print tool's page, a photo a page")
    # Where its buttons stand once it has settled.
    tool = laid_out(session.fresh_dump())
    preview = in_tool(tool, ID_PRINT_PREVIEW)
    expect(preview and preview[0].visible and preview[0].rect[2] > preview[0].rect[3],
           "no landscape page in the print tool: %s" % preview)
    session.click_record(in_tool(tool, ID_PRINT_NEXT)[0])
    tool = session.wait_dump(lambda d: print_tool(d, ID_PRINT_PAGE, "2"), what="page 2 of the print tool")
    session.screenshot("4-print")
    session.click_record(in_tool(tool, ID_CANCEL)[0])
    session.wait_dump(lambda d: not d.one(name="PrintPhoto", visible=True), what="the print tool to close")

    # The details view lists the photos as rows; a double click on a row
    # opens that photo on its own.
    session.click_record(session.fresh_dump().one(id=ID_SHOW_DETAILS, visible=True))
    grid = session.wait_dump(lambda d: d.one(cls="PhotoDetailsControl", visible=True), what="the details view")
    session.screenshot("4-details")
    x, y, w, _ = grid.rect
    session.point(x + w // 2, y + 60, "click", "--repeat", "2", "--delay", "80", "1")
    session.wait_dump(lambda d: d.one(cls="SinglePhotoControl", visible=True), what="the photo on its own")
    session.click_record(session.fresh_dump().one(id=ID_SHOW_THUMBNAILS, visible=True))
    session.wait_dump(lambda d: d.one(cls="ThumbnailControl", visible=True), what="the thumbnails again")

    # The edit command opens the photo editor on the current photo: the
    # Adjust tab with its seven sliders and effects, then the EXIF tab; Close
    # leaves the unchanged photo without a question.
    session.click_record(session.fresh_dump().one(id=ID_EDIT, visible=True))
    editor = session.wait_dump(lambda d: d.one(name="Edit", visible=True), what="the photo editor")
    expect(editor.label.startswith("Enhance image: "), "editor title %r" % editor.label)
    shown = [r for r in editor.descendants() if r.visible]
    expect(all(any(r.id == i for r in shown) for i in EDIT_SLIDERS), "the editor lacks a slider")
    expect(any(r.id == ID_EDIT_EFFECTS for r in shown), "the editor lacks the effects choice")
    session.screenshot("4-editor-adjust")
    session.click_record([r for r in editor.descendants() if r.id == ID_EDIT_EXIF_TAB][0])
    session.wait_dump(lambda d: d.one(id=ID_EDIT_EXIF_PAGE, visible=True), what="the EXIF tab")
    editor = session.fresh_dump().one(name="Edit", visible=True)
    session.screenshot("4-editor-exif")
    session.click_record([r for r in editor.descendants() if r.id == ID_CANCEL and r.visible][0])
    session.wait_dump(lambda d: not d.one(name="Edit", visible=True), what="the editor to close")

    # The geotag command shows the world map over the photos; a click on
    # the map and "Apply One" write the position into the current photo.
    session.click_record(session.fresh_dump().one(id=ID_GEOTAG, visible=True))
    wizard = session.wait_dump(lambda d: d.one(name="SetGPSLocation", visible=True), what="the geotag window")
    # Listed as shown, the window may still be placed: the map and the strip
    # where it stands.
    browser = session.settled([r for r in wizard.descendants() if r.id == ID_GEOTAG_MAP and r.name == "control"][0])
    wizard = session.fresh_dump().one(name="SetGPSLocation", visible=True)
    bx, by, bw, bh = browser.rect
    # Off the map's grid lines; the blank page is close to the sea's colour,
    # and a point may fall on a coast.
    probes = [(bx + bw * px // 100, by + bh * py // 100) for px, py in ((55, 25), (10, 45), (30, 60))]

    def map_shown():
        image = session.screenshot()
        return any(min(distance(image.pixel(*p), colour) for colour in (MAP_SEA, MAP_LAND)) < 10 for p in probes)
    session.wait_for(map_shown, 60, "the world map")
    probe = probes[0]
    session.click(*probe)
    # The first photo of the window's strip becomes the current one.
    strip = [r for r in wizard.descendants() if r.cls == "ThumbnailStrip"][0]
    session.click(strip.rect[0] + 85, strip.rect[1] + 90)
    session.screenshot("4-geotag")
    before = set(session.managed_windows())
    session.click_record([r for r in wizard.descendants() if r.id == ID_APPLY_ONE][0])
    session.wait_for(lambda: (media.library_query(session, "SELECT count(*) FROM PICTURES WHERE Latitude != 361.0")
                              or [[0]])[0][0] == 1, 30, "the geotagged photo")
    # The window tells that it is done.
    box = session.wait_for(lambda: [w for w in session.managed_windows() if w not in before], 30, "the geotag message")
    session.close_window(box[0])
    session.wait_for(lambda: box[0] not in session.managed_windows(), 30, "the message to close")
    session.click_record([r for r in session.fresh_dump().one(name="SetGPSLocation").descendants()
                          if r.id == ID_CANCEL][0])
    session.wait_dump(lambda d: not d.one(name="SetGPSLocation", visible=True), what="the geotag window to close")

    # A menu that closes leaves no black area behind. The menu opens over
    # the top bar, whose dark background shows again once it has closed.
    frame = session.fresh_dump().one(name="frame", cls="wxFrame")
    x, y = frame.client
    probe = (x + 150, y + 3)
    top_bar = session.screenshot().pixel(*probe)
    session.click(x + 20, y - 12)  # the first menu of the bar
    session.wait_for(lambda: distance(session.screenshot().pixel(*probe), top_bar) > 60, 30, "the menu to open")
    session.screenshot("4-menu")
    session.click(x + 20, y - 12)
    session.wait_for(lambda: distance(session.screenshot().pixel(*probe), top_bar) < 8, 30, "the menu to close")
    session.wait_for(lambda: not black_blocks(session.screenshot(), frame.rect), 30, "no black after the menu")

    # 5. "+" asks for a new album's name and the library keeps it.
    session.click_record(session.fresh_dump().one(id=ID_CREATE_ALBUM, visible=True))
    dialog = session.wait_dump(lambda d: d.one(cls="DlgCreateAlbum", visible=True), what="the album dialog")
    session.screenshot("5-new-album")
    session.type_text("Birthday")
    session.key("Return")
    session.wait_dump(lambda d: not d.one(cls="DlgCreateAlbum", visible=True), what="the album dialog to close")
    session.wait_for(lambda: "Birthday" in (media.album_names(session, "AlbumMaster") or []), 30, "the new album")
    expect(dialog, "no album dialog")
    # The album's branch of the tree stays open in the other media types and
    # back.
    session.wait_dump(album_row_shown, 30, "the new album in the tree")
    for tool_id in (ID_VIDEOS, ID_PHOTOS):
        show_media_type(session, tool_id)
    session.wait_dump(album_row_shown, 30, "the album branch open after a change of media type")
    session.screenshot("5-album-branch")

    # The window, un-maximised, stands on the screen.
    widths = mode_tool_widths(session.fresh_dump())
    frame = session.fresh_dump().one(name="frame", cls="wxFrame")
    x, y = frame.client
    session.point(x + 600, y - 35, "click", "--repeat", "2", "--delay", "80", "1")
    session.wait_for(lambda: "MAXIMIZED" not in session.run(["xprop", "-id", session.main_window, "_NET_WM_STATE"]),
                     30, "the window to un-maximise")
    x, y, w, h = settled_frame_rect(session)
    expect(x >= 0 and y >= 0 and x + w <= 1280 and y + h <= 1024,
           "the un-maximised window is off the screen: %s" % ((x, y, w, h),))
    session.screenshot("5-unmaximised")
    # At the screen's left edge, made as small as it goes: the window stops
    # at the skin's minimum size, the place and size the restart must bring
    # back.
    session.run(["xdotool", "windowmove", session.main_window, "0", "20"])
    session.wait_for(lambda: settled_frame_rect(session)[0] == 0, 30, "the window at the left edge")
    session.run(["xdotool", "windowsize", session.main_window, "300", "200"])
    session.wait_for(lambda: settled_frame_rect(session)[2] < w, 30, "the window to shrink")
    session.screenshot("5-smallest")
    smallest = settled_frame_rect(session)
    expect_whole_tool_bars(session.fresh_dump(), widths)
    session.quit()
    with open(session.data_file("Config.txt"), encoding="utf-8") as config:
        expect("ShowTutorial=no" in config.read().split(), "the tutorial's choice was not kept")
    expect_quiet(session, QUIET)
    return read_geometry(session), smallest


def restart(session, stored, smallest):
    # 6. A new photo waits in the folder: a rescan would take it.
    media.make_photos(os.path.join(session.home, "Pictures", media.PHOTO_ALBUM), 1, media.PHOTO_COUNT)
    session.start()
    expect(not session.tutorial_seen, "the tutorial came back")
    # Where and as large as it was left, at the screen's edge too.
    expect(settled_frame_rect(session) == smallest,
           "the window came back at %s, was left at %s" % (settled_frame_rect(session), smallest))
    session.wait_dump(lambda d: d.one(cls="HomePage", visible=True), what="the home page")
    session.leave_home()
    session.wait_for(lambda: media.thumbnail_cells(session) == media.PHOTO_COUNT, 60, "the five kept photos")
    media.thumbnail_cells(session, "6-restart")
    expect(not session.find_window("^Tutorial$"), "the tutorial came back")
    expect(media.library_count(session, "PICTURES") == media.PHOTO_COUNT, "the library was scanned again")
    expect("Birthday" in media.album_names(session, "AlbumMaster"), "the new album is gone")
    session.wait_dump(album_row_shown, 30, "the album branch open after the restart")
    session.quit()
    expect_quiet(session, QUIET)
    # The place, size and state are kept exactly, also for a window left at
    # the skin's minimum size.
    kept = read_geometry(session)
    expect(all(kept[key] == stored[key] for key in ("x", "y", "w", "h", "Maximized")),
           "the stored geometry changed: %s, was %s" % (kept, stored))


def journey(program):
    session = Session(program, "journey")
    try:
        stored, smallest = first_start(session)
        restart(session, stored, smallest)
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(journey, sys.argv[1], "journey"))
