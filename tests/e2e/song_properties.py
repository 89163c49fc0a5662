#!/usr/bin/env python3
"""A song's tags as a user edits them: the songs in the user's Music folder
are imported on the first start; in the Music mode a double click plays the
first one, the song information tool opens its "Song properties" window
with the song's title in its field, and a new title confirmed with Return
(OK) is stored in the library and in the song's file."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Failure, Session, run_case  # noqa: E402

ID_MUSIC, ID_SONG_LIST, ID_PLAY, ID_PAUSE = 6177, 6499, 6249, 6250
ID_SONG_PROPERTIES, ID_SONG_TITLE = 6157, 2500


def expect(condition, message):
    if not condition:
        raise Failure(message)


def song_properties(program):
    session = Session(program, "song_properties")
    try:
        media.make_user_media(session)
        media.start_after_first_import(session)
        session.leave_home()
        session.click_record(session.fresh_dump().one(id=ID_MUSIC, visible=True))
        grid = session.wait_dump(lambda d: d.one(cls="MusicDetailsControl", id=ID_SONG_LIST, visible=True),
                                 what="the song list")
        session.wait_for(lambda: media.library_count(session, "MUSIC") == media.SONG_COUNT, 60, "the songs")
        x0, y0, w, h = grid.rect
        session.run(["xdotool", "mousemove", "--sync", str(x0 + 60), str(y0 + 40), "click", "--repeat", "2",
                     "--delay", "80", "1"])
        session.wait_dump(lambda d: d.one(id=ID_PAUSE, visible=True), 30, "the song playing")
        # The next song's start takes the focus to the main window: the songs
        # end first.
        session.wait_dump(lambda d: d.one(id=ID_PLAY, visible=True) and not d.one(id=ID_PAUSE, visible=True), 30,
                          "the songs to end")

        envelope = session.fresh_dump().one(name="MusicEnvelope", visible=True)
        tool = [r for r in envelope.descendants() if r.id == ID_SONG_PROPERTIES and r.visible]
        expect(tool, "no song information tool")
        session.click_record(tool[0])
        window = session.wait_dump(lambda d: d.one(name="MusicProperties", visible=True), what="the song properties")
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
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(song_properties, sys.argv[1], "song_properties"))
