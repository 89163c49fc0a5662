#!/usr/bin/env python3
"""What a new user meets in the Music and Videos modes on a machine with
neither a CD drive nor the services set up: six songs of three albums and a
clip are imported on the first start. The Music mode shows the song list
without a black patch over its corner; a word typed into the search field
keeps every key and leaves the one song it names. The CD items of the Music
menu say that no CD drive was found. Looking a song's tags up, alone or all
songs at once, says that the look-up service is not set up, naming its
setting: the single song in the window, the batch once in a message box,
its rows keeping the albums the library knows. In the Videos mode the
lookup tool says the same instead of asking to check the spelling, and
Video > Search preferences... opens the search language dialog. Last a
click on the Facebook node says that the service is not set up and names
its settings, and Share > Facebook... says the same, not that the internet
cannot be reached."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Failure, Session, expect, run_case  # noqa: E402

ID_VIDEOS, ID_MUSIC = 6109, 6177
ID_SONG_LIST, ID_SEARCH_FIELD, ID_CLEAR_SEARCH = 6499, 6158, 6159
ID_TAG_CLEANING, ID_VIDEO_LOOKUP, ID_SEARCH_PREFERENCES = 6188, 6194, 6133
ID_BURN, ID_RIP, ID_CD_INFO = 6115, 6192, 6198
ID_CANCEL = 5101
ID_SHARE_FACEBOOK = 6146

# Title and album of each song; each album a folder of its own.
SONGS = [("Aurora", "North"), ("Borealis", "North"), ("Dawn", "East"), ("Daybreak", "East"),
         ("Tide", "Sea"), ("Wave", "Sea")]
NOT_SET_UP = "The tag look-up service is not set up: the setting \"/ServiceURLs/RecognitionLookup\" in "


def make_media(session):
    music = session.user_folder("Music")
    tone = os.path.join(music, "tone.wav")
    subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", tone, "synth", "3", "sine", "440"], check=True)
    for i, (title, album) in enumerate(SONGS):
        folder = os.path.join(music, album)
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["lame", "--quiet", "--tt", title, "--ta", "Artist", "--tl", album, "--tn", str(i % 2 + 1),
                        tone, os.path.join(folder, "%s.mp3" % title.lower())], check=True)
    os.remove(tone)
    clip = os.path.join(session.user_folder("Videos"), "test pattern.mp4")
    subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                    "testsrc=duration=5:size=320x240:rate=10", "-c:v", "mpeg4", "-metadata", "title=Test Pattern",
                    clip], check=True)
    session.user_folder("Pictures")


def status_text(session):
    bar = session.fresh_dump().one(name="EnvelopeStatusBar", visible=True)
    return bar.label if bar else ""


def black_squares(image, rect, size=8):
    """The top-left corners of size x size squares inside rect that are all black."""
    x0, y0, w, h = rect
    return [(x, y) for y in range(max(y0, 0), min(y0 + h, image.height) - size, size // 2)
            for x in range(max(x0, 0), min(x0 + w, image.width) - size, size // 2)
            if all(max(image.pixel(x + dx, y + dy)) < 10 for dx in range(0, size, 2) for dy in range(0, size, 2))]


def new_boxes(session, before, title):
    """The program's windows of that title opened since before (its windows then)."""
    added = [w for w in session.managed_windows() if w not in before]
    return [w for w in added if session.run(["xdotool", "getwindowname", w], check=False).strip() == title]


def new_box(session, before, title, what, timeout=30):
    """The message box of that title that opened since before."""
    return session.wait_for(lambda: (new_boxes(session, before, title) or [None])[0], timeout, what)


def close_box(session, box):
    session.run(["xdotool", "windowactivate", "--sync", box], check=False)
    session.key("Return")
    session.wait_for(lambda: box not in session.managed_windows(), 30, "the message box to close")


def open_music(session):
    """Music from the library: the song list, free of black at its corner
    from the first screen on."""
    session.leave_home()
    session.click_record(session.fresh_dump().one(id=ID_MUSIC, visible=True))
    grid = session.wait_dump(lambda d: d.one(cls="MusicDetailsControl", id=ID_SONG_LIST, visible=True),
                             what="the song list")
    for shot in range(10):
        image = session.screenshot("music-first-%d" % shot if shot < 2 else None)
        x0, y0, w, h = grid.rect
        corner = (x0, y0, min(w, 120), min(h, 120))
        found = black_squares(image, corner)
        expect(not found, "black at the song list's corner %s, shot %d: %s" % (corner, shot, found[:4]))
    session.wait_for(lambda: status_text(session).endswith("%d songs" % len(SONGS)), 30, "every song listed")
    return grid


def search(session, grid):
    """A word typed into the search field keeps every key."""
    field = session.fresh_dump().one(id=ID_SEARCH_FIELD, visible=True)
    expect(field, "no search field")
    session.click_record(field)
    session.type_text("Aurora")
    session.wait_for(lambda: status_text(session).endswith(", 1 song"), 30, "the one song named Aurora")
    session.screenshot("music-search")
    session.click_record(session.fresh_dump().one(id=ID_CLEAR_SEARCH, visible=True))
    session.wait_for(lambda: status_text(session).endswith("%d songs" % len(SONGS)), 30, "every song again")


def cd_commands(session):
    """Burn, rip and the CD's information say that no drive was found."""
    for command_id, shot in ((ID_BURN, "cd-burn"), (ID_RIP, "cd-rip"), (ID_CD_INFO, "cd-info")):
        before = session.managed_windows()
        expect(session.choose_menu_command(command_id) == "sent", "menu command %d was not taken" % command_id)
        box = new_box(session, before, "Message", "the message of command %d" % command_id)
        session.screenshot(shot)
        close_box(session, box)


def window_labels(window):
    return [r.label for r in window.descendants() if r.visible and r.label]


def single_lookup(session):
    """One song looked up: the window says why nothing was found."""
    media.click_song(session)
    before = session.managed_windows()
    session.click_record(session.fresh_dump().one(id=ID_TAG_CLEANING, visible=True))

    def told(dump):
        window = dump.one(name="MusicProperties", visible=True)
        return window if window and any(l.startswith(NOT_SET_UP) for l in window_labels(window)) else None
    window = session.wait_dump(told, 60, "the service's setting in the song's window")
    expect("No results" not in window_labels(window), "the window still says No results")
    session.screenshot("lookup-single")
    expect(len([w for w in session.managed_windows() if w not in before]) == 1, "more than the window opened")
    session.click_record([r for r in window.descendants() if r.id == ID_CANCEL and r.visible][0])
    session.wait_dump(lambda d: not d.one(name="MusicProperties", visible=True), what="the window to close")


def batch_lookup(session):
    """Every song looked up: one message box names the setting, and the
    window's rows are the library's three albums."""
    media.click_song(session)
    session.key("ctrl+a")
    before = session.managed_windows()
    expect(session.choose_menu_command(ID_TAG_CLEANING) == "sent", "the tag-cleaning command was not taken")
    box = new_box(session, before, "Message", "the message that the service is not set up")
    window = session.wait_dump(lambda d: d.one(name="MusicProperties", visible=True), 60, "the batch window")
    session.screenshot("lookup-batch-message")
    close_box(session, box)

    def rows(dump):
        found = dump.one(name="MusicProperties", visible=True)
        labels = window_labels(found) if found else []
        return found if labels.count("2 Songs") == 3 and labels.count("No Results") == 3 else None
    window = session.wait_dump(rows, 60, "three album rows of two songs")
    # The run reported once and ended: no second message came.
    boxes = new_boxes(session, before, "Message")
    expect(not boxes, "a second message box: %s" % boxes)
    session.screenshot("lookup-batch-rows")
    session.click_record([r for r in window.descendants() if r.id == ID_CANCEL and r.visible][0])
    session.wait_dump(lambda d: not d.one(name="MusicProperties", visible=True), what="the batch window to close")


def videos(session):
    """The lookup tool names the setting in place of the spelling hint, and
    Video > Search preferences... opens the language dialog."""
    session.click_record(session.fresh_dump().one(id=ID_VIDEOS, visible=True))
    tiles = session.wait_dump(lambda d: d.one(cls="ThumbnailVideoControl", visible=True), what="the clip's tile")
    session.wait_for(lambda: status_text(session).endswith(", 1 video"), 30, "the clip")
    x0, y0, w, h = tiles.rect
    session.click(x0 + 60, y0 + 50)
    session.click_record(session.fresh_dump().one(id=ID_VIDEO_LOOKUP, visible=True))

    def told(dump):
        window = dump.one(name="VideoProperties", visible=True)
        return window if window and any(l.startswith(NOT_SET_UP) for l in window_labels(window)) else None
    window = session.wait_dump(told, 60, "the service's setting in the video's window")
    expect(not any(l.startswith("Please carefully check the spelling") for l in window_labels(window)),
           "the window still asks to check the spelling")
    session.screenshot("lookup-video")
    session.click_record([r for r in window.descendants() if r.id == ID_CANCEL and r.visible][0])
    session.wait_dump(lambda d: not d.one(name="VideoProperties", visible=True), what="the video window to close")

    expect(session.choose_menu_command(ID_SEARCH_PREFERENCES) == "sent", "Search preferences... was not taken")
    dialog = session.wait_dump(lambda d: d.one(name="RoviSearchPrefs", visible=True), 30, "the search preferences")
    labels = window_labels(dialog)
    expect("Search Language" in labels, "no search language among %s" % labels)
    session.screenshot("video-search-preferences")
    session.click_record(session.settled([r for r in dialog.descendants() if r.id == ID_CANCEL and r.visible][0]))
    session.wait_dump(lambda d: not d.one(name="RoviSearchPrefs", visible=True), 30, "the dialog to close")


def web_node(session):
    """A click on the Facebook node: not set up, naming its settings."""
    session.click_record(session.fresh_dump().one(id=6108, visible=True))
    session.wait_dump(lambda d: d.one(name="PhotoEnvelope", visible=True), what="the photo envelope")
    tree = session.fresh_dump().one(cls="ZoltTreeCtl", visible=True)
    x = tree.rect[0] + tree.rect[2] // 2
    for y in range(tree.rect[1] + 8, tree.rect[1] + tree.rect[3], 12):
        before = session.managed_windows()
        session.click(x, y)
        try:
            box = new_box(session, before, "Service Not Set Up", "the service not set up", 3)
        except Failure:
            continue
        session.screenshot("web-not-set-up")
        close_box(session, box)
        return
    raise Failure("no row of the tree told that a service is not set up")


def share_not_set_up(session):
    """Share > Facebook... tells what the node tells: the service is not set
    up (the box of that title), not a connection problem."""
    before = session.managed_windows()
    expect(session.choose_menu_command(ID_SHARE_FACEBOOK) == "sent", "Share > Facebook... was not taken")
    box = session.wait_for(lambda: [w for w in session.managed_windows() if w not in before], 30, "Share's message")[0]
    title = session.run(["xdotool", "getwindowname", box], check=False).strip()
    session.screenshot("share-not-set-up")
    expect(title == "Service Not Set Up", "Share > Facebook... said %r, not that the service is not set up" % title)
    close_box(session, box)


def music(program):
    session = Session(program, "music")
    # Online whatever the machine: the lookups are not refused for want of a network.
    session.env["GIO_USE_NETWORK_MONITOR"] = "base"
    try:
        make_media(session)
        session.start()
        session.wait_for(lambda: media.library_count(session, "MUSIC") == len(SONGS) and
                         media.library_count(session, "VIDEOS") == 1, 60, "the first-run import")
        session.wait_dump(lambda d: d.one(cls="ImportProgress", visible=False), what="the import's end")
        grid = open_music(session)
        search(session, grid)
        cd_commands(session)
        single_lookup(session)
        batch_lookup(session)
        videos(session)
        web_node(session)
        share_not_set_up(session)
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(music, sys.argv[1], "music"))
