#!/usr/bin/env python3
"""The scrapbook editor, on the real program, over the library's photos:

1. Create > Scrapbook opens the editor on the photo area's photos; choosing it
   again raises the same window;
2. New: the name dialog makes "Trip", whose folder and file are written in the
   documents folder's "ScrapBook" at once, and the design tab shows;
3. Add makes a second page, with its tile;
4. Add Image on the edit tab hides the editor and opens the photo chooser;
   its OK stores the photo in "Trip/Images" and the editor shows again;
5. Save writes both pages and the picture, and the editor closes without a
   question.

Each click's effect is waited for.
"""
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Session, expect, run_case  # noqa: E402

ID_SCRAPBOOK = 6170  # Create > Scrapbook, and the photo area's tool
ID_NEW_PROJECT, ID_ADD_PAGE, ID_PAGE_TILES, ID_EDIT_TAB = 10031, 10057, 10054, 10026
ID_ADD_IMAGE, ID_SAVE = 10003, 10020
ID_NAME = 1231
ID_OK = 5100


def visible_control(record, id):
    found = [r for r in record.descendants() if r.id == id and r.visible] if record else []
    return found[0] if found else None


def editor_record(dump, label=None):
    return dump.one(cls="VDScrapBook", visible=True, label=label) if label else \
        dump.one(cls="VDScrapBook", visible=True)


def chooser_record(dump):
    return dump.one(name="Scrapbook SelectImage", visible=True)


def click_shown(session, find, what):
    """Clicks the record find(dump) gives once a listing has it; the click
    waits until the record stands still."""
    session.click_record(session.wait_dump(lambda d: find(d), what=what))


def tile_count(dump):
    tiles = dump.one(id=ID_PAGE_TILES, visible=True)
    return len([r for r in tiles.descendants() if r.cls == "wxStaticBitmap"]) if tiles else 0


def scrapbook(program):
    session = Session(program, "scrapbook")
    try:
        documents = session.user_folder("Documents")
        media.start_after_first_import(session)
        grid = media.show_photos(session)
        session.click(grid.rect[0] + 60, grid.rect[1] + 60)

        # 1. The editor, once however often it is asked for.
        expect(session.choose_menu_command(ID_SCRAPBOOK) == "sent", "Create > Scrapbook could not be chosen")
        editor = session.wait_dump(lambda d: editor_record(d), what="the scrapbook editor")
        expect(editor.label == "Scrapbook", "the editor's title is %r" % editor.label)
        expect(os.path.isdir(os.path.join(documents, "ScrapBook")), "no folder ScrapBook")
        session.screenshot("1-scrapbook")
        expect(session.choose_menu_command(ID_SCRAPBOOK) == "sent", "Create > Scrapbook could not be chosen again")
        session.wait_dump(lambda d: editor_record(d), what="the editor raised")
        expect(len([r for r in session.fresh_dump().tops if r.cls == "VDScrapBook"]) == 1,
               "a second scrapbook editor opened")

        # 2. A new project named in the name dialog.
        click_shown(session, lambda d: visible_control(editor_record(d), ID_NEW_PROJECT), "the New button")
        dialog = lambda d: d.one(cls="DlgSBCreateProject", visible=True)  # noqa: E731
        click_shown(session, lambda d: visible_control(dialog(d), ID_NAME), "the name field")
        session.type_text("Trip")
        session.screenshot("2-new-project")
        session.key("Return")
        session.wait_dump(lambda d: editor_record(d, "Scrapbook: Trip") and not dialog(d), what="the new project")
        project = os.path.join(documents, "ScrapBook", "Trip")
        expect(os.path.isfile(os.path.join(project, "Scrapbook.xml")), "Scrapbook.xml was not written")
        expect(os.path.isdir(os.path.join(project, "Images")), "no Images folder")
        session.wait_dump(lambda d: tile_count(d) == 1, what="the first page's tile")
        session.screenshot("2-design-tab")

        # 3. A second page.
        click_shown(session, lambda d: visible_control(editor_record(d), ID_ADD_PAGE), "the Add page button")
        session.wait_dump(lambda d: tile_count(d) == 2, what="the second page's tile")
        session.screenshot("3-two-pages")

        # 4. A picture through the photo chooser, from the edit tab.
        click_shown(session, lambda d: visible_control(editor_record(d), ID_EDIT_TAB), "the edit tab")
        click_shown(session, lambda d: visible_control(editor_record(d), ID_ADD_IMAGE), "the Add Image button")
        session.wait_dump(lambda d: not editor_record(d) and chooser_record(d), what="the photo chooser")
        # A cut-out template chosen, the picture can be taken.
        template = lambda d: [r for r in chooser_record(d).descendants()  # noqa: E731
                              if r.cls == "wxStaticBitmap" and r.visible and r.name.endswith("/oval.png")] \
            if chooser_record(d) else None
        click_shown(session, lambda d: (template(d) or [None])[0], "the oval template")
        ok = lambda d: [r for r in chooser_record(d).descendants()  # noqa: E731
                        if r.id == ID_OK and r.visible and r.enabled and r.cls != "wxButton"] \
            if chooser_record(d) else None
        session.wait_dump(ok, what="the photo loaded")
        session.screenshot("4-chooser")
        click_shown(session, lambda d: (ok(d) or [None])[0], "the chooser's OK")
        session.wait_dump(lambda d: not chooser_record(d) and editor_record(d), what="the editor back")
        saved = glob.glob(os.path.join(project, "Images", "SBImage*.png"))
        expect(len(saved) == 1, "the chooser stored %s" % saved)
        session.screenshot("4-page-with-photo")

        # 5. Saved, the editor closes without asking.
        click_shown(session, lambda d: visible_control(editor_record(d), ID_SAVE), "the Save button")
        xml = os.path.join(project, "Scrapbook.xml")

        def written():
            text = open(xml, encoding="utf-8").read()
            return os.path.basename(saved[0]) in text and "<Page2>" in text
        session.wait_for(written, 30, "both pages and the picture in the project")
        session.close_window(session.wait_for(lambda: session.find_window("^Scrapbook: Trip"), 30, "the editor"))
        session.wait_dump(lambda d: not [r for r in d.tops if r.cls == "VDScrapBook"], what="the editor to close")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(scrapbook, sys.argv[1], "scrapbook"))
