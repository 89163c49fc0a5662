#!/usr/bin/env python3
"""The creative projects, on the real program, over the library's photos:

1. Create > Stickers opens the sticker editor on the photo area's photos, with
   its title and tabs; choosing it again raises the same window;
2. New project: the name dialog makes "Labels", whose file is written in the
   documents folder's "Stickers" at once, and the Edit tab shows;
3. Set Image hides the editor and opens the photo chooser over the photos:
   a crop rectangle with its Apply panel, then OK stores the cropped photo in
   "Stickers/Images" and the editor shows again with it as its background,
   which fills the label to its cut line on every side though its shape is
   another; Add Text with a line longer than the label draws it smaller,
   within the label;
4. Save, and the editor closes without a question.
"""
import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Failure, Session, distance, expect, run_case  # noqa: E402

ID_STICKERS = 6173  # Create > Stickers, and the photo area's tool
ID_NEW_PROJECT, ID_SET_IMAGE, ID_SAVE, ID_EDIT_TAB = 10031, 10003, 10019, 10026
ID_PAGE, ID_ADD_TEXT, ID_TEXT_FIELD = 10001, 10006, 10007
ID_NAME = 1231
ID_CROP, ID_OK, ID_APPLY_PANEL = 10014, 5100, 10055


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


def design_span(image, page, vertical):
    """The first and last pixel of the label drawn in the sticker page, along
    its middle row (or column): where it differs from the page's background."""
    x, y, w, h = page.rect
    background = image.pixel(x + 2, y + 2)
    if vertical:
        line = [(x + w // 2, py) for py in range(y, y + h)]
    else:
        line = [(px, y + h // 2) for px in range(x, x + w)]
    drawn = [i for i, (px, py) in enumerate(line) if distance(image.pixel(px, py), background) > 12]
    expect(drawn, "no label drawn in the sticker page")
    return line[drawn[0]], line[drawn[-1]]


def photo_gaps(image, page):
    """Points just inside the label's cut line, on its middle row and column,
    where the photo does not show (the page's white instead)."""
    (left, row), (right, _) = design_span(image, page, False)
    (column, top), (_, bottom) = design_span(image, page, True)
    inside = [(left + 4, row), (right - 4, row), (column, top + 4), (column, bottom - 4)]
    inside += [(px, row) for px in range(left + 4, right - 4, 6)]
    return [p for p in inside if distance(image.pixel(*p), (255, 255, 255)) < 40]


def dark(pixel):
    return max(pixel) < 70


def ink_across(image, page):
    """How far across the label its dark pixels reach, as a fraction."""
    (left, row), (right, _) = design_span(image, page, False)
    (_, top), (_, bottom) = design_span(image, page, True)
    reach = [px for py in range(top, bottom + 1, 2) for px in range(left, right + 1) if dark(image.pixel(px, py))]
    return (max(reach) - left) / max(1, right - left) if reach else 0


def ink_beyond(image, page, margin):
    """Dark pixels of the label (text and its frame) less than margin pixels
    from its right or bottom edge."""
    (left, _), (right, _) = design_span(image, page, False)
    (_, top), (_, bottom) = design_span(image, page, True)
    return [(px, py) for py in range(top, bottom + 1, 2) for px in range(left, right + 1)
            if (px > right - margin or py > bottom - margin) and dark(image.pixel(px, py))]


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
        # The 4:3 photo on the long label: it fills the label, no strip beside
        # it. Both faults of the label's drawing are told together.
        faults = []
        editor = session.fresh_dump().one(cls="VDStickers", visible=True)
        page = in_window(editor, ID_PAGE)
        try:
            session.wait_for(lambda: not photo_gaps(session.screenshot(), page), 30, "the photo over the label")
        except Failure:
            faults.append("the photo leaves the label white at %s" % photo_gaps(session.screenshot(), page)[:5])
        session.screenshot("3-stickers-with-photo")

        # A line longer than the label, at the default 24 points, shrinks to
        # end within it: drawn across the label, short of its edge.
        session.click_record(in_window(editor, ID_ADD_TEXT))
        session.wait_dump(lambda d: [r for r in d.find(id=ID_TEXT_FIELD) if r.visible and r.enabled],
                          what="the text field enabled")
        session.type_text("Garden 2026 summer party at Elm Road number 20")
        session.wait_for(lambda: ink_across(session.screenshot(), page) > 0.85, 30, "the long text drawn")
        beyond = ink_beyond(session.screenshot("3-stickers-with-text"), page, 8)
        if beyond:
            faults.append("the text runs to the label's edge at %s" % beyond[:5])
        expect(not faults, "; ".join(faults))

        # Asked for again, the same editor comes up.
        expect(session.choose_menu_command(ID_STICKERS) == "sent", "Create > Stickers could not be chosen again")
        session.wait_dump(lambda d: d.one(cls="VDStickers", visible=True), what="the sticker editor raised")
        expect(len(stickers_windows(session.fresh_dump())) == 1, "a second sticker editor opened")

        # 4. Saved, the editor closes without asking.
        editor = session.fresh_dump().one(cls="VDStickers", visible=True)
        session.click_record(in_window(editor, ID_SAVE))
        project = os.path.join(documents, "Stickers", "Labels.xml")
        session.wait_for(lambda: os.path.basename(saved[0]) in open(project).read(), 30, "the photo in the project")
        window = session.find_window("^Stickers Project")
        expect(window, "the sticker editor's window is not shown")
        session.close_window(window)
        session.wait_dump(lambda d: not stickers_windows(d), what="the editor to close")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(projects, sys.argv[1], "projects"))
