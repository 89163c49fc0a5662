#!/usr/bin/env python3
"""The whole road of a new user by the keyboard alone, with no mouse event at
all: every key goes to the window that has the X focus, and after each window
opens the case checks that it is that window which has it (and, inside the
program, which control: the listing names it).

1. First start with photos and songs: the tutorial has the keyboard and
   Escape closes it;
2. the home page has the keyboard: Tab reaches its "Photos" tile and Return
   follows it;
3. the photo grid has the keyboard: the first Right makes the first photo
   current; Ctrl+A, Right and Delete ask for the one photo moved to, and
   Escape keeps it; Return shows it on its own and Right steps to the next
   one;
4. Ctrl+E: the editor has the keyboard; Tab reaches the crop tool and
   Return draws the rectangle, whose Apply bar has the keyboard: Return
   crops, and the keyboard stays in the editor, where Left changes neither
   its photo nor the one the main window shows; Tab reaches the effects,
   Down chooses one, the Apply bar that comes has the keyboard and Return
   applies it; Tab reaches Save and Return writes the photo (its file
   checked by ImageMagick: cropped, without its colours); Escape closes the
   editor;
5. F5: the slideshow window has the keyboard, Return plays the show and
   Escape ends it, Escape closes the window;
6. Ctrl+P: the print tool has the keyboard; Tab reaches the rows slider and
   Right makes two rows; Tab reaches Print and Return opens the print
   dialog, where Down chooses printing to a file and Return prints it (a
   PDF, read by pdfinfo); with the photo cut short, Print is refused in a
   box that has the keyboard, Return closes it and the keyboard is back in
   the tool (Right steps nothing behind it); Escape closes the tool;
   Photo > Geotag... opens the geotag window with the keyboard in its map,
   and Escape closes it;
7. Music: Tab reaches the "Music" tool and Return shows the songs; Tab
   reaches the song list and Return plays the first song, the keyboard
   staying in the list; Alt+F opens the File menu while it plays, Escape
   closes it; letters typed into the search field while the next song
   starts are all kept;
8. Tab reaches the tree: the arrows go to the playlist, which the song list
   then shows, and back to the library; Down at the tree's last node keeps
   the keyboard in the tree and removes nothing;
9. Music > Song information...: a title typed and Return saves it (the file
   checked by ffprobe); on the write-protected second song the save is
   refused in a message box, Return closes the box and the window has the
   keyboard again: Escape closes it;
10. a photo, a song and a clip new in the user's folders: Ctrl+I opens the
   import dialog with the keyboard on its first check box, and Return
   starts the search with every box as it was: all three are imported;
11. Videos by Tab and Return, the clip by Tab and Right: the properties
   tool opens the clip's properties with the keyboard, and Escape after a
   title typed closes them without saving it;
12. Ctrl+Q ends the program with status 0.

The program runs as an ordinary user, whom the file mode stops.
"""
import hashlib
import os
import pwd
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from keyboard import stop_key_repeat  # noqa: E402
from music import ID_SEARCH_FIELD, new_box  # noqa: E402
from protected_song import ordinary_user  # noqa: E402
from song_properties import ID_OK, ID_SONG_LIST, ID_SONG_TITLE, file_tags  # noqa: E402
from zmsession import SMALL_SCREEN, Failure, Session, expect, run_case  # noqa: E402

ID_MUSIC, ID_PAUSE = 6177, 6250
ID_EFFECTS, ID_SAVE, ID_CROP = 10050, 10023, 10014
ID_SLIDESHOW_PLAYER = 6013
ID_ROWS, ID_ROWS_VALUE, ID_PRINT = 6130, 10008, 10014
ID_VIDEO_TYPE, ID_VIDEO_PROPERTIES, ID_VIDEO_TITLE = 6109, 6157, 1000
ID_GEOTAG_MAP = 1003
TITLE = "Road Title"
LOCKED_SONG = "song1.mp3"
# How many Tabs may pass before the wanted control has the keyboard: every
# control of the main window once over.
MAX_TABS = 80


def x_focus(session):
    return session.run(["xdotool", "getwindowfocus"], check=False).strip()


def keyboard_in(session, title, what):
    """Waits until the shown window of that title (a pattern) has the X
    focus; its X id."""
    def focused():
        window = session.find_window(title)
        return window if window and x_focus(session) == window else None
    return session.wait_for(focused, 30, "the keyboard in %s" % what)


def focused(session):
    """The control that has the program's keyboard, as a fresh listing tells."""
    return session.fresh_dump().focused()


def within(record, wanted):
    """Whether the record is the wanted control (a predicate) or inside it."""
    while record:
        if wanted(record):
            return True
        record = record.parent
    return False


def place(record):
    """What tells a control from the others: its class, name, id and place."""
    return record and (record.cls, record.name, record.id, record.rect)


def tab_to(session, wanted, what):
    """Tab, each time once the keyboard has moved, until it is in the wanted
    control; its record."""
    now = focused(session)
    seen = []
    for _ in range(MAX_TABS):
        if now and within(now, wanted):
            return now
        seen.append("%s %d" % (now.cls, now.id) if now else "none")
        before = place(now)
        session.key("Tab")
        try:
            # A list, so that the keyboard gone out of the listing counts.
            now = session.wait_dump(lambda d: [d.focused()] if place(d.focused()) != before else None, 5,
                                    "the keyboard to move on")[0]
        except Failure:
            now = focused(session)
    raise Failure("%d Tabs did not reach %s (the keyboard in %r; it went %s)" % (MAX_TABS, what, now,
                                                                               ", ".join(seen[:20])))


def choose_menu_item(session, label, what):
    """Alt+F opens the menu bar, Right walks to the menu holding the item,
    Down to it among the enabled items, Return chooses it."""
    dump = session.fresh_dump()
    menus = dump.find(cls="wxMenu")
    owner = [m for m in menus if any(c.label == label for c in m.children)]
    expect(owner, "no menu holds %r" % label)
    session.key("alt+f")
    for _ in range(menus.index(owner[0])):
        session.key("Right")
    enabled = [c for c in session.fresh_dump().find(cls="wxMenu")[menus.index(owner[0])].children if c.enabled]
    target = [c for c in enabled if c.label == label]
    expect(target, "%r is disabled" % label)
    for _ in range(enabled.index(target[0])):
        session.key("Down")
    session.key("Return")


def digest(path):
    with open(path, "rb") as file:
        return hashlib.md5(file.read()).hexdigest()


def saturation(path):
    """The mean saturation of the picture, 0 to 1, as ImageMagick reads it."""
    out = subprocess.run(["convert", path, "-colorspace", "HSL", "-channel", "G", "-separate", "+channel",
                          "-format", "%[fx:mean]", "info:"], stdout=subprocess.PIPE, text=True, check=True).stdout
    return float(out)


def prepare_home(session):
    """The second song write-protected; a documents folder, where printing
    to a file puts its file."""
    session.user_folder("Documents")
    os.chmod(os.path.join(session.home, "Music", media.PLAYLIST, LOCKED_SONG), 0o444)


def close_tutorial(session, window):
    keyboard_in(session, "^Tutorial$", "the tutorial")
    session.screenshot("1-tutorial")
    session.key("Escape")


def photos_from_home(session):
    """2. The page has the keyboard; its first link is the Photos tile."""
    session.wait_dump(lambda d: [r for r in d.one(cls="HomePage", visible=True).children if r.visible]
                      if d.one(cls="HomePage", visible=True) else None, 60, "the loaded home page")
    keyboard_in(session, "^Content Zolt$", "the main window")
    session.key("Tab")
    session.key("Return")
    session.wait_dump(lambda d: d.one(name="PhotoEnvelope", visible=True), what="the photo area")


def shown_photo(session):
    """The file name of the photo the status bar names, or None."""
    found = re.search(r"photo\d+\.jpg", session.status())
    return found.group(0) if found else None


def grid_and_single_view(session):
    """3. The grid has the keyboard; the first arrow makes a photo current,
    a plain arrow after Ctrl+A leaves one photo to delete; Return opens the
    single view. The path of the photo shown last."""
    session.wait_dump(lambda d: d.one(cls="ThumbnailControl", visible=True), what="the photo grid")
    media.wait_photos(session)
    now = focused(session)
    expect(now and now.cls == "ThumbnailControl", "the keyboard is in %r, not the grid" % now)
    session.key("Right")
    first = session.wait_for(lambda: shown_photo(session), 30, "a current photo after the first Right")
    session.key("ctrl+a")
    session.key("Right")
    second = session.wait_for(lambda: shown_photo(session) not in (None, first) and shown_photo(session), 30,
                              "the next photo after Ctrl+A and Right")
    session.key("Delete")
    prompt = session.wait_dump(lambda d: d.one(cls="DlgDBDeletePrompt", visible=True), what="the removal prompt")
    keyboard_in(session, "^%s$" % re.escape(prompt.label), "the removal prompt")
    question = [r.label for r in prompt.descendants() if r.label.startswith("Remove ")]
    expect(question == ['Remove "%s" from:' % second], "the prompt asks %r, not for %s alone" % (question, second))
    session.screenshot("3-removal-prompt")
    session.key("Escape")
    session.wait_dump(lambda d: not d.one(cls="DlgDBDeletePrompt", visible=True), what="the prompt to close")
    expect(media.library_count(session, "PICTURES") == media.PHOTO_COUNT, "Escape removed a photo")
    keyboard_in(session, "^Content Zolt$", "the main window after the prompt")
    session.key("Return")
    session.wait_dump(lambda d: d.one(cls="SinglePhotoControl", visible=True), what="the single view")
    session.wait_for(lambda: shown_photo(session) == second, 30, "%s alone" % second)
    session.key("Right")
    third = session.wait_for(lambda: shown_photo(session) not in (None, second) and shown_photo(session), 30,
                             "the next photo after Right")
    session.screenshot("3-single-view")
    return os.path.join(session.home, "Pictures", media.PHOTO_ALBUM, third)


def editor_photo(session):
    """The photo the editor's title names."""
    found = re.search(r"photo\d+\.jpg", session.run(["xdotool", "getwindowfocus", "getwindowname"], check=False))
    return found.group(0) if found else None


def sides(path):
    return subprocess.run(["identify", "-format", "%w %h", path], stdout=subprocess.PIPE, text=True,
                          check=True).stdout


def crop(session, path):
    """The crop by keys; the keyboard stays in the editor after its Apply
    bar, where Left steps neither the editor nor the main window."""
    tab_to(session, lambda r: r.id == ID_CROP, "the crop tool")
    session.key("Return")
    session.wait_dump(lambda d: d.one(cls="VDApplyDlg", visible=True), what="the crop's Apply bar")
    session.wait_dump(lambda d: d.focused() and d.focused().id == ID_OK and within(d.focused(), lambda r: r.cls ==
                      "VDApplyDlg"), 30, "the keyboard on the crop's Apply")
    session.key("Return")
    session.wait_dump(lambda d: not d.one(cls="VDApplyDlg", visible=True), what="the crop's Apply bar to go")
    keyboard_in(session, "^Enhance image: ", "the editor after the crop")
    shown = shown_photo(session)
    session.key("Left")
    # Whatever Left did has been done once the listing after it comes.
    session.fresh_dump()
    keyboard_in(session, "^Enhance image: ", "the editor after Left")
    expect(editor_photo(session) == os.path.basename(path), "Left took the editor to %s" % editor_photo(session))
    expect(shown_photo(session) == shown, "Left stepped the main window to %s" % shown_photo(session))
    session.screenshot("4-cropped")


def edit_photo(session, path):
    """4. A crop and an effect applied and saved by keys alone."""
    before, colour, size = digest(path), saturation(path), sides(path)
    session.key("ctrl+e")
    keyboard_in(session, "^Enhance image: ", "the photo editor")
    crop(session, path)
    tab_to(session, lambda r: r.id == ID_EFFECTS, "the effects")
    session.key("Down")
    bar = session.wait_dump(lambda d: d.one(cls="VDApplyDlg", visible=True), what="the Apply bar")
    session.wait_dump(lambda d: d.focused() and d.focused().id == ID_OK and within(d.focused(), lambda r: r.cls ==
                      "VDApplyDlg"), 30, "the keyboard on Apply")
    session.screenshot("4-apply-bar")
    session.key("Return")
    session.wait_dump(lambda d: not d.one(cls="VDApplyDlg", visible=True), what="the Apply bar to go")
    expect(bar, "no Apply bar")
    tab_to(session, lambda r: r.id == ID_SAVE, "Save")
    session.key("Return")
    session.wait_for(lambda: digest(path) != before, 30, "the photo written")
    after = saturation(path)
    expect(after < colour / 2, "the saved photo keeps its colours: saturation %.3f, was %.3f" % (after, colour))
    # The crop takes the middle half each way, to a pixel as the zoom rounds.
    cropped = [int(n) for n in sides(path).split()]
    expect(all(abs(2 * now - was) <= 4 for now, was in zip(cropped, (int(n) for n in size.split()))),
           "the saved photo is %s, not the crop of %s" % (sides(path), size))
    session.screenshot("4-editor-saved")
    session.key("Escape")
    session.wait_dump(lambda d: not d.one(name="Edit", visible=True), what="the editor to close")
    keyboard_in(session, "^Content Zolt$", "the main window after the editor")


def slideshow(session):
    """5. The slideshow by F5, Return and Escape."""
    session.key("F5")
    wizard = session.wait_dump(lambda d: d.one(name="SlideShow", visible=True), what="the slideshow window")
    keyboard_in(session, "^%s$" % re.escape(wizard.label), "the slideshow window")
    session.key("Return")
    session.wait_dump(lambda d: d.one(id=ID_SLIDESHOW_PLAYER, visible=True), what="the show")
    session.screenshot("5-slideshow")
    session.key("Escape")
    session.wait_dump(lambda d: not d.one(id=ID_SLIDESHOW_PLAYER, visible=True), what="the show to end")
    keyboard_in(session, "^%s$" % re.escape(wizard.label), "the slideshow window after the show")
    session.key("Escape")
    session.wait_dump(lambda d: not d.one(name="SlideShow", visible=True), what="the slideshow window to close")
    keyboard_in(session, "^Content Zolt$", "the main window after the slideshow")


def pdf_files(session):
    found = []
    for folder, _, names in os.walk(session.home):
        found += [os.path.join(folder, n) for n in names if n.endswith(".pdf")]
    return found


def unreadable_print(session, tool, path):
    """The printed photo cut short: Print is refused in a box of the print
    tool, which has the keyboard; Return closes it and the keyboard is back
    in the tool, where Right steps nothing behind it."""
    with open(path, "rb") as file:
        whole = file.read()
    with open(path, "r+b") as file:
        file.truncate(len(whole) // 3)
    shown = shown_photo(session)
    before = session.managed_windows()
    tab_to(session, lambda r: r.id == ID_PRINT, "Print again")
    session.key("Return")
    box = new_box(session, before, "Print", "the refusal to print")
    expect(x_focus(session) == box, "the refusal to print does not have the keyboard")
    session.screenshot("6-unreadable-photo")
    session.key("Return")
    session.wait_for(lambda: box not in session.managed_windows(), 30, "the refusal to close")
    keyboard_in(session, "^%s$" % re.escape(tool.label), "the print tool after the refusal")
    session.key("Right")
    session.fresh_dump()
    keyboard_in(session, "^%s$" % re.escape(tool.label), "the print tool after Right")
    expect(shown_photo(session) == shown, "Right stepped the main window to %s" % shown_photo(session))
    with open(path, "wb") as file:
        file.write(whole)


def print_to_file(session, path):
    """6. Two rows by the arrows, then a print to a file; then the printed
    photo cut short."""
    session.key("ctrl+p")
    tool = session.wait_dump(lambda d: d.one(name="PrintPhoto", visible=True), what="the print tool")
    keyboard_in(session, "^%s$" % re.escape(tool.label), "the print tool")
    tab_to(session, lambda r: r.id == ID_ROWS, "the rows slider")
    session.key("Right")
    session.wait_dump(lambda d: d.one(id=ID_ROWS_VALUE, label="2"), what="two rows after Right")
    session.screenshot("6-print-two-rows")
    tab_to(session, lambda r: r.id == ID_PRINT, "Print")
    before = pdf_files(session)
    session.key("Return")
    keyboard_in(session, "^Print$", "the print dialog")
    # Without a print server no printer is chosen at first: the list of
    # printers has the keyboard, Down chooses its only one, printing to a
    # file, and Return prints.
    session.key("Down")
    session.screenshot("6-print-dialog")
    session.key("Return")

    def printed():
        new = [p for p in pdf_files(session) if p not in before]
        if not new:
            return None
        info = subprocess.run(["pdfinfo", new[0]], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        pages = re.search(r"^Pages:\s+(\d+)", info.stdout, re.M)
        return new[0] if info.returncode == 0 and pages and int(pages.group(1)) >= 1 else None
    session.wait_for(printed, 60, "a PDF printed")
    keyboard_in(session, "^%s$" % re.escape(tool.label), "the print tool after printing")
    unreadable_print(session, tool, path)
    session.key("Escape")
    session.wait_dump(lambda d: not d.one(name="PrintPhoto", visible=True), what="the print tool to close")
    keyboard_in(session, "^Content Zolt$", "the main window after printing")


def geotag_by_keys(session):
    """6. Photo > Geotag...: the geotag window has the keyboard, in its map,
    and Escape closes it, giving the keyboard back to the main window."""
    choose_menu_item(session, "Geotag...", "the geotag window")
    window = session.wait_dump(lambda d: d.one(name="SetGPSLocation", visible=True), what="the geotag window")
    keyboard_in(session, "^%s$" % re.escape(window.label), "the geotag window")
    session.wait_dump(lambda d: d.focused() and within(d.focused(), lambda r: r.id == ID_GEOTAG_MAP), 30,
                      "the keyboard in the map")
    session.screenshot("6-geotag")
    session.key("Escape")
    session.wait_dump(lambda d: not d.one(name="SetGPSLocation", visible=True), what="Escape to close the geotag")
    keyboard_in(session, "^Content Zolt$", "the main window after the geotag window")


def video_properties_by_keys(session, title):
    """11. Videos by their tool; the clip's properties by the properties
    tool have the keyboard, and Escape closes them as Cancel does: the
    clip's title stays."""
    tab_to(session, lambda r: r.id == ID_VIDEO_TYPE, "the Videos tool")
    session.key("Return")
    session.wait_dump(lambda d: d.one(cls="ThumbnailVideoControl", visible=True), what="the clips")
    # The first arrow makes the clip current.
    tab_to(session, lambda r: r.cls == "ThumbnailVideoControl", "the clips")
    session.key("Right")
    tab_to(session, lambda r: r.id == ID_VIDEO_PROPERTIES, "the properties tool")
    session.key("Return")
    window = session.wait_dump(lambda d: d.one(name="VideoProperties", visible=True), what="the video properties")
    keyboard_in(session, "^%s$" % re.escape(window.label), "the video properties")
    tab_to(session, lambda r: r.id == ID_VIDEO_TITLE, "the clip's title field")
    session.key("ctrl+a")
    session.type_text(title)
    # The keys reach the program in order: the whole title comes before
    # Escape; the listing after them shows them handled for the screenshot.
    session.fresh_dump()
    session.screenshot("11-video-properties")
    session.key("Escape")
    session.wait_dump(lambda d: not d.one(name="VideoProperties", visible=True), what="Escape to close them")
    keyboard_in(session, "^Content Zolt$", "the main window after the video properties")
    saved = media.library_query(session, "SELECT COUNT(*) FROM VIDEOS WHERE Title = '%s'" % title)
    expect(saved == [(0,)], "Escape saved the title (%s)" % saved)


def player_title(session):
    """The title the music player bar shows, or None."""
    dump = session.dump()
    bars = [r for r in dump.all() if r.name == "MusicPlayer" and r.visible] if dump else []
    titles = [r.label for r in bars[0].descendants() if r.cls == "VDMediaPlayerTitle"] if bars else []
    return titles[0] if titles else None


def play_song(session):
    """7. Music by its tool, a song played from the list (the keyboard stays
    there), letters typed while the next song starts, the File menu opened
    while it plays."""
    tab_to(session, lambda r: r.id == ID_MUSIC, "the Music tool")
    session.key("Return")
    session.wait_dump(lambda d: d.one(cls="MusicDetailsControl", id=ID_SONG_LIST, visible=True), what="the songs")
    tab_to(session, lambda r: r.id == ID_SONG_LIST, "the song list")
    session.key("Return")

    def playing(d):
        bars = [r for r in d.all() if r.name == "MusicPlayer" and r.visible]
        return bars and [r for r in bars[0].descendants() if r.id == ID_PAUSE and r.visible]
    session.wait_dump(playing, 30, "the song playing")
    first = session.wait_for(lambda: player_title(session), 30, "the first song's title")
    now = focused(session)
    expect(now and within(now, lambda r: r.id == ID_SONG_LIST), "the keyboard is in %r, not the song list" % now)

    # The second song starts while the search field has the keyboard: the
    # letters typed after it reach the field too.
    tab_to(session, lambda r: r.id == ID_SEARCH_FIELD, "the search field")
    session.type_text("Song ")
    session.wait_for(lambda: player_title(session) not in (None, first), 60, "the next song")
    session.type_text("1")
    now = focused(session)
    expect(now and now.id == ID_SEARCH_FIELD, "the song change took the keyboard to %r" % now)
    session.wait_for(lambda: session.status().endswith(", 1 song"), 30, "the one song named Song 1")
    session.screenshot("7-search-while-the-song-changes")
    session.key("ctrl+a", "BackSpace")
    session.wait_for(lambda: session.status().endswith("%d songs" % media.SONG_COUNT), 30, "every song again")

    session.wait_dump(playing, 30, "the second song playing")
    before = session.x_windows()
    session.key("alt+f")
    session.wait_for(lambda: [w for w in session.x_windows() if w not in before], 30, "the File menu open")
    session.screenshot("7-file-menu-while-playing")
    session.key("Escape")
    session.wait_for(lambda: not [w for w in session.x_windows() if w not in before], 30, "the File menu to close")


def tree_by_keys(session):
    """8. The tree by its keys: to the playlist and back; Down at its last
    node keeps the keyboard there and removes nothing."""
    tree = tab_to(session, lambda r: r.cls == "ZoltTreeCtl", "the tree")

    def selected(d):
        rows = [r for r in d.find(cls="ZoltTreeItem") if r.value == 1]
        return rows[0].label if rows else None
    start = session.wait_dump(lambda d: [selected(d)], what="the tree's selection")[0]
    rows = [r for r in session.fresh_dump().find(cls="ZoltTreeItem") if r.visible]
    labels = [r.label for r in rows]
    expect(media.PLAYLIST in labels, "no playlist row among %s" % labels)
    for _ in range(len(labels)):
        if selected(session.fresh_dump()) == media.PLAYLIST:
            break
        session.key("Down")
    session.wait_dump(lambda d: selected(d) == media.PLAYLIST, 30, "the playlist chosen by Down")
    session.wait_for(lambda: session.status().startswith(media.PLAYLIST), 30, "the playlist's songs")
    session.screenshot("8-playlist")
    for _ in range(len(labels)):
        if selected(session.fresh_dump()) == start:
            break
        session.key("Up")
    session.wait_dump(lambda d: selected(d) == start, 30, "back at %s by Up" % start)
    session.key("End")
    last = session.wait_dump(lambda d: [selected(d)] if selected(d) != start else None, 30, "the last node")[0]
    session.key("Down")
    session.key("Down")
    dump = session.fresh_dump()
    expect(selected(dump) == last, "Down at the last node went to %s" % selected(dump))
    now = dump.focused()
    expect(now and now.cls == "ZoltTreeCtl", "Down at the last node took the keyboard to %r" % now)
    expect(dump.one(cls="ZoltTreeItem", label=media.PLAYLIST), "the playlist left the tree")
    expect(media.album_names(session, "PlaylistMaster") == [media.PLAYLIST], "the playlist left the library")
    session.key("Home")
    session.wait_dump(lambda d: selected(d) != last, 30, "the first node by Home")
    session.screenshot("8-tree")


def song_properties(session, title, what):
    """Music > Song information... for the current song, the title field
    holding title; the window's id and the song's file."""
    choose_menu_item(session, "Song information...", what)
    window = session.wait_dump(lambda d: d.one(name="MusicProperties", visible=True), what=what)
    xid = keyboard_in(session, "^%s$" % re.escape(window.label), what)
    link = [r.label for r in window.descendants() if r.cls == "wxHyperlinkCtrl" and r.visible]
    folder = os.path.join(session.home, "Music", media.PLAYLIST)
    song = [os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".mp3") and
            os.path.splitext(n)[0] in "".join(link)]
    expect(len(song) == 1, "no one file of the song %s" % link)
    tab_to(session, lambda r: r.id == ID_SONG_TITLE, "the title field")
    session.key("ctrl+a")
    session.type_text(title)
    return xid, song[0]


def tag_songs(session):
    """8. A title saved; the write-protected song's save refused, its
    window closed by Escape. A song is not written while it plays: the
    short song is let end first."""
    session.wait_dump(lambda d: not [r for r in d.all() if r.id == ID_PAUSE and r.visible], 60, "the song to end")
    _, song = song_properties(session, TITLE, "the song properties")
    session.key("Return")
    session.wait_dump(lambda d: not d.one(name="MusicProperties", visible=True), what="the song properties to close")
    session.wait_for(lambda: file_tags(song).get("title") == TITLE, 30, "the title in the file")

    tab_to(session, lambda r: r.id == ID_SONG_LIST, "the song list again")
    session.key("Down")
    locked_digest = digest(os.path.join(session.home, "Music", media.PLAYLIST, LOCKED_SONG))
    before = session.managed_windows()
    xid, song = song_properties(session, "Locked Title", "the locked song's properties")
    expect(os.path.basename(song) == LOCKED_SONG, "the properties of %s, not of the locked song" % song)
    session.key("Return")
    box = new_box(session, before + [xid], "Message", "the refusal")
    expect(x_focus(session) == box, "the refusal does not have the keyboard")
    session.screenshot("8-refusal")
    session.key("Return")
    session.wait_for(lambda: box not in session.managed_windows(), 30, "the refusal to close")
    session.wait_for(lambda: x_focus(session) == xid, 30, "the keyboard back in the song properties")
    session.key("Escape")
    session.wait_dump(lambda d: not d.one(name="MusicProperties", visible=True), what="Escape to close them")
    expect(digest(song) == locked_digest, "the locked song was rewritten")


def import_by_return(session):
    """10. New media in the user's folders; Ctrl+I and Return on the first
    check box import every type."""
    media.make_photos(os.path.join(session.home, "Pictures", "Later"), 1, first=7)
    media.make_songs(os.path.join(session.home, "Music", "Later"), 1)
    subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                    "testsrc=duration=2:size=320x240:rate=10", "-c:v", "mpeg4",
                    os.path.join(session.home, "Videos", "clip.mp4")], check=True)
    # The user's own, as the rest of the home.
    owner = pwd.getpwnam(session.user)
    for folder in ("Pictures/Later", "Music/Later", "Videos"):
        subprocess.run(["chown", "-R", "%d:%d" % (owner.pw_uid, owner.pw_gid), os.path.join(session.home, folder)],
                       check=True)
    session.key("ctrl+i")
    dialog = session.wait_dump(lambda d: d.one(name="DlgImportMedia", visible=True), what="the import dialog")
    keyboard_in(session, "^%s$" % re.escape(dialog.label), "the import dialog")
    box = session.wait_dump(lambda d: [d.focused()] if d.focused() and d.focused().cls == "VDCheckBox" else None,
                            30, "the keyboard on a check box")[0]
    # Photos, Videos and Music, and the focused box among them.
    ticked = [r.id for r in session.fresh_dump().find(cls="VDCheckBox", visible=True) if r.value == 1]
    expect(len(ticked) >= 3 and box.id in ticked, "the dialog opens with the boxes %s ticked" % ticked)
    session.screenshot("10-import-dialog")
    session.key("Return")
    session.wait_dump(lambda d: not d.one(name="DlgImportMedia", visible=True), what="the import dialog to close")
    counts = {"PICTURES": media.PHOTO_COUNT + 1, "MUSIC": media.SONG_COUNT + 1, "VIDEOS": 1}
    session.wait_for(lambda: all(media.library_count(session, t) == n for t, n in counts.items()), 60,
                     "the new photo, song and clip in the library (Return on the box %d)" % box.id)


def keyboard_road(program):
    session = Session(program, "keyboard_road", screen=SMALL_SCREEN, user=ordinary_user())
    try:
        media.start_after_first_import(session, close_tutorial, prepare_home)
        stop_key_repeat(session)
        photos_from_home(session)
        photo = grid_and_single_view(session)
        edit_photo(session, photo)
        slideshow(session)
        print_to_file(session, photo)
        geotag_by_keys(session)
        play_song(session)
        tree_by_keys(session)
        tag_songs(session)
        import_by_return(session)
        video_properties_by_keys(session, "Escaped Title")
        keyboard_in(session, "^Content Zolt$", "the main window at the end")
        session.key("ctrl+q")
        session.wait_exit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(keyboard_road, sys.argv[1], "keyboard_road"))
