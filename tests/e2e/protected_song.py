#!/usr/bin/env python3
"""A song the user write-protected, as an ordinary user (not the superuser,
whom file modes do not stop): its "Song properties" window refuses the
save of a new title with a message, stays open with what was typed, and the
file keeps its bytes and its mode 0444. Then the file is gone: OK says so
and the window still stays. Once the file is back and writable, OK writes
the title and closes the window. Standard error stays free of GTK
criticals."""
import hashlib
import os
import pwd
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from music import close_box, new_box  # noqa: E402
from song_properties import ID_MUSIC, ID_OK, ID_SONG_TITLE, file_tags, open_song_properties  # noqa: E402
from zmsession import SMALL_SCREEN, Session, expect, run_case  # noqa: E402

USER = "zm-e2e-user"


def ordinary_user():
    """The name of an ordinary account, made when missing."""
    try:
        pwd.getpwnam(USER)
    except KeyError:
        # Another case may make it at the same moment: its answer does not matter, the look-up does.
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", USER],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pwd.getpwnam(USER)
    return USER


def songs(session):
    folder = os.path.join(session.home, "Music", media.PLAYLIST)
    return [os.path.join(folder, n) for n in sorted(os.listdir(folder)) if n.endswith(".mp3")]


def lock_songs(session):
    for path in songs(session):
        os.chmod(path, 0o444)


def digest(path):
    with open(path, "rb") as file:
        return hashlib.md5(file.read()).hexdigest()


def press_ok(session):
    window = session.fresh_dump().one(name="MusicProperties", visible=True)
    ok = [r for r in window.descendants() if r.id == ID_OK and r.visible] if window else []
    expect(ok, "no OK button")
    session.click_record(ok[0])


def press_ok_and_expect_refusal(session, what, shot):
    """OK: a message box, closed; the window stays."""
    before = session.managed_windows()
    press_ok(session)
    box = new_box(session, before, "Message", "the message that %s" % what)
    session.screenshot(shot)
    close_box(session, box)
    return session.wait_dump(lambda d: d.one(name="MusicProperties", visible=True), what="the window still open")


def protected_song(program):
    session = Session(program, "protected_song", screen=SMALL_SCREEN, user=ordinary_user())
    try:
        media.start_after_first_import(session, change_media=lock_songs)
        session.leave_home()
        session.click_record(session.fresh_dump().one(id=ID_MUSIC, visible=True))
        media.click_song(session)
        before = {path: digest(path) for path in songs(session)}

        window = open_song_properties(session)
        title = [r for r in window.descendants() if r.id == ID_SONG_TITLE and r.visible]
        expect(title, "no song title field in %s" % window)
        # The file's name, as the window's link to it shows it.
        link = [r.label for r in window.descendants() if r.cls == "wxHyperlinkCtrl" and r.visible]
        session.click_record(title[0])
        session.key("ctrl+a")
        session.type_text("Locked Title")
        press_ok_and_expect_refusal(session, "the song is write-protected", "write-protected")
        for path in songs(session):
            expect(digest(path) == before[path], "%s was rewritten" % path)
            expect(os.stat(path).st_mode & 0o7777 == 0o444, "%s lost its mode 0444" % path)

        # The song's file gone: said so, and the typing kept again.
        song = [p for p in songs(session) if os.path.splitext(os.path.basename(p))[0] in link]
        expect(len(song) == 1, "no one file of the song %s among %s" % (link, songs(session)))
        os.rename(song[0], song[0] + ".away")
        press_ok_and_expect_refusal(session, "the song is missing", "song-missing")

        # Back and writable: what was typed at first is saved, and the window closes.
        os.rename(song[0] + ".away", song[0])
        os.chmod(song[0], 0o644)
        press_ok(session)
        session.wait_dump(lambda d: not d.one(name="MusicProperties", visible=True), what="the window to close")
        session.wait_for(lambda: file_tags(song[0]).get("title") == "Locked Title", 30, "the title in the file")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(protected_song, sys.argv[1], "protected_song"))
