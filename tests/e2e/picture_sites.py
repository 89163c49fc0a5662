#!/usr/bin/env python3
"""Picture sites that sign in with a name and a password, stood in for by a
service of the test's own on 127.0.0.1 that the settings name: a click on
the Twitgoo node asks for the Twitter login in the sign-in dialog, and once
it is typed the pictures posted through Twitgoo fill the photo area; a
click on the Kodak Gallery node asks for that site's login, and then its
albums join the tree and their photos fill the photo area; the Walmart Photo
Center node does the same through its SOAP services."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
import web_service  # noqa: E402
from zmsession import Failure, Session, expect, run_case  # noqa: E402


def start_service(root):
    """The service with the sites' pictures."""
    web_service.make_pictures(root, ["g1.jpg", "g2.jpg", "g3.jpg", "a.jpeg", "b.png", "d.gif", "w1.jpg", "w2.jpg",
                                     "w3.jpg"])
    return web_service.Service(root)


def open_node(session, node, title):
    """Clicks the node's row of the tree; it asks for its login in the
    window titled title."""
    row = session.wait_dump(lambda d: d.one(cls="ZoltTreeItem", label=node, visible=True), what="the row of " + node)
    session.click_record(row)
    session.wait_for(lambda: session.find_window(title), 30, "the sign-in dialog of " + node)


def sign_in(session, title, login, password):
    """Types the login into the sign-in dialog and confirms it."""
    dialog = session.wait_dump(lambda d: d.one(cls="LoginDialog", visible=True), what="the sign-in dialog")
    expect(dialog.label == title.strip("^$"), "the dialog is titled %r" % dialog.label)
    field = session.fresh_dump().one(id=10013, visible=True)
    expect(field, "no login field")
    session.click_record(field)
    session.type_text(login)
    session.key("Tab")
    session.type_text(password)
    session.key("Return")
    session.wait_dump(lambda d: not d.one(cls="LoginDialog", visible=True), what="the dialog to close")


def picture_sites(program):
    session = Session(program, "picture_sites")
    service = start_service(session.home)
    try:
        settings = session.installed_settings()
        for entry, value in (("TwitgooSite", service.base), ("TwitgooHome", service.base + "/home"),
                             ("KGSecureServer", service.base + "/kodak/secure"),
                             ("KGUploadServer", service.base + "/kodak/upload"),
                             ("WalmartMainSite", service.base + "/walmart/main"),
                             ("WalmartPhotoSite", service.base + "/walmart/photo")):
            expect(entry + "=\n" in settings, "the installed settings have no " + entry)
            settings = settings.replace(entry + "=\n", "%s=%s\n" % (entry, value))
        session.write_settings(settings)
        media.start_after_first_import(session)
        session.leave_home()

        # Twitgoo: the Twitter login, then the pictures page by page.
        open_node(session, "Twitgoo", "^Twitter Login$")
        session.screenshot("1-twitter-login")
        sign_in(session, "^Twitter Login$", "tester", "secret")
        session.wait_for(lambda: "/file/g3-t.jpg" in service.paths(), 60, "the Twitgoo thumbnails")
        pages = [r["query"] for r in service.entries() if r["path"] == "/api/user/timeline/tester"]
        expect(pages == ["page=1", "page=2", "page=3"], "the listing asked for %s" % pages)
        counted = []
        try:
            session.wait_for(lambda: counted.append(media.thumbnail_cells(session)) or counted[-1] == 3, 90,
                             "the three pictures in the photo area")
        except Failure as failure:
            raise Failure("%s; the grid counted %s" % (failure, counted[-5:]))
        session.screenshot("2-twitgoo-photos")

        # Kodak Gallery: its login, its albums in the tree and their photos.
        open_node(session, "Kodak Gallery", "^Kodak Gallery Login$")
        sign_in(session, "^Kodak Gallery Login$", "tester", "a<b&c")
        session.wait_for(lambda: "get_photos" in service.actions(), 60, "the photos of the albums")
        session.wait_for(lambda: "/file/d.gif" in service.paths(), 60, "the Kodak thumbnails")
        session.wait_dump(lambda d: d.one(name="EnvelopeStatusBar", label="Kodak Gallery, 3 photos", visible=True),
                          what="the album's three photos in the photo area")
        session.screenshot("3-kodak-photos")

        # The photo centre: its login, then its albums and their pictures.
        open_node(session, "Walmart Photo Center", "^Walmart Login$")
        sign_in(session, "^Walmart Login$", "tester", "a<b&c")
        session.wait_for(lambda: service.actions().count("GetAlbumInfo") == 2, 60, "the pictures of both albums")
        session.wait_for(lambda: "/file/w3-t.jpg" in service.paths(), 60, "the photo centre's thumbnails")
        session.wait_dump(lambda d: d.one(name="EnvelopeStatusBar", label="Walmart Photo Center, 3 photos",
                                          visible=True), what="the three pictures in the photo area")
        # Its albums wait below the node, folded: the node's arrow shows them.
        row = session.fresh_dump().one(cls="ZoltTreeItem", label="Walmart Photo Center", visible=True)
        session.click(row.rect[0] + 22, row.rect[1] + row.rect[3] // 2)
        album = session.wait_dump(lambda d: d.one(cls="ZoltTreeItem", label="Uploaded by Calvorin", visible=True),
                                  what="the photo centre's albums in the tree")
        expect(session.fresh_dump().one(cls="ZoltTreeItem", label="Holidays", visible=True),
               "the first album is not in the tree")
        session.click_record(album)
        session.wait_dump(lambda d: d.one(name="EnvelopeStatusBar", visible=True,
                                          label="Uploaded by Calvorin - Walmart Photo Center, 1 photo"),
                          what="the album's one picture")
        session.screenshot("4-walmart-photos")
        session.quit()
    finally:
        session.end()
        service.stop()


if __name__ == "__main__":
    sys.exit(run_case(picture_sites, sys.argv[1], "picture_sites"))
