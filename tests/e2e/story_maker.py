#!/usr/bin/env python3
"""My Diary, on the real program, over the library's photos:

0. Create > Story book opens the story editor on the book list ("My Books"),
   not the diaries; Close closes it;
1. Create > My diary opens the story editor on its projects tab with the
   diary list; choosing it again raises the same window;
2. New Diary: the name dialog makes "Holidays", whose cover page shows with
   its laid-out fields; a title typed over the placeholder is saved into the
   index "StoryMaker/Stories.xml" and the title's rich-text file;
3. New: the date picker's OK makes today's entry, whose text typed into the
   body is saved into the entry's body file;
4. the layout tab, still shown, offers the new entry's layouts, whose
   text-only layout moves the entry's fields up; the frames
   tab's "classic" frame is drawn around the page, and Save keeps both;
5. Close: the saved editor closes without a question.

The screen is 1280 x 800: the editor fits it whole.

Every click waits until its window is on the screen and laid out (its place
unchanged over two listings), and each click's effect is waited for: the
window it opens, or the file its save writes.
"""
import glob
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import SMALL_SCREEN, Session, distance, expect, run_case  # noqa: E402

ID_MY_DIARY_MENU = 6171  # Create > My diary
ID_STORY_BOOK_MENU = 6172  # Create > Story book
ID_BOOK_BOX, ID_DIARY_BOX = 128, 127
ID_NEW_DIARY, ID_NEW_PAGE, ID_SAVE, ID_CLOSE = 114, 116, 5003, 5100
ID_LAYOUT_PANEL, ID_BODY, ID_TITLE = 125, 170, 171
ID_FRAMES_TAB, ID_PAGE = 106, 124
# The band of the shipped "classic" frame.
CLASSIC_BAND = (201, 162, 39)
ID_NAME, ID_OK = 1231, 5100


def find(dump, top_cls, id=None, label=None):
    """The visible control of that id (or the top window itself) of the
    visible top window of that class."""
    for top in dump.tops:
        if top.cls != top_cls or not top.visible or (label is not None and top.label != label):
            continue
        if id is None:
            return top
        for record in top.descendants():
            if record.id == id and record.visible:
                return record
    return None


def settled(session, top_cls, id=None, label=None, what="the control"):
    """The control once its window is mapped and its place no longer moves."""
    def stable():
        first = session.fresh_dump()
        second = session.fresh_dump()
        a, b = find(first, top_cls, id, label), find(second, top_cls, id, label)
        return b if a and b and a.rect == b.rect and b.rect[2] > 0 and b.rect[3] > 0 else None
    return session.wait_for(stable, 60, what + " laid out on the screen")


def table_cell(dump, picture):
    """The visible cell of the editor's layout or frame table showing that
    picture (a cell is named by its picture's path)."""
    editor = find(dump, "VDStoryMaker")
    for record in editor.descendants() if editor else ():
        if record.cls == "wxStaticBitmap" and record.visible and record.name.endswith("/" + picture):
            return record
    return None


def field_top(dump, id):
    """How far a field of the page stands below the page's top."""
    page, field = find(dump, "VDStoryMaker", ID_PAGE), find(dump, "VDStoryMaker", id)
    return field.rect[1] - page.rect[1] if page and field else None


def story_files(session):
    found = glob.glob(os.path.join(session.home, ".local", "share", "*", "StoryMaker"))
    expect(len(found) == 1, "the story folders are %s" % found)
    return found[0]


def wait_file_text(session, path_pattern, text, what):
    def has():
        for path in glob.glob(path_pattern):
            if text in open(path, encoding="utf-8", errors="replace").read():
                return path
        return None
    return session.wait_for(has, 30, what)


def story_maker(program):
    session = Session(program, "story_maker", screen=SMALL_SCREEN)
    try:
        media.start_after_first_import(session)
        session.leave_home()
        media.wait_photos(session)

        # 0. The story book: the editor in its book mode.
        expect(session.choose_menu_command(ID_STORY_BOOK_MENU) == "sent", "Create > Story book could not be chosen")
        books = settled(session, "VDStoryMaker", what="the story editor for a book")
        expect(books.label == "My Books", "the story book's editor is titled %r" % books.label)
        dump = session.fresh_dump()
        expect(find(dump, "VDStoryMaker", ID_BOOK_BOX), "the book list is not shown")
        expect(not find(dump, "VDStoryMaker", ID_DIARY_BOX), "the diary list is shown for a story book")
        session.screenshot("0-story-book")
        session.click_record(settled(session, "VDStoryMaker", ID_CLOSE, what="Close"))
        session.wait_dump(lambda d: not [r for r in d.tops if r.cls == "VDStoryMaker"], what="the book editor to close")

        # 1. The editor, once however often it is asked for.
        expect(session.choose_menu_command(ID_MY_DIARY_MENU) == "sent", "Create > My diary could not be chosen")
        editor = settled(session, "VDStoryMaker", what="the story editor")
        expect(editor.label == "My Diary", "the editor's title is %r" % editor.label)
        x, y, w, h = editor.rect
        expect(x >= 0 and y >= 0 and x + w <= 1280 and y + h <= 800, "the editor is off the screen: %s" %
               (editor.rect,))
        expect(os.path.isfile(os.path.join(story_files(session), "Stories.xml")), "no story index")
        session.screenshot("1-my-diary")
        expect(session.choose_menu_command(ID_MY_DIARY_MENU) == "sent", "Create > My diary could not be chosen again")
        session.wait_dump(lambda d: find(d, "VDStoryMaker"), what="the story editor raised")
        expect(len([r for r in session.fresh_dump().tops if r.cls == "VDStoryMaker"]) == 1,
               "a second story editor opened")

        # 2. A new diary, its cover's title typed and saved.
        session.click_record(settled(session, "VDStoryMaker", ID_NEW_DIARY, what="New Diary"))
        field = settled(session, "DlgCreateProject", ID_NAME, what="the name dialog")
        session.click_record(field)
        session.type_text("Holidays")
        session.key("Return")
        title = settled(session, "VDStoryMaker", ID_TITLE, label="My Diary - Holidays", what="the cover's title")
        expect(find(session.fresh_dump(), "VDStoryMaker", ID_LAYOUT_PANEL), "the layout tab is not shown")
        session.screenshot("2-cover")
        session.click_record(title)
        session.type_text("Summer by the sea")
        session.click_record(settled(session, "VDStoryMaker", ID_SAVE, what="Save"))
        folder = story_files(session)
        wait_file_text(session, os.path.join(folder, "Stories.xml"), 'name="Holidays"', "the diary in the index")
        wait_file_text(session, os.path.join(folder, "Holidays", "Cover page_title.xml"), "Summer by the sea",
                       "the saved title")

        # 3. Today's entry, its body written and saved.
        session.click_record(settled(session, "VDStoryMaker", ID_NEW_PAGE, what="New"))
        ok = settled(session, "DlgDiaryDatePicker", ID_OK, what="the date picker")
        session.screenshot("3-date-picker")
        session.click_record(ok)
        today = time.strftime("%d, %Y")
        body = settled(session, "VDStoryMaker", ID_BODY, what="the entry's body")
        session.wait_dump(lambda d: not find(d, "DlgDiaryDatePicker"), what="the date picker closed")
        wait_file_text(session, os.path.join(folder, "Stories.xml"), today, "the entry in the index")
        session.click_record(body)
        session.type_text("We swam all day.")
        session.click_record(settled(session, "VDStoryMaker", ID_SAVE, what="Save"))
        wait_file_text(session, os.path.join(folder, "Holidays", "*%s_body.xml" % today), "We swam all day.",
                       "the saved entry")
        session.screenshot("3-entry")

        # 4. The text-only layout and the classic frame, saved with the entry.
        # The layout tab, shown since the diary was made, offers the new
        # entry's layouts at once.
        expect(find(session.fresh_dump(), "VDStoryMaker", ID_LAYOUT_PANEL), "the layout tab is not shown")
        session.wait_dump(lambda d: table_cell(d, "DiaryPage.png") and table_cell(d, "DiaryText.png"),
                          what="the entry layouts")
        before = field_top(session.fresh_dump(), ID_BODY)
        session.click_record(session.wait_dump(lambda d: table_cell(d, "DiaryText.png"), what="DiaryText"))
        session.wait_dump(lambda d: field_top(d, ID_BODY) not in (None, before), what="the body moved up")
        expect(field_top(session.fresh_dump(), ID_BODY) < before, "the body did not move up")
        session.screenshot("4-layout")
        session.click_record(settled(session, "VDStoryMaker", ID_FRAMES_TAB, what="the frames tab"))
        session.click_record(session.wait_dump(lambda d: table_cell(d, "classic.png"), what="the classic frame"))
        page = find(session.fresh_dump(), "VDStoryMaker", ID_PAGE)
        probe = (page.rect[0] + 5, page.rect[1] + page.rect[3] // 2)
        session.wait_for(lambda: distance(session.screenshot().pixel(*probe), CLASSIC_BAND) < 30, 30,
                         "the frame on the page")
        session.screenshot("4-frame")
        session.click_record(settled(session, "VDStoryMaker", ID_SAVE, what="Save"))
        wait_file_text(session, os.path.join(folder, "Stories.xml"), 'template="DiaryText"', "the entry's layout")
        wait_file_text(session, os.path.join(folder, "Stories.xml"), "StoryFrames/classic.png", "the entry's frame")

        # 5. Nothing left to save: Close closes.
        session.click_record(settled(session, "VDStoryMaker", ID_CLOSE, what="Close"))
        session.wait_dump(lambda d: not [r for r in d.tops if r.cls == "VDStoryMaker"], what="the editor to close")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(story_maker, sys.argv[1], "story_maker"))
