#!/usr/bin/env python3
"""E-mailing photos, on the real program, with a recording stand-in of the
desktop's mail program (xdg-email) first on the PATH:

1. the photos of the library, all selected, and the E-mail tool of the photo
   area: the "Email Wizard" window over them, with its title, the four
   sizes and the Settings..., Cancel and Send buttons;
2. Settings... and Back move between its pages;
3. Send: the wizard closes and the mail program receives one shrunk JPEG
   copy of each photo as an attachment;
4. an SMTP provider of one's own added on the Advanced page, chosen as the
   default, and Send leading to the compose page.
"""
import os
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Session, black_blocks, expect, run_case  # noqa: E402

ID_EMAIL = 6112  # the photo area's E-mail tool
ID_SETTINGS, ID_CANCEL, ID_SEND, ID_BACK = 10010, 10011, 10012, 10039
ID_WEBMAIL, ID_ADVANCED, ID_MAIN = 10014, 10016, 10040
ID_DESCRIPTION, ID_SERVER, ID_SAVE_PROVIDER = 10021, 10023, 10031
ID_COMPOSE_SEND = 10034
SIZES = ["Small (faster download) (640 x 480)", "Medium (1024 x 768)", "Large (1600 x 1200)", "Original size"]


def install_stub(session):
    """An xdg-email that writes its arguments, one a line, to a file."""
    folder = os.path.join(session.home, "stub-bin")
    os.makedirs(folder, exist_ok=True)
    log = os.path.join(session.home, "mail-arguments.txt")
    stub = os.path.join(folder, "xdg-email")
    with open(stub, "w") as file:
        file.write('#!/bin/sh\nfor a in "$@"; do printf \'%%s\\n\' "$a"; done > "%s.tmp"\nmv "%s.tmp" "%s"\n'
                   % (log, log, log))
    os.chmod(stub, stat.S_IRWXU)
    session.env["PATH"] = folder + os.pathsep + session.env.get("PATH", "")
    return log


def button(wizard, id):
    found = [r for r in wizard.descendants() if r.id == id and r.visible]
    expect(found, "no button %d on the wizard's page" % id)
    return found[0]


def wait_button(session, id, what):
    """The wizard once the button shows on its page."""
    def shown(dump):
        wizard = dump.one(name="Email Wizard", visible=True)
        return wizard if wizard and [r for r in wizard.descendants() if r.id == id and r.visible] else None
    return session.wait_dump(shown, what=what)


def email(program):
    session = Session(program, "email")
    try:
        log = install_stub(session)
        media.start_after_first_import(session)
        page = session.wait_dump(lambda d: d.one(cls="HomePage", visible=True), what="the home page")
        session.wait_for(lambda: not black_blocks(session.screenshot(), page.rect), 30, "the painted home page")
        grid = media.show_photos(session)

        # 1. All photos selected, then the E-mail tool.
        session.click(grid.rect[0] + 60, grid.rect[1] + 60)
        session.key("ctrl+a")
        session.click_record(session.fresh_dump().one(id=ID_EMAIL, visible=True))
        wizard = session.wait_dump(lambda d: d.one(name="Email Wizard", visible=True), what="the e-mail wizard")
        expect(wizard.label == "Email photos (%d photos)" % media.PHOTO_COUNT, "the title is %r" % wizard.label)
        labels = [r.label for r in wizard.descendants() if r.visible]
        expect("Resize photos:" in labels, "no page title among %s" % labels)
        for size in SIZES:
            expect(size in labels, "no size %r among %s" % (size, labels))
        for id in (ID_SETTINGS, ID_CANCEL, ID_SEND):
            button(wizard, id)
        session.screenshot("1-email-photos-page")

        # 2. Settings... shows the sending-method page; Back the photos page.
        session.click_record(button(wizard, ID_SETTINGS))
        wizard = wait_button(session, ID_BACK, "the sending-method page")
        session.screenshot("2-email-method-page")
        session.click_record(button(wizard, ID_BACK))
        wizard = wait_button(session, ID_SEND, "the photos page again")

        # 3. Send: the mail program gets a small copy of every photo.
        session.click_record(button(wizard, ID_SEND))
        session.wait_for(lambda: os.path.exists(log), 60, "the mail program to be called")
        session.wait_dump(lambda d: not d.one(name="Email Wizard", visible=True), what="the wizard to close")
        with open(log) as file:
            arguments = file.read().splitlines()
        expect(arguments[0::2] == ["--attach"] * media.PHOTO_COUNT, "the mail program got %s" % arguments)
        for copy in arguments[1::2]:
            shape = subprocess.run(["identify", "-format", "%m %wx%h", copy], stdout=subprocess.PIPE,
                                   text=True).stdout
            # The 400 x 300 photos are never enlarged.
            expect(shape == "JPEG 400x300", "the copy %s is %r" % (copy, shape))
            exif = subprocess.run(["exiv2", "-q", "-pa", copy], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  text=True).stdout
            expect(exif == "", "the copy %s carries the photo's metadata: %s" % (copy, exif))
        session.screenshot("3-email-sent")

        # 4. A provider of one's own: Settings..., Advanced, the provider's
        #    server, Save; webmail chosen as the default; the compose page.
        session.click_record(session.fresh_dump().one(id=ID_EMAIL, visible=True))
        wizard = wait_button(session, ID_SETTINGS, "the wizard again")
        session.click_record(button(wizard, ID_SETTINGS))
        wizard = wait_button(session, ID_ADVANCED, "the sending-method page")
        session.click_record(button(wizard, ID_ADVANCED))
        wizard = wait_button(session, ID_SAVE_PROVIDER, "the add-provider page")
        session.click_record(button(wizard, ID_DESCRIPTION))
        session.type_text("Home server")
        session.click_record(button(wizard, ID_SERVER))
        session.type_text("smtp.example.test")
        session.screenshot("4-email-add-provider-page")
        session.click_record(button(wizard, ID_SAVE_PROVIDER))
        wizard = wait_button(session, ID_ADVANCED, "the sending-method page after Save")
        session.wait_for(lambda: "SMTP=smtp.example.test" in open(session.data_file("Config.txt")).read(), 30,
                         "the provider in the settings")
        session.click_record(button(wizard, ID_WEBMAIL))
        session.screenshot("4-email-method-page")
        session.click_record(button(wizard, ID_MAIN))
        wizard = wait_button(session, ID_SEND, "the photos page after Save")
        session.wait_for(lambda: "IsWebmail=1" in open(session.data_file("Config.txt")).read(), 30,
                         "webmail as the default")
        session.click_record(button(wizard, ID_SEND))
        wizard = wait_button(session, ID_MAIN, "the sending-method page, sending")
        session.click_record(button(wizard, ID_MAIN))
        wizard = wait_button(session, ID_COMPOSE_SEND, "the compose page")
        labels = [r.label for r in wizard.descendants() if r.visible]
        expect("Compose email from smtp.example.test" in labels, "the compose title is missing: %s" % labels)
        session.screenshot("4-email-compose-page")
        session.close_window(session.wait_for(lambda: session.find_window("^Email photos"), 30, "the wizard"))
        session.wait_dump(lambda d: not d.one(name="Email Wizard", visible=True), what="the wizard to close")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(email, sys.argv[1], "email"))
