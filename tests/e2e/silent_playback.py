#!/usr/bin/env python3
"""Songs played on a machine without a sound device: libvlc (the engine of
Ogg songs) finds no audio output, the log says so once, and the songs play on
without sound; nothing reaches standard error, and playing another song
tries no output again."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import media  # noqa: E402
from zmsession import Session, distance, expect, run_case  # noqa: E402

NO_OUTPUT = "No audio output"
# What the log holds of each output tried; what standard error must not.
# (Not the program's own "No active audio output" of a volume asked for.)
TRIES = ("ALSA", "Audio output failed")
NOISE = TRIES + ("libvlc", "vlcpulse", "PulseAudio")


def ogg_songs_and_log(session):
    """Ogg songs in place of the MP3 ones, and the log file on."""
    folder = os.path.join(session.home, "Music", media.PLAYLIST)
    shutil.rmtree(folder)
    os.makedirs(folder)
    for i in range(media.SONG_COUNT):
        subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", os.path.join(folder, "song%d.ogg" % i), "synth",
                        "10", "sine", "440"], check=True)
    session.write_settings(session.installed_settings().replace("LogToFile=0", "LogToFile=1"))


def log_count(session, words):
    with open(session.data_file("Logfile.txt"), encoding="utf-8", errors="replace") as file:
        return sum(1 for line in file if any(word in line for word in words))


def play_row(session, grid, top):
    x0 = grid.rect[0]
    session.point(x0 + 60, top + journey.SONG_ROW // 2, "click", "--repeat", "2", "--delay", "80", "1")
    session.wait_for(lambda: distance(session.screenshot().pixel(x0 + 120, top + 4), journey.SONG_PLAYING) < 6,
                     30, "the song at %d playing" % top)


def silent_playback(program):
    session = Session(program, "silent_playback")
    # No sound device: ALSA knows of none, and no sound server answers.
    alsa = os.path.join(session.home, "alsa.conf")
    open(alsa, "w").close()
    session.env.update(ALSA_CONFIG_PATH=alsa, PULSE_SERVER=os.path.join(session.home, "no-sound-server"))
    try:
        media.start_after_first_import(session, change_media=ogg_songs_and_log)
        session.leave_home()
        journey.show_media_type(session, journey.ID_MUSIC)
        journey.music_plays(session)
        session.wait_for(lambda: log_count(session, [NO_OUTPUT]) == 1, 60, "the log to tell of no audio output")

        # Another song plays without trying an output again.
        dump = session.fresh_dump()
        grid = [r for r in dump.all() if r.cls == "MusicDetailsControl" and r.id == journey.ID_SONG_LIST and r.visible]
        # The playing row draws no line under it: the rows stand one under
        # the other from the header down.
        x0, y0 = grid[0].rect[:2]
        image = session.screenshot()
        tops = [y0 + journey.SONG_HEADER + i * journey.SONG_ROW for i in range(media.SONG_COUNT)]
        others = [top for top in tops if distance(image.pixel(x0 + 120, top + 4), journey.SONG_PLAYING) >= 6]
        expect(len(others) == media.SONG_COUNT - 1, "not one song playing among the rows at %s" % tops)
        # The first song's own tries are over by now (its player went silent
        # after them); the second song's player makes none.
        tries = log_count(session, TRIES)
        play_row(session, grid[0], others[0])
        session.screenshot("second-song")
        session.quit()
        expect(log_count(session, [NO_OUTPUT]) == 1, "the log tells more than once of no audio output")
        expect(log_count(session, TRIES) == tries, "the second song tried an audio output again")
        noise = [line for line in session.stderr_text().splitlines() if any(word in line for word in NOISE)]
        expect(not noise, "standard error holds %d lines of the outputs tried:\n%s" % (len(noise),
                                                                                 "\n".join(noise[:20])))
    finally:
        # The log, to read what was tried.
        if os.path.exists(session.data_file("Logfile.txt")):
            shutil.copy(session.data_file("Logfile.txt"), os.path.join(session.artefacts, "Logfile.txt"))
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(silent_playback, sys.argv[1], "silent_playback"))
