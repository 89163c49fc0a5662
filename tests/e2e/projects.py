#!/usr/bin/env python3
"""The creative projects, on the real program, over the library's photos:

1. Create > Stickers opens the sticker editor on the photo area's photos, with
   its title and tabs; choosing it again raises the same window;
2. New project: the name dialog makes "Labels", whose file is written in the
   documents folder's "Stickers" at once, and the Edit tab shows;
3. Set Image hides the editor and opens the photo chooser over the photos:
   a crop rectangle with its Apply panel, then OK stores the cropped photo in
   "Stickers/Images" and the editor shows again with it as its background;
4. Save, and the editor closes without a question.
"""
import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Failure, Session, run_case  # noqa: E402

ID_STICKERS = 6173  # Create > Stickers, and the photo area's tool
ID_NEW_PROJECT, ID_SET_IMAGE, ID_SAVE, ID_EDIT_TAB = 10031, 10003, 10019, 10026
ID_NAME = 1231
ID_CROP, ID_OK, ID_APPLY_PANEL = 10014, 5100, 10055


def expect(condition, message):
    if not condition:
        raise Failure(message)


def in_window(record, id, visible=True):
    found = [r for r in record.descendants() if r.id == id and (r.visible or not visible)]
    expect(found, "no control %d in %s" % (id, record.name))
    return found[0]


def chooser_record(dump):
    return dump.one(name="Stickers SelectImage", visible=True)


def ok_enabled(dump):
    chooser = chooser_record(dump)
    return chooser and [r for r in chooser.descendants() if r.id == ID_OK and r.enabled]


def stickers_windows(dump):
    return [r for r in dump.tops if r.cls == "VDStickers"]


def projects(program):
    session = Session(program, "projects")
    try:
        documents = session.user_folder("Documents")
        media.start_after_first_import(session)
        grid = media.show_photos(session)
        session.click(grid.rect[0] + 60, grid.rect[1] + 60)

        # 1. The sticker editor, once however often it is asked for.
        expect(session.choose_menu_command(ID_STICKERS) == "sent", "Create > Stickers could not be chosen")
        editor = session.wait_dump(lambda d: d.one(cls="VDStickers", visible=True), what="the sticker editor")
        expect(editor.label == "Stickers", "the editor's title is %r" % editor.label)
        for folder in ("Stickers", "Stickers/Images"):
            expect(os.path.isdir(os.path.join(documents, folder)), "no folder %s" % folder)
        session.screenshot("1-stickers")

        # 2. A new project named in the name dialog.
        session.click_record(in_window(editor, ID_NEW_PROJECT))
        dialog = session.wait_dump(lambda d: d.one(cls="DlgStckCreateProject", visible=True), what="the name dialog")
        session.click_record(in_window(dialog, ID_NAME))
        session.type_text("Labels")
        session.screenshot("2-new-project")
        session.key("Return")
        editor = session.wait_dump(lambda d: d.one(cls="VDStickers", label="Stickers Project: Labels", visible=True),
                                   what="the new project")
        expect(os.path.isfile(os.path.join(documents, "Stickers", "Labels.xml")), "Labels.xml was not written")
        session.screenshot("2-edit-tab")

        # 3. The photo chooser: a crop, applied, then OK.
        session.click_record(in_window(editor, ID_SET_IMAGE))
        chooser = session.wait_dump(lambda d: not d.one(cls="VDStickers", visible=True) and chooser_record(d),
                                    what="the photo chooser")
        expect(chooser.label.startswith("Select image"), "the chooser's title is %r" % chooser.label)
        chooser = session.wait_dump(lambda d: ok_enabled(d) and chooser_record(d), what="the photo loaded")
        session.screenshot("3-chooser")
        session.click_record(in_window(chooser, ID_CROP))
        panel = session.wait_dump(lambda d: d.one(id=ID_APPLY_PANEL, visible=True), what="the Apply panel")
        session.screenshot("3-crop-rectangle")
        apply_button = [r for r in panel.descendants() if r.id == ID_OK and r.visible]
        expect(apply_button, "the panel has no Apply")
        session.click_record(apply_button[0])
        chooser = session.wait_dump(lambda d: not d.one(id=ID_APPLY_PANEL, visible=True) and ok_enabled(d) and
                                    chooser_record(d), what="the crop applied")
        session.screenshot("3-cropped")
        ok = [r for r in chooser.descendants() if r.id == ID_OK and r.visible and r.cls != "wxButton"]
        session.click_record(ok[0])
        session.wait_dump(lambda d: not chooser_record(d) and d.one(cls="VDStickers", visible=True),
                          what="the editor back")
        saved = glob.glob(os.path.join(documents, "Stickers", "Images", "SBImage*.jpg"))
        expect(len(saved) == 1, "the chooser stored %s" % saved)
        shape = subprocess.run(["identify", "-format", "%wx%h", saved[0]], stdout=subprocess.PIPE, text=True).stdout
        # The 400 x 300 photo, cut to the middle half of what was shown.
        expect(shape == "200x150", "the stored photo is %s" % shape)
        session.screenshot("3-stickers-with-photo")

        # Asked for again, the same editor comes up.
        expect(session.choose_menu_command(ID_STICKERS) == "sent", "Create > Stickers could not be chosen again")
        session.wait_dump(lambda d: d.one(cls="VDStickers", visible=True), what="the sticker editor raised")
        expect(len(stickers_windows(session.fresh_dump())) == 1, "a second sticker editor opened")

        # 4. Saved, the editor closes without asking.
        editor = session.fresh_dump().one(cls="VDStickers", visible=True)
        session.click_record(in_window(editor, ID_SAVE))
        project = os.path.join(documents, "Stickers", "Labels.xml")
        session.wait_for(lambda: os.path.basename(saved[0]) in open(project).read(), 30, "the photo in the project")
        window = session.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(session.process.pid),
                              "--name", "^Stickers Project"]).split()[0]
        session.close_window(window)
        session.wait_dump(lambda d: not stickers_windows(d), what="the editor to close")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(projects, sys.argv[1], "projects"))
