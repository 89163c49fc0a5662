#!/usr/bin/env python3
"""The print service's node, stood in for by tests/web/fake_shutterfly.py on
127.0.0.1 (the settings name its hosts; its interface over HTTPS, checked
against an authority of the case's own): a click on the Shutterfly node opens
the service's token page in the program's sign-in window, which closes by
itself on the brand site's callback page; the account's albums join the tree
and their photos fill the photo area. Then two of the library's photos are
ordered as prints: the photo area's order-prints tool opens the order window
for the service named by "/PrintingProviders", "Upload" sends both into the
album "Print orders <today>", and once both are up the service's order page
for exactly those two photos shows in the sign-in window."""
import datetime
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
import web_service  # noqa: E402
from zmsession import Session, black_blocks, expect, run_case  # noqa: E402

ID_ORDER_PRINTS = 6175
ID_UPLOAD = 5100


def make_authority(folder):
    """A certificate authority of the case's own and a certificate for
    127.0.0.1 signed by it: (authority, certificate, key)."""
    run = lambda *args: subprocess.run(args, cwd=folder, check=True, capture_output=True)
    curve = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run("openssl", "req", "-x509", *curve, "-days", "2", "-subj", "/CN=ZoltE2ECA", "-keyout", "ca.key",
        "-out", "ca.pem")
    run("openssl", "req", *curve, "-subj", "/CN=127.0.0.1", "-keyout", "server.key", "-out", "server.csr")
    with open(os.path.join(folder, "san.ext"), "w") as file:
        file.write("subjectAltName=IP:127.0.0.1\n")
    run("openssl", "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
        "-days", "2", "-extfile", "san.ext", "-out", "server.pem")
    return [os.path.join(folder, name) for name in ("ca.pem", "server.pem", "server.key")]


class Service:
    """tests/web/fake_service.py twice, sharing one request log: the
    service's interface over HTTPS with a certificate of the case's own
    authority, which the program is told to trust, and the pages the
    program's browser shows (token, callback and order pages) over plain
    http."""

    def __init__(self, root):
        web_service.make_pictures(root, ["beach.jpg", "hills.jpg", "cat.jpg"] +
                                  ["up%d.jpg" % i for i in range(1, 5)])
        self.log = os.path.join(root, "requests.log")
        self.authority, cert, key = make_authority(root)
        self.pages_process, port = web_service.start(root, self.log)
        self.pages = "http://127.0.0.1:%d" % port
        self.process, port = web_service.start(root, self.log, ["--cert", cert, "--key", key],
                                               env=dict(os.environ, SF_PAGE_BASE=self.pages))
        self.base = "https://127.0.0.1:%d" % port

    def entries(self, method=None):
        return web_service.read_log(self.log, method)

    def paths(self):
        return [entry["path"] for entry in self.entries() if entry["method"] in ("GET", "POST")]

    def stop(self):
        for process in (self.process, self.pages_process):
            web_service.stop(process)


def settings_for(service, session):
    settings = session.installed_settings()
    values = {"SFAppID": "SFAPP", "SFSecret": "SFSECRET",
              "SFLoginURL": service.pages + "/oflyuser/createToken.sfly?",
              "ShutterflyWS": service.base + "/openfly", "ShutterflyUpload": service.base + "/sfupload",
              "BrandSite": service.pages + "/sfbrand", "ShutterflyGo2ue": "http://go2ue.test.invalid",
              "ShutterflyOpenFly": "http://openfly.test.invalid"}
    for entry, value in values.items():
        expect(entry + "=\n" in settings, "the installed settings have no " + entry)
        settings = settings.replace(entry + "=\n", "%s=%s\n" % (entry, value))
    expect("[PrintingProviders]\nprovider1=Shutterfly\n" in settings, "Shutterfly is not the print provider")
    # The interface's certificate is checked against the case's authority.
    expect("[Network]\n" not in settings, "the installed settings have a [Network] group")
    return settings + "[Network]\nCertificateAuthority=%s\n" % service.authority


def print_orders(program):
    session = Session(program, "print_orders")
    service = Service(session.home)
    try:
        session.write_settings(settings_for(service, session))
        media.start_after_first_import(session)
        session.leave_home()

        # The node signs in on the service's pages; the window goes by itself.
        row = session.wait_dump(lambda d: d.one(cls="ZoltTreeItem", label="Shutterfly", visible=True),
                                what="the Shutterfly row")
        session.click_record(row)
        session.wait_for(lambda: "/oflyuser/createToken.sfly" in service.paths(), 60, "the token page")
        session.wait_for(lambda: "/sfbrand/callback/loginsuccessful.php" in service.paths(), 60, "the callback page")
        session.wait_dump(lambda d: not d.one(cls="WebBrowserDialog", visible=True), what="the sign-in window to go")
        session.wait_for(lambda: "/openfly/user/jo%20doe/album/A2" in service.paths(), 60, "both albums' photos")
        # The albums stand below the node once it is opened.
        row = session.fresh_dump().one(cls="ZoltTreeItem", label="Shutterfly", visible=True)
        session.click(row.rect[0] + 22, row.rect[1] + row.rect[3] // 2)
        for album in ("Holidays", "Pets"):
            session.wait_dump(lambda d: d.one(cls="ZoltTreeItem", label=album, visible=True),
                              what="the album %s in the tree" % album)
        session.wait_for(lambda: "/file/cat-t.jpg" in service.paths(), 60, "the thumbnails")
        session.wait_dump(lambda d: d.one(name="EnvelopeStatusBar", label="Shutterfly, 4 photos", visible=True),
                          what="the account's four photos in the photo area")
        session.screenshot("1-shutterfly-photos")

        # Two of the library's photos are ordered as prints.
        library = session.wait_dump(lambda d: d.one(cls="ZoltTreeItem", label="My Computer", visible=True),
                                    what="the library's row")
        session.click_record(library)
        media.wait_photos(session)
        grid = session.fresh_dump().one(cls="ThumbnailControl", visible=True)
        session.click(grid.rect[0] + 60, grid.rect[1] + 60)
        session.key("shift+Right")
        session.click_record(session.wait_dump(lambda d: d.one(id=ID_ORDER_PRINTS, visible=True),
                                               what="the order-prints tool"))
        window = session.wait_dump(lambda d: d.one(name="Upload Media", visible=True), what="the order window")
        expect(window.label.startswith("Order prints on Shutterfly"), "the window is titled %r" % window.label)
        session.wait_for(lambda: session.find_window("^Order prints on Shutterfly"), 30, "the order window on screen")
        session.screenshot("2-order-window")
        upload = [r for r in window.descendants() if r.id == ID_UPLOAD and r.visible]
        expect(upload, "no Upload button")
        session.click_record(upload[0])

        album = "Print orders " + datetime.date.today().strftime("%Y-%m-%d")
        session.wait_for(lambda: len(service.entries("UPLOAD")) == 2, 60, "both photos' uploads")
        for entry in service.entries("UPLOAD"):
            parts = {part["name"]: part for part in entry["parts"]}
            expect(parts["Image.AlbumName"]["text"] == album, "an upload went to %r" % parts["Image.AlbumName"])
            expect(parts["Image.Data"]["filename"] in ("photo0.jpg", "photo1.jpg", "photo2.jpg", "photo3.jpg",
                                                        "photo4.jpg"), "an upload sent %r" % parts["Image.Data"])
            expect(entry["signature"], "an upload's signature was refused")

        # Both up: the order of exactly those two, and its page on screen.
        session.wait_for(lambda: service.entries("ORDER"), 60, "the print order")
        order = service.entries("ORDER")
        expect(len(order) == 1, "%d print orders" % len(order))
        expect(sorted(order[0]["resources"]) == [service.base + "/file/up1.jpg", service.base + "/file/up2.jpg"],
               "the order lists %s" % order[0]["resources"])
        expect(order[0]["signature"] and order[0]["authorised"], "the order's signature was refused")
        session.wait_for(lambda: service.entries("ORDER-PAGE"), 60, "the order page")
        expect(service.entries("ORDER-PAGE")[-1]["signature"], "the order page's signature was refused")
        dialog = session.wait_dump(lambda d: d.one(cls="WebBrowserDialog", label="Login to Shutterfly...",
                                                   visible=True), what="the order page's window")
        session.wait_for(lambda: session.find_window("^Login to Shutterfly"), 30, "the order page on screen")
        session.wait_for(lambda: not black_blocks(session.screenshot(), dialog.rect), 30, "the order page drawn")
        session.screenshot("3-order-page")
        session.close_window(session.find_window("^Login to Shutterfly"))
        session.wait_dump(lambda d: not d.one(cls="WebBrowserDialog", visible=True), what="the order page to close")
        session.quit()
    finally:
        session.end()
        service.stop()


if __name__ == "__main__":
    sys.exit(run_case(print_orders, sys.argv[1], "print_orders"))
