#!/usr/bin/env python3
"""The print projects print to a file through the desktop's print dialog,
on the real program run by an ordinary user, whom the file mode stops:

for the scrapbook, the stickers and the story book in turn, over the
photo area's photos,
1. the Create menu opens the editor and New makes a project "Trip", named in
   the name dialog, which has the keyboard;
2. the editor's print tab, then Print (Print all in the story book), opens
   the print dialog, which has the keyboard; a click on its first printer
   chooses printing to a file and Return prints; the PDF is written in the documents folder, which the
   dialog offered, and pdfinfo reads its pages;
3. the editor is closed.
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from keyboard_road import keyboard_in  # noqa: E402
from protected_song import ordinary_user  # noqa: E402
from story_maker import find, settled  # noqa: E402
from zmsession import Session, expect, run_case  # noqa: E402

ID_NAME = 1231
# Where the print dialog shows its first printer: below its tabs and the
# list's header.
PRINTER_ROW = (100, 88)

# name, Create menu command, editor class, New, name dialog class, print tab,
# print button
EDITORS = [
    ("scrapbook", 6170, "VDScrapBook", 10031, "DlgSBCreateProject", 10028, 10044),
    ("stickers", 6173, "VDStickers", 10031, "DlgStckCreateProject", 10028, 10044),
    ("story book", 6172, "VDStoryMaker", 113, "DlgCreateProject", 108, 5010),
]


def pdf_pages(path):
    """The pages pdfinfo reads in the file; 0 when it reads none."""
    info = subprocess.run(["pdfinfo", path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    pages = re.search(r"^Pages:\s+(\d+)", info.stdout, re.M)
    return int(pages.group(1)) if info.returncode == 0 and pages else 0


def pdf_files(session):
    found = []
    for folder, _, names in os.walk(session.home):
        found += [os.path.join(folder, n) for n in names if n.endswith(".pdf")]
    return found


def print_project(session, documents, editor):
    name, menu, cls, new, dialog_cls, print_tab, print_button = editor
    step = name.replace(" ", "-")

    # 1. The editor and a new project.
    expect(session.choose_menu_command(menu) == "sent", "the %s could not be chosen" % name)
    session.click_record(settled(session, cls, new, what="New in the %s" % name))
    field = settled(session, dialog_cls, ID_NAME, what="the %s's name dialog" % name)
    session.click_record(field)
    keyboard_in(session, "^%s$" % re.escape(find(session.fresh_dump(), dialog_cls).label), "the name dialog")
    session.type_text("Trip")
    session.key("Return")
    session.wait_dump(lambda d: not find(d, dialog_cls) and (find(d, cls) or None) and
                      "Trip" in find(d, cls).label, what="the %s's new project" % name)
    session.screenshot("1-%s-project" % step)

    # 2. Printed to a file from the print dialog.
    session.click_record(settled(session, cls, print_tab, what="the %s's print tab" % name))
    before = pdf_files(session)
    session.click_record(settled(session, cls, print_button, what="the %s's Print button" % name))
    dialog = keyboard_in(session, "^Print$", "the print dialog")
    # The dialog gives the keyboard to its page range, which the printout
    # set: a click chooses the first printer of the list, printing to a
    # file, which then has the keyboard, and Return prints.
    place = dict(line.split("=") for line in session.run(["xdotool", "getwindowgeometry", "--shell",
                                                           dialog]).split())
    session.click(int(place["X"]) + PRINTER_ROW[0], int(place["Y"]) + PRINTER_ROW[1])
    session.screenshot("2-%s-print-dialog" % step)
    session.key("Return")

    def printed():
        new = [p for p in pdf_files(session) if p not in before]
        return new[0] if new and pdf_pages(new[0]) >= 1 else None
    pdf = session.wait_for(printed, 60, "a PDF printed by the %s" % name)
    expect(os.path.dirname(pdf) == documents, "the %s printed %s, not into the documents folder" % (name, pdf))
    os.remove(pdf)

    # 3. Closed.
    editor_window = session.find_window("Trip")
    expect(editor_window, "the %s's window is not on the screen" % name)
    session.close_window(editor_window)
    session.wait_dump(lambda d: not [r for r in d.tops if r.cls == cls], what="the %s to close" % name)


def project_printing(program):
    session = Session(program, "project_printing", user=ordinary_user())
    try:
        documents = session.user_folder("Documents")
        media.start_after_first_import(session)
        # The Create menu's projects take the photo area's photos.
        grid = media.show_photos(session)
        session.click(grid.rect[0] + 60, grid.rect[1] + 60)
        for editor in EDITORS:
            print_project(session, documents, editor)
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(project_printing, sys.argv[1], "project_printing"))
