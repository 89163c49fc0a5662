#!/usr/bin/env python3
"""The map of the photos: a photo placed by exiv2 before the first start is
imported with its place; the photo envelope's map tool shows the map page,
which draws the photo's pin from the marker file the program wrote."""
import os
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Session, distance, expect, run_case  # noqa: E402

ID_SHOW_MAP, ID_SHOW_THUMBNAILS = 6107, 6101
# Where the photo was taken: 48 deg 51' 30.24" N, 2 deg 17' 40.2" E.
LATITUDE, LONGITUDE = "48.858400", "2.294500"
# The page's pins, plain and for the current photo, and its sea and land.
PINS = ((27, 100, 200), (232, 115, 30))
MAP_COLOURS = ((221, 232, 242), (207, 224, 195))
# The colour photo2.jpg is made of, under its noise.
PHOTO_COLOUR = (100, 150, 120)


def place_photo(session):
    path = os.path.join(session.home, "Pictures", media.PHOTO_ALBUM, "photo2.jpg")
    session.run(["exiv2", "-M", "set Exif.GPSInfo.GPSLatitudeRef N", "-M", "set Exif.GPSInfo.GPSLatitude 48/1 51/1 3024/100",
                 "-M", "set Exif.GPSInfo.GPSLongitudeRef E", "-M", "set Exif.GPSInfo.GPSLongitude 2/1 17/1 4020/100",
                 path])


def share_of(image, rect, colours):
    """The share of the rectangle's pixels (every fourth in each direction)
    close to one of the colours."""
    x0, y0, w, h = rect
    points = [(x, y) for y in range(y0, y0 + h, 4) for x in range(x0, x0 + w, 4)]
    near = sum(1 for point in points if min(distance(image.pixel(*point), c) for c in colours) < 12)
    return near / max(len(points), 1)


def photo_map(program):
    session = Session(program, "photo_map")
    # Online whatever the machine: the page draws without a network.
    session.env["GIO_USE_NETWORK_MONITOR"] = "base"
    try:
        media.start_after_first_import(session, change_media=place_photo)
        placed = media.library_query(session, "SELECT Latitude, Longitude FROM PICTURES WHERE Latitude != 361.0")
        expect(placed and len(placed) == 1 and "%.6f" % placed[0][0] == LATITUDE, "the place was not imported: %s"
               % placed)
        session.leave_home()
        session.click_record(session.wait_dump(lambda d: d.one(id=ID_SHOW_MAP, visible=True), what="the map tool"))
        browser = session.wait_dump(lambda d: d.one(name="WebBrowserDialog", visible=True), what="the map view")
        markers = ElementTree.parse(session.data_file("info.xml")).getroot()
        expect([(m.get("lat"), m.get("lng")) for m in markers] == [(LATITUDE, LONGITUDE)],
               "marker file: %s" % ElementTree.tostring(markers))
        expect("photo2.jpg" in markers[0].get("html"), "the marker's window lacks the photo")

        # The page draws the pin on its map.
        def drawn():
            image = session.screenshot()
            return share_of(image, browser.rect, MAP_COLOURS) > 0.3 and share_of(image, browser.rect, PINS) > 0
        session.wait_for(drawn, 60, "the photo's pin on the map")
        session.screenshot("map")

        # A click on the pin opens its window with the photo.
        image = session.screenshot()
        x0, y0, w, h = browser.rect
        pin = [(x, y) for y in range(y0, y0 + h, 2) for x in range(x0, x0 + w, 2)
               if min(distance(image.pixel(x, y), c) for c in PINS) < 12]
        x, y = pin[len(pin) // 2]
        session.click(x, y)

        # The photo's own colours (made by media.make_photos) in the pin's
        # window, which the map moves into the view.
        def photo_shown():
            shot = session.screenshot()
            return share_of(shot, browser.rect, (PHOTO_COLOUR,)) > 0.01
        session.wait_for(photo_shown, 30, "the photo in the pin's window")
        session.screenshot("map-photo")
        session.save_dump("map")

        session.click_record(session.fresh_dump().one(id=ID_SHOW_THUMBNAILS, visible=True))
        session.wait_dump(lambda d: d.one(cls="ThumbnailControl", visible=True) and
                          not d.one(name="WebBrowserDialog", visible=True), what="the thumbnails again")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(photo_map, sys.argv[1], "photo_map"))
