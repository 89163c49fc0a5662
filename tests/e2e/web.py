#!/usr/bin/env python3
"""A Facebook account, stood in for by a service of the test's own on
127.0.0.1 that the settings name: the node is in the tree below the library,
a click on it opens the service's sign-in page in the program's browser
window, and once the user has signed in there the window goes, the account's
albums join the tree and its photos fill the photo area. Then the library's
photos go up through Share > Facebook...: the upload window, "New Album"
"Trip", the node's transfer window, and the photos under the new album.
Then the Flickr node below signs in through the same window, which closes
by itself on the service's callback page, and its photosets and photos
come the same way; so do the Picasa Web Albums node, whose window closes on
the approval page, and, in the Videos mode, the YouTube node with its
uploaded videos."""
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
import web_service  # noqa: E402
from zmsession import Failure, Session, black_blocks, expect, run_case  # noqa: E402

ID_VIDEOS = 6109
ID_UPLOAD_FACEBOOK = 6146
ID_UPLOAD, ID_CANCEL = 5100, 5101


def start_service(root):
    """The service with the accounts' pictures, its login page answering."""
    web_service.make_pictures(root, ["beach.jpg", "hills.jpg", "cat.jpg"])
    static = os.path.join(root, "static.jpg")
    subprocess.run(["convert", "-size", "240x180", *media.DARK_PLASMA, static], check=True)
    # The Picasa albums' thumbnails and the videos' pictures.
    names = ["t%s-%d.jpg" % (album, i) for album, count in (("101", 25), ("102", 2), ("103", 1))
             for i in range(count)] + ["UU%d-%d-m.jpg" % (p, i) for p, count in ((1, 25), (2, 2))
                                       for i in range(count)] + ["UU1-4-d.jpg"]
    for name in names:
        shutil.copy(os.path.join(root, "static.jpg"), os.path.join(root, name))
    service = web_service.Service(root)
    # (The case's folder has an email.py, which the standard HTTP modules would import.)
    subprocess.run(["curl", "-sf", "-o", "/dev/null", service.base + "/control/login-page"], check=True)
    return service


def sign_in(session, service, x, path, what):
    """Clicks the tree's rows from the top until the service sees path."""
    tree = session.fresh_dump().one(cls="ZoltTreeCtl", visible=True)
    for y in range(tree.rect[1] + 8, tree.rect[1] + tree.rect[3], 12):
        session.click(x, y)
        try:
            session.wait_for(lambda: path in service.paths(), 3, what)
            return
        except Failure:
            continue
    raise Failure("no row of the tree led to %s" % what)


def upload(session, service, tree, x, facebook_y):
    """Every photo of the library into a new album "Trip" of the account."""
    for y in range(tree.rect[1] + 8, facebook_y, 12):
        session.click(x, y)
        try:
            session.wait_for(lambda: media.thumbnail_cells(session) == media.PHOTO_COUNT, 5, "the library's photos")
            break
        except Failure:
            continue
    media.wait_photos(session)
    grid = session.fresh_dump().one(cls="ThumbnailControl", visible=True)
    session.click(grid.rect[0] + 60, grid.rect[1] + 60)
    session.key("ctrl+a")
    word = session.choose_menu_command(ID_UPLOAD_FACEBOOK)
    expect(word == "sent", "Share > Facebook... was %s" % word)
    window = session.wait_dump(lambda d: d.one(name="Upload Media", visible=True), what="the upload window")
    expect(window.label == "Upload to Facebook (%d photos)" % media.PHOTO_COUNT, "the title is %r" % window.label)
    labels = [r.label for r in window.descendants() if r.visible]
    for text in ("Upload", "Select a target album for your uploaded media:", "No Album", "Existing Album",
                 "New Album"):
        expect(text in labels, "no %r among %s" % (text, labels))
    # "Upload" and "Cancel" draw their captions themselves.
    buttons = [r for r in window.descendants() if r.cls == "XMLBitmapButton" and r.visible]
    expect([r.id for r in buttons] == [ID_UPLOAD, ID_CANCEL], "the buttons are %s" % buttons)
    choice = [r for r in window.descendants() if r.name == "choice"][0]
    expect(not choice.enabled, "the album choice starts enabled")
    session.wait_for(lambda: session.find_window("^Upload to Facebook"), 30, "the upload window on screen")
    session.screenshot("4-upload-window")

    option = [r for r in window.descendants() if r.label == "New Album" and r.visible][0]
    session.click_record(option)

    def field_enabled(dump):
        found = dump.one(name="Upload Media", visible=True)
        fields = [r for r in found.descendants() if r.name == "text" and r.enabled] if found else []
        return fields[0] if fields else None
    field = session.wait_dump(field_enabled, what="the new album's name field")
    session.click_record(field)
    session.type_text("Trip")
    session.screenshot("5-new-album")
    session.click_record(buttons[0])
    session.wait_dump(lambda d: not d.one(name="Upload Media", visible=True), what="the upload window to close")
    session.wait_dump(lambda d: d.one(cls="NodeTransferStatusDlg", visible=True), what="the transfer window")
    session.wait_for(lambda: len(service.uploads()) == media.PHOTO_COUNT, 60, "the photos' uploads")
    for entry in service.uploads():
        expect(entry["path"] == "/A-Trip/photos", "an upload went to %s" % entry["path"])
        expect([part["name"] for part in entry["parts"]] == ["message", "source"], "the parts are %s" % entry)
    expect(service.paths().count("/v2.12/me/albums") >= 3, "the album was not made")
    session.wait_for(lambda: len([p for p in service.paths() if p.startswith("/v2.12/P")]) == media.PHOTO_COUNT,
                     60, "the uploads read back")
    session.screenshot("6-transfer-window")

    # The transfer window goes; the tree now lists the album below the node,
    # and it holds the uploads.
    session.close_window(session.find_window("^Transfer media to"))
    session.wait_dump(lambda d: not d.one(cls="NodeTransferStatusDlg", visible=True),
                      what="the transfer window to close")
    for y in range(facebook_y + 12, tree.rect[1] + tree.rect[3], 12):
        session.click(x, y)
        try:
            session.wait_for(lambda: media.thumbnail_cells(session) == media.PHOTO_COUNT, 5, "the album's photos")
            break
        except Failure:
            continue
    expect(media.thumbnail_cells(session, "7-trip-album") == media.PHOTO_COUNT, "no album row shows the uploads")


def web(program):
    session = Session(program, "web")
    service = start_service(session.home)
    try:
        settings = session.installed_settings()
        settings = settings.replace("FacebookGraph=\n", "FacebookGraph=%s\n" % service.base)
        settings = settings.replace("FacebookWeb=\n", "FacebookWeb=%s\n" % service.base)
        for host in ("FlickrWeb", "FlickrApi", "FlickrUpload", "BrandSite"):
            settings = settings.replace("%s=\n" % host, "%s=%s\n" % (host, service.base))
        settings = settings.replace("FlickrStatic=\n", "FlickrStatic=%s/farm%%s\n" % service.base)
        for host in ("GoogleAuth", "GoogleToken", "YouTubeApi", "YouTubeSite", "PicasaData"):
            settings = settings.replace("%s=\n" % host, "%s=%s\n" % (host, service.base))
        keys = {"FBApiKey": "4711", "FlickrApiKey": "CK", "FlickrSecret": "CS", "GoogleClientID": "CID",
                "GoogleClientSecret": "CSEC"}
        for key, value in keys.items():
            settings = re.sub(r"^%s=$" % key, "%s=%s" % (key, value), settings, flags=re.M)
            expect("\n%s=%s\n" % (key, value) in settings, "no empty %s in the installed settings" % key)
        session.write_settings(settings)
        media.start_after_first_import(session)
        session.leave_home()
        session.screenshot("1-tree")

        # The Facebook node's row: the first row of the tree whose click
        # asks the service for its sign-in page.
        tree = session.fresh_dump().one(cls="ZoltTreeCtl", visible=True)
        expect(tree, "no tree")
        x = tree.rect[0] + tree.rect[2] // 3
        facebook_y = None
        for y in range(tree.rect[1] + 8, tree.rect[1] + tree.rect[3], 12):
            session.click(x, y)
            try:
                session.wait_for(lambda: "/dialog/oauth" in service.paths(), 3, "the sign-in page")
                facebook_y = y
                break
            except Failure:
                continue
        expect("/dialog/oauth" in service.paths(), "no row of the tree opened the sign-in page")
        dialog = session.wait_dump(lambda d: d.one(cls="WebBrowserDialog", label="Login to Facebook...",
                                                   visible=True), what="the sign-in window")
        session.wait_for(lambda: session.find_window("^Login to Facebook"), 30, "the sign-in window on screen")
        session.wait_for(lambda: not black_blocks(session.screenshot(), dialog.rect), 30, "the sign-in page drawn")
        session.screenshot("2-sign-in")

        # Signing in on the page ends the window; the albums and photos come.
        session.click(dialog.rect[0] + dialog.rect[2] // 2, dialog.rect[1] + dialog.rect[3] // 2)
        session.wait_dump(lambda d: not d.one(cls="WebBrowserDialog", visible=True), what="the window to close")
        session.wait_for(lambda: "/v2.12/A2/" in service.paths(), 60, "the photos of both albums")
        session.wait_for(lambda: "/file/beach-t.jpg" in service.paths(), 60, "the thumbnails")
        session.wait_dump(lambda d: d.one(name="PhotoEnvelope", visible=True), what="the photo area")
        session.screenshot("3-facebook-photos")
        expect(os.path.exists(session.data_file(os.path.join("Facebook", "beach-t.jpg"))),
               "the thumbnails are not in the node's cache")
        upload(session, service, tree, x, facebook_y)

        # Below the Facebook node and its albums: the Flickr node, whose
        # sign-in window closes on the callback page by itself.
        sign_in(session, service, x, "/services/oauth/request_token", "the Flickr sign-in")
        session.wait_for(lambda: "/services/oauth/access_token" in service.paths(), 60, "the Flickr access token")
        session.wait_dump(lambda d: not d.one(cls="WebBrowserDialog", visible=True), what="the window to close")
        session.wait_for(lambda: any(p.startswith("/farm5/") for p in service.paths()), 60, "the Flickr thumbnails")
        session.wait_dump(lambda d: d.one(name="PhotoEnvelope", visible=True), what="the photo area")
        session.screenshot("8-flickr-photos")

        # Picasa Web Albums below: its window closes on the approval page.
        sign_in(session, service, x, "/o/oauth2/auth", "the Picasa sign-in")
        session.wait_for(lambda: "/oauth2/v3/token" in service.paths(), 60, "the Picasa tokens")
        session.wait_dump(lambda d: not d.one(cls="WebBrowserDialog", visible=True), what="the window to close")
        session.wait_for(lambda: "/file/t103-0.jpg" in service.paths(), 60, "the Picasa thumbnails")
        session.screenshot("9-picasa-photos")

        # The Videos mode: YouTube signs in alike and lists the uploads.
        session.click_record(session.fresh_dump().one(id=ID_VIDEOS, visible=True))
        session.wait_dump(lambda d: d.one(name="VideoEnvelope", visible=True), what="the video envelope")
        sign_in(session, service, x, "/youtube/v3/channels", "the YouTube listing")
        session.wait_for(lambda: "/file/UU2-1-m.jpg" in service.paths(), 60, "the YouTube thumbnails")
        session.screenshot("10-youtube-videos")
        session.quit()
    finally:
        session.end()
        service.stop()


if __name__ == "__main__":
    sys.exit(run_case(web, sys.argv[1], "web"))
