#!/usr/bin/env python3
"""A video's tags cleaned online: a clip in the user's Videos folder is
imported on the first start; in the Videos mode its lookup tool opens the
"Clean video tags" window, which searches the movie search (the recognition
service's stand-in, named by the user's settings) for the clip's title at
once. The user searches another title from the results' search field with
Return, opens the first movie's details, goes on to the second, copies its
tags and cover into the video's tags with "Copy tags" and saves with OK: the
library's row of the clip holds them and the cover the stand-in sent."""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from song_properties import recognition_case, requests  # noqa: E402
from zmsession import Session, distance, expect, run_case  # noqa: E402

ID_VIDEOS, ID_LOOKUP = 6109, 6194
ID_SEARCH_FIELD, ID_COPY_TAGS, ID_NEXT_RESULT, ID_OK, ID_BACK = 6195, 990, 1009, 5100, 1021
ID_GROUP_DETAILS = 11899
SEARCHED = "Night Train"


def release(number, title, seconds, year, genres, director, cast):
    return {"kind": 68, "video": {
        "id": "%02x" % number, "title": title, "image": "v/cov75/m%d.jpg" % number,
        "details": {"id": "a%d" % number, "seconds": seconds, "mpaa": "PG-13", "year": year, "genres": genres,
                    "directors": [director], "producers": ["Vera Holm"], "description": "A story of %s." % title,
                    "preferred": "", "cast": cast,
                    "side1": [{"number": 1, "title": "Departure"}, {"number": 2, "title": "Arrival"}]}}}


MOVIES = [release(1, "Night Train", 5400, "1998", ["Drama"], "Ann Pike", [["Tom Reed", "Conductor"]]),
          release(2, "Night Train Home", 6000, "2004", ["Thriller", "Crime"], "Lou Marsh",
                  [["Ida Fern", "Driver"], ["Sam Cole", ""]])]
PLAN = {
    "R": {"records": [{"kind": 71, "device": "00112233445566778899aabbccddeeff"}]},
    # The clip's own title finds one movie, the title the user types both.
    "X": [{"records": MOVIES[:1]}, {"records": MOVIES}],
    "I": {"by_id": {movie["video"]["id"]: {"records": [movie]} for movie in MOVIES}},
}


def make_clip(session):
    subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-f", "lavfi",
                    "-i", "testsrc=duration=5:size=320x240:rate=10", "-c:v", "mpeg4", "-q:v", "6",
                    os.path.join(session.user_folder("Videos"), "nighttrain.avi")], check=True)


def visible(window, control_id):
    return [r for r in window.descendants() if r.id == control_id and r.visible]


def labels(window):
    return {r.label for r in window.descendants() if r.visible}


def lookup_window(session, condition, what, timeout=60):
    def check(dump):
        window = dump.one(name="VideoProperties", visible=True)
        return window if window and condition(window) else None
    return session.wait_dump(check, timeout, what)


def still_window(session):
    """The lookup window once its layout stands still: the columns are checked
    only then, as the results it lists last are laid out in steps."""
    def layout(dump):
        window = dump.one(name="VideoProperties", visible=True)
        return [(r.label, r.rect) for r in [window, *window.descendants()] if r.visible] if window else None
    return session.wait_still(layout, what="the lookup window to stand still").one(name="VideoProperties",
                                                                                  visible=True)


def column_overlaps(window):
    """Where the tag column's windows reach into the right-hand pane shown, or
    the pane beyond the scrolled area; empty when they sit side by side."""
    area = [r for r in window.children if r.cls == "wxScrolledWindow" and r.visible]
    if not area:
        return ["no scrolled area"]
    # The panes take turns in a holder of their own; the left column's
    # holders hold a field's forms, no panel.
    holders = [r for r in area[0].children if r.cls == "wxPanel" and r.visible]
    panes = [c for h in holders for c in h.children if c.cls == "wxPanel" and c.visible]
    if len(panes) != 1:
        return ["%d panes shown" % len(panes)]
    holder = [h for h in holders if panes[0] in h.children][0]
    ax, ay, aw, ah = area[0].rect
    px, py, pw, ph = panes[0].rect
    faults = ["pane %s beyond the area %s" % (panes[0].rect, area[0].rect)] if px + pw > ax + aw else []
    for r in area[0].children:
        if r.visible and r is not holder and r.rect[0] + r.rect[2] > px:
            faults.append("%r reaches into the pane at %d" % (r, px))
    return faults


def resize(session, width, height):
    """The window at that size, as the window manager gives it, laid out."""
    session.run(["xdotool", "windowsize", session.find_window("^Clean video tags$"), str(width), str(height)])
    # The window manager may round the size a little.
    return lookup_window(session, lambda w: abs(w.rect[2] - width) < 20 and abs(w.rect[3] - height) < 60 and
                         not column_overlaps(w),
                         "the window at %dx%d with its columns apart" % (width, height))


def drawn(session, record):
    """The control shows something besides the background around it."""
    image = session.screenshot()
    x0, y0, w, h = record.rect
    background = image.pixel(x0 - 3, y0 + h // 2)
    return sum(distance(image.pixel(x, y), background) > 40 for y in range(y0, y0 + h, 2)
               for x in range(x0, x0 + w, 2)) > 10


def searches(log):
    return [r for r in requests(log) if r["type"] == "X"]


def video_row(session):
    rows = media.library_query(session, "SELECT Title, Genres, Directors, Producers, \"Cast\", Chapters, Date, MPAA, "
                               "Description, AMGCleaned, TNWidth, TNHeight, Thumbnail FROM VIDEOS")
    return rows[0] if rows else None


def cover_colour(width, height, pixels):
    """The mean colour of a thumbnail stored as rows of RGB bytes."""
    expect(width > 0 and height > 0 and len(pixels) == width * height * 3,
           "a thumbnail of %d bytes for %dx%d" % (len(pixels), width, height))
    count = width * height
    return tuple(sum(pixels[c::3]) // count for c in range(3))


def video_lookup(program):
    session = Session(program, "video_lookup")
    # Online whatever the machine: the lookup tool asks first.
    session.env["GIO_USE_NETWORK_MONITOR"] = "base"
    with recognition_case(session, PLAN) as log:
        make_clip(session)
        media.start_after_first_import(session)
        session.wait_for(lambda: media.library_count(session, "VIDEOS") == 1, 60, "the clip in the library")
        session.leave_home()
        session.click_record(session.fresh_dump().one(id=ID_VIDEOS, visible=True))
        grid = session.wait_dump(lambda d: d.one(cls="ThumbnailVideoControl", visible=True), what="the tiles")
        x0, y0, w, h = grid.rect
        session.point(x0 + 60, y0 + 50, "click", "--repeat", "2", "--delay", "80", "1")
        session.wait_dump(lambda d: d.one(cls="SingleVideoControl", visible=True), what="the single-video view")
        session.click_record(session.wait_dump(lambda d: d.one(id=ID_LOOKUP, visible=True), what="the lookup tool"))

        # The window searches the clip's title at once and lists what came.
        window = lookup_window(session, lambda w: "Rovi search results: one movie (one release)" in labels(w) and
                               "Drama" in labels(w), "the first search's results")
        session.screenshot("video-lookup-first")
        expect(len(searches(log)) == 1, "not one search: %s" % searches(log))

        # A title of the user's own, searched with Return.
        field = visible(window, ID_SEARCH_FIELD)
        expect(field, "no search field in %s" % window)
        session.click_record(field[0])
        session.key("ctrl+a")
        session.type_text(SEARCHED)
        session.key("Return")
        session.wait_for(lambda: len(searches(log)) == 2, 60, "the second search")
        sent = json.dumps(searches(log)[1])
        expect(SEARCHED in sent, "the search did not send %r: %s" % (SEARCHED, sent))
        window = lookup_window(session, lambda w: "Rovi search results: 2 movies (2 releases)" in labels(w) and
                               "Thriller; Crime" in labels(w), "the second search's results")
        session.screenshot("video-lookup-results")
        window = still_window(session)
        expect(not column_overlaps(window), "the columns overlap: %s" % column_overlaps(window))
        # Larger, and back: the columns keep apart.
        for size in ((1200, 820), (900, 500)):
            resize(session, *size)
            # Read where the button is at each look: the window may still be laid out after its resize.
            window = lookup_window(session, lambda w: bool(visible(w, ID_GROUP_DETAILS)) and
                                   drawn(session, visible(w, ID_GROUP_DETAILS)[0]),
                                   "the first result's Details button drawn at %dx%d" % size, 30)
            session.screenshot("video-lookup-results-%dx%d" % size)

        # The first movie in detail, then the next one.
        session.click_record(visible(window, ID_GROUP_DETAILS)[0])
        window = lookup_window(session, lambda w: "1 of 2" in labels(w) and visible(w, ID_BACK),
                               "the first movie's details")
        expect("Ann Pike" in labels(window), "the details show %s" % sorted(labels(window)))
        session.click_record(visible(window, ID_NEXT_RESULT)[0])
        window = lookup_window(session, lambda w: "2 of 2" in labels(w), "the second movie's details")
        for text in ("Lou Marsh", "Ida Fern (Driver); Sam Cole ()", "2004", "PG-13"):
            expect(text in labels(window), "%r is not among the details %s" % (text, sorted(labels(window))))
        session.screenshot("video-lookup-details")
        window = still_window(session)
        expect(not column_overlaps(window), "the columns overlap: %s" % column_overlaps(window))

        session.click_record(visible(window, ID_COPY_TAGS)[0])
        session.wait_for(lambda: any(r["type"] == "HTTP" and "cov250" in r["path"] for r in requests(log)), 30,
                         "the large cover to be fetched")
        session.screenshot("video-lookup-copied")
        session.click_record(visible(window, ID_OK)[0])
        session.wait_dump(lambda d: not d.one(name="VideoProperties", visible=True), what="the window to close")

        row = session.wait_for(lambda: (lambda r: r if r and r[0] == "Night Train Home" else None)(video_row(session)),
                               30, "the copied title in the library")
        (title, genres, directors, producers, cast, chapters, date, mpaa, description, cleaned, width, height,
         thumbnail) = row
        expect(genres == "Thriller; Crime" and directors == "Lou Marsh" and producers == "Vera Holm",
               "the library holds %s" % (row[:4],))
        expect(cast == "Ida Fern (Driver); Sam Cole ()" and chapters == "Side 1: Departure; Arrival",
               "the library holds cast %r and chapters %r" % (cast, chapters))
        expect(date == "2004" and mpaa == "PG-13" and description == "A story of Night Train Home.",
               "the library holds date %r, rating %r, description %r" % (date, mpaa, description))
        expect(cleaned == 1, "the clip is not marked cleaned: %r" % cleaned)
        expect(thumbnail, "no cover stored")
        r, g, b = cover_colour(width, height, thumbnail)
        expect(r > 200 and 100 < g < 200 and b < 60, "the stored cover is not the stand-in's orange: %s" %
               ((r, g, b),))


if __name__ == "__main__":
    sys.exit(run_case(video_lookup, sys.argv[1], "video_lookup"))
