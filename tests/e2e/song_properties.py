#!/usr/bin/env python3
"""A song's tags as a user edits them: the songs in the user's Music folder
are imported on the first start; in the Music mode a double click plays the
first one, the song information tool opens its "Song properties" window
with the song's title in its field, and a new title confirmed with Return
(OK) is stored in the library and in the song's file; opened again, the
window is laid out as at first, every field inside it on a 1280 x 800
screen or scrolled into view by the wheel, and its title bar's close
button closes it. Then the song is
looked up: the tag-cleaning tool opens the window beside the tags the
recognition service (its stand-in, named by the user's settings) found for
the song, "Apply all" copies them and OK writes them into the file, marked
as cleaned. Last both songs are selected and cleaned together from the
menu: the window shows the album the service put them on, and "Copy tags"
with the preferences set to replace every tag, then OK, writes the album's
year and track numbers into the files. The songs played to their end, the
player bar stays on the last one at 00:00 and no longer holds it: it is
written like the other. The songs carry pictures of their own (of type
"Other") and track totals: the new title leaves both as they were, and the
library notes the file's new size."""
import contextlib
import os
import json
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import (SMALL_SCREEN, Session, close_by_title_bar, expect, layout_faults, run_case,  # noqa: E402
                       scroll_into_view)

ID_MUSIC, ID_SONG_LIST, ID_PLAY, ID_PAUSE = 6177, 6499, 6249, 6250
ID_SONG_PROPERTIES, ID_SONG_TITLE = 6157, 2500
# The one-line tag fields: title, artist, composer, album, path.
ONE_LINE_FIELDS = (2500, 2520, 2522, 2523)
ID_TAG_CLEANING, ID_APPLY_ALL, ID_OK = 6188, 990, 5100
ID_COPY_ALBUM_TAGS, ID_TAG_PREFERENCES_DIALOG = 6899, 6024

RECOGNITION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "properties", "lookup",
                           "fake_recognition.py")
PLAN = {
    "R": {"records": [{"kind": 71, "device": "00112233445566778899aabbccddeeff"}]},
    "F": {"records": [{"kind": 84, "track": {"id": "0a0b", "title": "Sunrise", "performers": ["Dawn Trio"],
                                             "composers": ["Cy Tanner"], "genre": "Jazz"}}]},
    "I": {"records": [
        {"kind": 75, "album": {"id": "c1", "title": "Early Hours", "artist": "Dawn Trio", "date": "2001-04-01",
                               "image": "pic/cov75/early.jpg"}, "matches": [{"track": "0a0b", "number": 3}]},
        {"kind": 75, "album": {"id": "c2", "title": "Best Of", "artist": "Various"},
         "matches": [{"track": "0a0b", "number": 9}]}]},
}


# The batch (the answers in turn, from the first batch request on): the
# first song again, then the second, both on "Early Hours".
MOONRISE = {"kind": 84, "track": {"id": "0c0d", "title": "Moonrise", "performers": ["Dawn Trio"], "genre": "Jazz"}}
BATCH_PLAN = dict(PLAN, F=[PLAN["F"], {"records": [MOONRISE]}], I={"records": [
    {"kind": 75, "album": {"id": "c1", "title": "Early Hours", "artist": "Dawn Trio", "date": "2004-04-01",
                           "image": "pic/cov75/early.jpg"},
     "matches": [{"track": "0a0b", "number": 7}, {"track": "0c0d", "number": 8}]}]})


def start_recognition(session, answers=PLAN):
    """The service's stand-in answering as answers says, and the user's
    settings that point at it."""
    folder = os.path.join(session.home, "recognition")
    os.makedirs(folder, exist_ok=True)
    plan, log, cover = (os.path.join(folder, name) for name in ("plan.json", "requests.jsonl", "cover.jpg"))
    with open(plan, "w") as file:
        json.dump(answers, file)
    subprocess.run(["convert", "-size", "250x250", "xc:orange", cover], check=True)
    server = subprocess.Popen(["python3", RECOGNITION, "--plan", plan, "--log", log, "--cover", cover],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    port = int(server.stdout.readline())
    settings = session.installed_settings()
    settings = settings.replace("RecognitionLookup=\n", "RecognitionLookup=127.0.0.1:%d\n" % port)
    settings = settings.replace("CoverImages=\n", "CoverImages=http://127.0.0.1:%d\n" % port)
    session.write_settings(settings)
    return server, log


@contextlib.contextmanager
def recognition_case(session, answers=PLAN):
    """Runs the case's steps with the service's stand-in answering as
    answers says; they get its request log. The program quits after them;
    the session ends, then the stand-in, whatever happened."""
    server = None
    try:
        server, log = start_recognition(session, answers)
        yield log
        session.quit()
    finally:
        session.end()
        if server:
            server.stdin.close()
            server.wait()


def requests(log):
    if not os.path.exists(log):
        return []
    with open(log) as file:
        return [json.loads(line) for line in file if line.strip()]


def fields_in_view(session, window, shot):
    """Every control of the settled window shown whole inside it, the tag
    column scrolling to those below, the one-line tag fields of one height;
    the window's listing and a screenshot are kept. The fields' heights."""
    window = session.settled(window)
    session.screenshot(shot)
    session.save_dump(shot)
    faults = layout_faults(window, scrolls=True)
    expect(not faults, "%s: %s" % (shot, faults[:4]))
    heights = {r.id: r.rect[3] for r in window.descendants() if r.visible and r.id in ONE_LINE_FIELDS}
    expect(len(heights) == len(ONE_LINE_FIELDS) and len(set(heights.values())) == 1,
           "%s: the one-line fields are %s high" % (shot, heights))
    return heights


def open_song_properties(session):
    envelope = session.fresh_dump().one(name="MusicEnvelope", visible=True)
    tool = [r for r in envelope.descendants() if r.id == ID_SONG_PROPERTIES and r.visible]
    expect(tool, "no song information tool")
    session.click_record(tool[0])
    return session.wait_dump(lambda d: d.one(name="MusicProperties", visible=True), what="the song properties")


def reopen_song_properties(session, first):
    """A second opening lays the window out as the first did; the wheel
    scrolls the file's details into view, and the title bar's close button
    closes the window."""
    window = open_song_properties(session)
    heights = fields_in_view(session, window, "song-properties-again")
    expect(heights == first, "the fields were %s high at the first opening, %s at the second" % (first, heights))
    window = scroll_into_view(session, "MusicProperties", "Format:")
    session.screenshot("song-properties-scrolled")
    close_by_title_bar(session, session.settled(window))
    session.wait_dump(lambda d: not d.one(name="MusicProperties", visible=True), what="the window to close")


def file_tags(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format_tags", "-of", "json", path],
                         stdout=subprocess.PIPE, text=True).stdout
    return {k.lower(): v for k, v in json.loads(out).get("format", {}).get("tags", {}).items()}


def own_pictures(session):
    """Each song gets a picture of its own, of type "Other", and a track
    number with its total."""
    folder = os.path.join(session.user_folder("Music"), media.PLAYLIST)
    picture = os.path.join(session.home, "own.jpg")
    subprocess.run(["convert", "-size", "90x70", "-seed", "7", "plasma:fractal", picture], check=True)
    for i, name in enumerate(sorted(n for n in os.listdir(folder) if n.endswith(".mp3"))):
        subprocess.run(["mid3v2", "-T", "%d/%d" % (i + 1, media.SONG_COUNT + 6),
                        "--picture", "%s::0:image/jpeg" % picture, os.path.join(folder, name)],
                       check=True, stdout=subprocess.DEVNULL)


def picture_and_track(path):
    """The type and md5 of a song's picture and its track text, as mutagen reads them."""
    script = ("import hashlib, sys\nfrom mutagen.id3 import ID3\nt = ID3(sys.argv[1])\n"
              "p = t.getall('APIC')\nprint(int(p[0].type) if p else None, hashlib.md5(p[0].data).hexdigest() if p else None,"
              " t['TRCK'] if 'TRCK' in t else None)")
    return subprocess.run(["/usr/bin/python3", "-c", script, path], stdout=subprocess.PIPE, text=True).stdout.split()


def lengthen(path, title):
    """Recognition needs more than the fixture's two seconds: a longer
    recording of the song takes the place of its file."""
    subprocess.run(["sox", "-R", "-n", "-r", "44100", "-c", "2", path + ".wav", "synth", "25", "pinknoise",
                    "synth", "25", "sine", "amod", "3", "gain", "-3"], check=True)
    subprocess.run(["lame", "--quiet", "--tt", title, "--ta", "Artist", "--tl", media.PLAYLIST,
                    path + ".wav", path], check=True)
    os.remove(path + ".wav")


def look_song_up(session, path, log):
    lengthen(path, "Morning Tune")
    media.click_song(session)
    envelope = session.fresh_dump().one(name="MusicEnvelope", visible=True)
    tool = [r for r in envelope.descendants() if r.id == ID_TAG_CLEANING and r.visible]
    expect(tool, "no tag-cleaning tool")
    session.click_record(tool[0])

    def recognised(dump):
        window = dump.one(name="MusicProperties", visible=True)
        return window if window and [r for r in window.descendants() if r.label == "Sunrise" and r.visible] else None

    window = session.wait_dump(recognised, 60, "the recognised tags")
    fields_in_view(session, window, "song-lookup-fields")
    labels = {r.label for r in window.descendants() if r.visible}
    for text in ("Dawn Trio", "Jazz", "Cy Tanner", "1 of 2", "2001"):
        expect(text in labels, "%r is not shown among %s" % (text, sorted(labels)))
    queries = [r for r in requests(log) if r["type"] == "F"]
    expect(len(queries) == 1 and queries[0]["fields"]["Q"][0]["u"] == [path],
           "the service was not asked about %s: %s" % (path, queries))
    expect(any(r["type"] == "HTTP" and "cov250" in r["path"] for r in requests(log)), "no cover was fetched")
    session.screenshot("song-lookup")

    apply_all = [r for r in window.descendants() if r.id == ID_APPLY_ALL and r.visible]
    expect(apply_all, "no Apply all button")
    session.click_record(apply_all[0])
    # The clicks reach the window in order: the copy comes before OK.
    ok = [r for r in window.descendants() if r.id == ID_OK and r.visible]
    expect(ok, "no OK button")
    session.click_record(ok[0])
    session.wait_dump(lambda d: not d.one(name="MusicProperties", visible=True), what="the window to close")
    tags = session.wait_for(lambda: (lambda t: t if t.get("title") == "Sunrise" else None)(file_tags(path)), 30,
                            "the recognised title in the file")
    expect(tags.get("genre") == "Jazz" and tags.get("artist") == "Dawn Trio", "the file's tags are %s" % tags)
    expect(tags.get("comment", "").endswith("%%CleanedByAMG%%"), "the song is not marked cleaned: %s" % tags)


def clean_both_songs(session, cleaned):
    others = [row[0] for row in media.library_query(session, "SELECT SongFilePath FROM MUSIC")
              if row[0] != cleaned]
    expect(len(others) == 1, "not one other song: %s" % others)
    lengthen(others[0], "Song 2")
    with open(os.path.join(session.home, "recognition", "plan.json"), "w") as file:
        json.dump(BATCH_PLAN, file)

    # The first song, and the second with Shift held.
    media.click_song(session)
    session.key("shift+Down")
    expect(session.choose_menu_command(ID_TAG_CLEANING) == "sent", "the tag-cleaning command was not taken")

    def album_row(dump):
        window = dump.one(name="MusicProperties", visible=True)
        if not window:
            return None
        labels = {r.label for r in window.descendants() if r.visible}
        if "Early Hours" not in labels or not any(text.startswith("2 Songs") for text in labels):
            return None
        # The window stays greyed while it still fills the row, and lays the
        # row out anew once done: on a busy machine a click on the greyed
        # button went nowhere.
        copy = [r for r in window.descendants() if r.id == ID_COPY_ALBUM_TAGS and r.visible and r.enabled]
        return copy[0] if copy else None

    copy = session.wait_dump(album_row, 120, "the album row of both songs with its Copy tags button enabled")
    session.screenshot("album-rows")
    session.click_record(copy)
    dialog = session.wait_dump(lambda d: d.one(id=ID_TAG_PREFERENCES_DIALOG, visible=True), 30,
                               "the tag-cleaning preferences")
    bold = [r for r in dialog.descendants() if r.label == "Bold AutoClean" and r.visible]
    expect(bold, "no bold choice in the preferences")
    session.click_record(bold[0])
    session.screenshot("tag-preferences")
    ok = [r for r in dialog.descendants() if r.id == ID_OK and r.visible]
    expect(ok, "no OK in the preferences")
    session.click_record(ok[0])
    session.wait_dump(lambda d: not d.one(id=ID_TAG_PREFERENCES_DIALOG, visible=True), 30, "the preferences to close")
    window = session.fresh_dump().one(name="MusicProperties", visible=True)
    ok = [r for r in window.descendants() if r.id == ID_OK and r.visible]
    expect(ok, "no OK button")
    windows = len(session.managed_windows())
    session.click_record(ok[0])
    session.wait_dump(lambda d: not d.one(name="MusicProperties", visible=True), what="the window to close")
    tags = session.wait_for(lambda: (lambda t: t if t.get("date") == "2004" else None)(file_tags(cleaned)), 30,
                            "the album's year in the file")
    expect(tags.get("track") == "7" and tags.get("title") == "Sunrise" and tags.get("album") == "Early Hours",
           "the file's tags are %s" % tags)
    # The song the player bar stayed on after it ended is no longer in use:
    # written too, with no message.
    tags = session.wait_for(lambda: (lambda t: t if t.get("date") == "2004" else None)(file_tags(others[0])), 30,
                            "the album's year in the other song's file")
    expect(tags.get("track") == "8" and tags.get("title") == "Moonrise", "the other file's tags are %s" % tags)
    expect(len(session.managed_windows()) <= windows, "a message box came up: the song was taken for one in use")


def song_properties(program):
    session = Session(program, "song_properties", screen=SMALL_SCREEN)
    # Online whatever the machine: the service's stand-in is on this machine.
    session.env["GIO_USE_NETWORK_MONITOR"] = "base"
    with recognition_case(session) as log:
        media.start_after_first_import(session, change_media=own_pictures)
        folder = os.path.join(session.user_folder("Music"), media.PLAYLIST)
        before = {os.path.join(folder, n): picture_and_track(os.path.join(folder, n)) for n in os.listdir(folder)}
        expect(all(v[0] == "0" and v[2].endswith("/8") for v in before.values()), "the songs hold %s" % before)
        session.leave_home()
        session.click_record(session.fresh_dump().one(id=ID_MUSIC, visible=True))
        session.wait_for(lambda: media.library_count(session, "MUSIC") == media.SONG_COUNT, 60, "the songs")
        media.click_song(session, double=True)
        session.wait_dump(lambda d: d.one(id=ID_PAUSE, visible=True), 30, "the song playing")
        # The next song's start takes the focus to the main window: the songs
        # end first.
        session.wait_dump(lambda d: d.one(id=ID_PLAY, visible=True) and not d.one(id=ID_PAUSE, visible=True), 30,
                          "the songs to end")
        # The bar stays on the last song, back at its start.
        session.wait_dump(lambda d: [t for t in d.find(cls="VDMediaPlayerTime")
                                     if t.visible and t.label.startswith("00:00 / ")], 30,
                          "the player's time back at 00:00")
        session.screenshot("songs-ended")

        window = open_song_properties(session)
        first = fields_in_view(session, window, "song-properties-first")
        title = [r for r in window.descendants() if r.id == ID_SONG_TITLE and r.visible]
        expect(title, "no song title field in %s" % window)
        session.click_record(title[0])
        session.key("ctrl+a")
        session.type_text("Morning Tune")
        session.screenshot("song-properties")
        # Return in a field presses OK, as the window's default button.
        session.key("Return")
        session.wait_dump(lambda d: not d.one(name="MusicProperties", visible=True), what="the window to close")

        rows = session.wait_for(lambda: media.library_query(
            session, "SELECT SongFilePath FROM MUSIC WHERE Title = 'Morning Tune'"), 30, "the new title in the library")
        path = rows[0][0]
        tag = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format_tags=title", "-of",
                              "default=nw=1:nk=1", path], stdout=subprocess.PIPE, text=True).stdout.strip()
        expect(tag == "Morning Tune", "the file's title is %r" % tag)
        expect(picture_and_track(path) == before[path],
               "the song's picture and track were %s, now %s" % (before[path], picture_and_track(path)))
        session.wait_for(lambda: (lambda r: r if r and r[0][0] == os.path.getsize(path) else None)(
            media.library_query(session, "SELECT FileSize FROM MUSIC WHERE Title = 'Morning Tune'")), 30,
            "the file's new size in the library")

        reopen_song_properties(session, first)
        look_song_up(session, path, log)
        clean_both_songs(session, path)


if __name__ == "__main__":
    sys.exit(run_case(song_properties, sys.argv[1], "song_properties"))
