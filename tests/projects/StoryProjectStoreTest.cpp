/*
 * Runs StoryProjectStore on index and template files written as literal XML, and checks what it
 * finds, changes and deletes. Typically a test writes its files, makes a store, selects a project
 * through m_projectName and m_projectType, and then asks for chapters, pages, boxes or colours.
 * Page 0 is the project's own element; later pages are its chapters, in file order for a book and
 * by sorted date for a diary. Inserting changes only memory until Save, whereas deleting a project
 * or chapter also updates the index on disk.
 */
#include "core/ProgramFolders.h"
#include "projects/StoryProjectStore.h"
#include "tests/core/Sandbox.h"
#include "tests/projects/ProjectsTestSupport.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/log.h>

#include <sys/stat.h>

namespace {

// Holds the irregular input the layout test needs: a margin with a leading space and a unit, two
// picture boxes in one template, a text box without width and height, and a chapter section that
// names a default for books but none for diaries.
const char* const kTemplates =
    "<?xml version='1.0' encoding='utf-8'?>\n"
    "<T MarginHoriz='25' MarginVert=' 30px'>\n"
    " <CoverTemplates><defaultBook name='BookCover'/><default name='DiaryCover'/>\n"
    "  <template name='BookCover'><layout>\n"
    "   <a type='RichText' src='title' posX='-1' posY='40' width='300' height='60'/>\n"
    "   <b type='Image' posX='10' posY='120' width='200' height='150'/>\n"
    "   <c type='Image' posX='99' posY='99' width='99' height='99'/>\n"
    "   <d type='RichText' src='author' posX='5' posY='360'/>\n"
    "  </layout></template>\n"
    " </CoverTemplates>\n"
    " <Templates><defaultBook name='Chapter'/>\n"
    "  <template name='Chapter'><layout>\n"
    "   <a type='RichText' src='title' posX='1' posY='2' width='3' height='4'/>\n"
    "   <b type='RichText' src='body' posX='5' posY='6' width='7' height='8'/>\n"
    "  </layout></template>\n"
    " </Templates>\n"
    "</T>\n";

class StoryProjectStoreTest : public ::testing::Test
{
protected:
    StoryProjectStoreTest()
    {
        // The setting is stored relative to the program folder, while WriteTemplates uses the
        // absolute path; both lead to the same directory.
        wxFileName graphics = wxFileName::DirName(m_graphics.Path());
        graphics.MakeRelativeTo(GetProgramFolderPath());
        m_config->Write(wxS("/Paths/Graphics"), graphics.GetPath());
    }

    void WriteTemplates() { ASSERT_TRUE(test::WriteTextFile(m_graphics.Path() + wxS("/MyDiary/Templates.xml"), kTemplates)); }
    // Replaces the whole index. Call it before making the store that is to read it.
    void WriteStories(const wxString& text)
    {
        ASSERT_TRUE(test::WriteTextFile(StoryProjectStore::GetStoriesFilePath(), text));
    }
    static wxString StoriesFile() { return StoryProjectStore::GetStoriesFilePath(); }

    test::HomeSandbox m_home;
    test::ScopedConfig m_config;
    test::TempDir m_graphics;
};

TEST_F(StoryProjectStoreTest, FirstStartWritesAnEmptyIndexThatReloads)
{
    {
        // This store is gone before the file is read, so the checks see what reached the disk.
        StoryProjectStore store;
        ASSERT_TRUE(store.GetStories().GetRoot());
    }
    EXPECT_EQ(test::PythonElement(StoriesFile(), wxS(".")), wxS("projects"));
    EXPECT_TRUE(test::ReadBytes(StoriesFile()).Contains(wxS("<?xml version=\"1.0\" encoding=\"utf-8\"?>")));
    StoryProjectStore again;
    ASSERT_TRUE(again.GetStories().GetRoot());
    EXPECT_EQ(again.GetStories().GetRoot()->GetName(), wxS("projects"));
    EXPECT_EQ(again.GetStories().GetRoot()->GetChildren(), nullptr);
}

TEST_F(StoryProjectStoreTest, MalformedIndexIsNeverRewritten)
{
    const wxString broken = wxS("<projects><project type='0' name='Trip'><chapter id='a'");
    WriteStories(broken);
    wxLogNull quiet;
    StoryProjectStore store;
    store.m_projectName = wxS("Trip");
    wxArrayString names;
    // Listing succeeds with no names, while the chapter count is -1, meaning no such project; an
    // existing project without chapters gives 0.
    EXPECT_TRUE(store.ListProjects(0, names));
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(store.FindProject(wxS("Trip")), nullptr);
    EXPECT_EQ(store.CountChapters(), -1);
    // Edits have to refuse here: one that went through and was saved would replace the damaged
    // text with an index lacking the user's projects.
    EXPECT_FALSE(store.InsertChapter(wxS("x"), _("Cover page")));
    EXPECT_FALSE(store.DeleteChapter(wxS("a")));
    EXPECT_FALSE(store.DeleteProject(wxS("Trip")));
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(test::ReadBytes(StoriesFile()), broken);
}

TEST_F(StoryProjectStoreTest, ProjectsOfBothTypesKeepTheirNames)
{
    // Two of the names differ only in case, so the type is what tells them apart.
    WriteStories(wxS("<projects><project type='0' name='Trip'/><project type='1' name='TRIP'/>"
                     "<project name='Untyped'/><project type='x' name='Odd'/></projects>"));
    StoryProjectStore store;
    wxArrayString books;
    wxArrayString diaries;
    store.ListProjects(0, books);
    store.ListProjects(1, diaries);
    // A missing type is no type; a non-numeric one counts as a book.
    EXPECT_EQ(wxJoin(books, '|'), wxS("Trip|Odd"));
    EXPECT_EQ(wxJoin(diaries, '|'), wxS("TRIP"));
    // Lookup ignores case but keeps to the selected type: trip finds TRIP as type 1 and Trip as
    // type 0.
    store.m_projectType = 1;
    ASSERT_TRUE(store.FindProject(wxS("trip")));
    EXPECT_EQ(store.FindProject(wxS("trip"))->GetAttribute(wxS("name")), wxS("TRIP"));
    store.m_projectType = 0;
    EXPECT_EQ(store.FindProject(wxS("tRiP"))->GetAttribute(wxS("name")), wxS("Trip"));
}

TEST_F(StoryProjectStoreTest, ChaptersAreCountedListedAndInserted)
{
    WriteStories(wxS("<projects><project type='0' name='Empty'/>"
                     "<project type='0' name='Book'><chapter id='One'/><chapter id='Two'/></project></projects>"));
    StoryProjectStore store;
    wxArrayString pages;
    store.m_projectName = wxS("Missing");
    EXPECT_EQ(store.CountChapters(), -1);
    // The cover is listed even though the call fails, so the result tells of a missing project and
    // the list does not.
    EXPECT_FALSE(store.ListPages(pages));
    EXPECT_EQ(wxJoin(pages, '|'), _("Cover page"));

    store.m_projectName = wxS("Empty");
    EXPECT_EQ(store.CountChapters(), 0);
    EXPECT_EQ(store.GetLastChapterId(), wxString());
    // The second argument names the page to insert after; the cover's translated name means the
    // front, even in a project without chapters.
    EXPECT_TRUE(store.InsertChapter(wxS("First"), _("Cover page")));
    EXPECT_EQ(store.CountChapters(), 1);

    store.m_projectName = wxS("Book");
    EXPECT_EQ(store.GetLastChapterId(), wxS("Two"));
    EXPECT_TRUE(store.InsertChapter(wxS("Zero"), _("Cover page")));
    // Ids match without regard to case. One, Two has become Zero, One, Two and now turns into
    // Zero, One, Half, Two.
    EXPECT_TRUE(store.InsertChapter(wxS("Half"), wxS("one")));
    EXPECT_FALSE(store.InsertChapter(wxS("After"), wxS("Two"))) << "after the last one";
    EXPECT_FALSE(store.InsertChapter(wxS("Nowhere"), wxS("Three")));
    EXPECT_FALSE(store.InsertChapter(wxS("Nowhere"), wxString()));
    // The array still holds the cover from the earlier call, yet the result shows it once, so
    // ListPages clears the array first.
    EXPECT_TRUE(store.ListPages(pages));
    EXPECT_EQ(wxJoin(pages, '|'), _("Cover page") + wxS("|Zero|One|Half|Two"));
    EXPECT_EQ(store.FindChapter(wxS("HALF"))->GetAttribute(wxS("id")), wxS("Half"));
    // Inserting writes nothing; the editor saves.
    EXPECT_FALSE(test::ReadBytes(StoriesFile()).Contains(wxS("Zero")));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(test::PythonElement(StoriesFile(), wxS("project[2]/chapter[1]")), wxS("chapter id=Zero"));
}

TEST_F(StoryProjectStoreTest, DiaryPagesFollowTheSortedDates)
{
    // March stands before February in the file and the third id is no date, so page order differs
    // from file order and only two dates count.
    WriteStories(wxS("<projects><project type='1' name='Diary' title='cover'>"
                     "<chapter id='Mar 01, 2011' title='march'/><chapter id='Feb 10, 2011' title='february'/>"
                     "<chapter id='not a date' title='odd'/></project></projects>"));
    // The dates come once from the index and once through AddEntryDate without a reload; both ways
    // must give the same pages.
    for (bool reversed : {false, true}) {
        StoryProjectStore store;
        store.m_projectType = 1;
        store.m_projectName = wxS("diary");
        if (reversed) {
            store.AddEntryDate(wxDateTime(10, wxDateTime::Feb, 2011));
            store.AddEntryDate(wxDateTime(1, wxDateTime::Mar, 2011));
        } else {
            ASSERT_TRUE(store.ReloadEntryDates());
        }
        ASSERT_EQ(store.GetEntryDates().size(), 2u);
        EXPECT_EQ(store.GetPageField(0, wxS("title")), wxS("cover"));
        // Page n uses date n - 1 of the sorted list: page 1 is February 10, although that chapter
        // is second in the file. With two dates, page 3 has nothing behind it and its field is
        // empty.
        EXPECT_EQ(store.GetPageField(1, wxS("title")), wxS("february"));
        EXPECT_EQ(store.GetPageField(2, wxS("title")), wxS("march"));
        EXPECT_EQ(store.GetPageField(3, wxS("title")), wxString()) << "past the last date";
        EXPECT_EQ(store.GetPageField(-1, wxS("title")), wxString());
        EXPECT_TRUE(store.HasEntryDate(wxDateTime(1, wxDateTime::Mar, 2011)));
        EXPECT_FALSE(store.HasEntryDate(wxDateTime(2, wxDateTime::Mar, 2011)));
    }
    StoryProjectStore store;
    store.m_projectType = 0;
    EXPECT_FALSE(store.ReloadEntryDates()) << "a book has no dates";
    store.AddEntryDate(wxDateTime());
    EXPECT_TRUE(store.GetEntryDates().empty());
}

TEST_F(StoryProjectStoreTest, BookPagesAreChaptersInOrder)
{
    // The x element between the chapters is not counted, so b is page 2 and not 3. Both colour
    // notations give the same value: 0A, 14 and 1E are 10, 20 and 30.
    WriteStories(wxS("<projects><project type='0' name='Book' color='rgb(10, 20, 30)'>"
                     "<chapter id='a' color='#0A141E' image='/p.png' frame='/f.png' template='T'/><x/>"
                     "<chapter id='b' color=''/></project></projects>"));
    StoryProjectStore store;
    store.m_projectName = wxS("Book");
    EXPECT_EQ(store.GetPageImage(1), wxS("/p.png"));
    EXPECT_EQ(store.GetPageFrame(1), wxS("/f.png"));
    EXPECT_EQ(store.GetPageTemplate(1), wxS("T"));
    EXPECT_EQ(store.GetPageField(2, wxS("id")), wxS("b"));
    EXPECT_EQ(store.GetPageField(3, wxS("id")), wxString());
    EXPECT_EQ(store.GetPageColour(0), wxColour(10, 20, 30));
    EXPECT_EQ(store.GetPageColour(1), wxColour(10, 20, 30));
    // A chapter's empty colour gives an invalid one; the project's colour is not used in its
    // place.
    EXPECT_FALSE(store.GetPageColour(2).IsOk());
}

TEST(CompareEntryDates, OrdersByInstant)
{
    const wxDateTime early(1, wxDateTime::Mar, 2011);
    // One millisecond later on the same day, so a comparison by calendar date alone would call the
    // two equal.
    const wxDateTime late(1, wxDateTime::Mar, 2011, 0, 0, 0, 1);
    EXPECT_EQ(CompareEntryDates(late, early), 1);
    EXPECT_EQ(CompareEntryDates(early, early), 0);
    EXPECT_EQ(CompareEntryDates(early, late), -1);
}

TEST_F(StoryProjectStoreTest, LayoutBoxesAndMargins)
{
    WriteStories(wxS("<projects><project type='0' name='Book' template='BookCover'>"
                     "<chapter id='a' template='Chapter'/><chapter id='b' template='Nothing'/></project></projects>"));
    {
        StoryProjectStore store;
        store.m_projectName = wxS("Book");
        int horizontal = 0;
        int vertical = 0;
        // False reports that there are no templates, yet both values are set to the default of 40,
        // so a caller can go on with them.
        EXPECT_FALSE(store.GetTemplateMargins(horizontal, vertical));
        EXPECT_EQ(horizontal, 40);
        EXPECT_EQ(vertical, 40);
        EXPECT_EQ(store.GetImageRect(0), wxRect());
        EXPECT_EQ(store.GetTemplateSection(true), nullptr);
    }
    WriteTemplates();
    // A new store is made once the templates are on disk; the one above had already looked for
    // them in vain.
    StoryProjectStore store;
    store.m_projectName = wxS("Book");
    int horizontal = 0;
    int vertical = 0;
    EXPECT_TRUE(store.GetTemplateMargins(horizontal, vertical));
    EXPECT_EQ(horizontal, 25);
    EXPECT_EQ(vertical, 30);
    EXPECT_EQ(store.GetImageRect(0), wxRect(10, 120, 200, 150)) << "the first picture box";
    // A position of -1 comes back unchanged and is not turned into a coordinate, so the caller has
    // to resolve it.
    EXPECT_EQ(store.GetTextBoxRect(wxS("title"), 0), wxRect(-1, 40, 300, 60));
    EXPECT_EQ(store.GetTextBoxRect(wxS("author"), 0), wxRect(5, 360, 0, 0)) << "no width: 0";
    // The cover template has no body box, which gives an empty rectangle; page 1 uses the Chapter
    // template and has one.
    EXPECT_EQ(store.GetTextBoxRect(wxS("body"), 0), wxRect());
    EXPECT_EQ(store.GetTextBoxRect(wxS("body"), 1), wxRect(5, 6, 7, 8));
    EXPECT_EQ(store.GetImageRect(1), wxRect());
    EXPECT_EQ(store.GetPageLayout(2), nullptr) << "unknown template";
    EXPECT_EQ(store.GetDefaultTemplate(true)->GetAttribute(wxS("name")), wxS("BookCover"));
    // The type picks the element: defaultBook for books, default for diaries. The chapter section
    // has only defaultBook, so a diary gets null there.
    store.m_projectType = 1;
    EXPECT_EQ(store.GetDefaultTemplate(true)->GetAttribute(wxS("name")), wxS("DiaryCover"));
    EXPECT_EQ(store.GetDefaultTemplate(false), nullptr);
}

TEST_F(StoryProjectStoreTest, DiaryIdsAreEnglishInAnyLocale)
{
    const wxDateTime march(3, wxDateTime::Mar, 2011);
    EXPECT_EQ(StoryProjectStore::FormatDiaryId(march), wxS("Mar 03, 2011"));
    EXPECT_EQ(StoryProjectStore::ParseDiaryId(wxS("Mar 03, 2011")), march);
    // The whole string has to name a real day: a day past the month's end, trailing text and a
    // bare number are refused.
    EXPECT_FALSE(StoryProjectStore::ParseDiaryId(wxS("Feb 30, 2011")).IsValid());
    EXPECT_FALSE(StoryProjectStore::ParseDiaryId(wxS("Mar 03, 2011x")).IsValid());
    EXPECT_FALSE(StoryProjectStore::ParseDiaryId(wxS("1")).IsValid());

    test::TempDir locales;
    test::GermanLocale german(LC_TIME, locales.Path());
    ASSERT_TRUE(german.IsOk());
    // Ids are keys in the index, so the same day must give the same text whatever the locale.
    EXPECT_EQ(StoryProjectStore::FormatDiaryId(march), wxS("Mar 03, 2011"));
    EXPECT_EQ(StoryProjectStore::ParseDiaryId(wxS("Dec 24, 2010")), wxDateTime(24, wxDateTime::Dec, 2010));
    // An entry written in German month names is still read.
    EXPECT_EQ(StoryProjectStore::ParseDiaryId(wxS("Mär 03, 2011")), march);
}

TEST(StoryProjectStoreNames, FileNamesStayInTheirFolder)
{
    // Characters special in paths become one hyphen each. Two dots alone are replaced as well,
    // since they name the parent folder, while a dot inside a name stays.
    EXPECT_EQ(StoryProjectStore::MakeFileName(wxS("a/b:c")), wxS("a-b-c"));
    EXPECT_EQ(StoryProjectStore::MakeFileName(wxS("*?\\/:<>|\"")), wxS("---------"));
    EXPECT_EQ(StoryProjectStore::MakeFileName(wxS("..")), wxS("--"));
    EXPECT_EQ(StoryProjectStore::MakeFileName(wxS("a.b")), wxS("a.b"));
}

class StoryDeletionTest : public StoryProjectStoreTest
{
protected:
    // The project "Trip" with its cover fields and one chapter's, each in a
    // real file of the project's folder.
    void MakeTrip(const wxString& authorPath)
    {
        m_folder = StoryProjectStore::GetProjectFolder(wxS("Trip"));
        const wxString title = StoryProjectStore::GetFieldFilePath(wxS("Trip"), _("Cover page"), wxS("title"));
        const wxString body = StoryProjectStore::GetFieldFilePath(wxS("Trip"), wxS("1"), wxS("body"));
        for (const wxString& file : {title, body})
            ASSERT_TRUE(test::WriteTextFile(file, wxS("text")));
        // Index 0 is the cover title and 1 the chapter's body. No author file is written, so a
        // test that passes its path also covers a field whose file is missing.
        m_files = {title, body};
        WriteStories(wxString::Format(wxS("<projects><project type='0' name='Trip' title='%s' author='%s'>"
                                          "<chapter id='1' body='%s'/><chapter id='2'/></project></projects>"),
                                      title, authorPath, body));
    }

    wxString m_folder;
    std::vector<wxString> m_files;
};

TEST_F(StoryDeletionTest, ProjectGoesWithItsFilesAndFolder)
{
    MakeTrip(StoryProjectStore::GetFieldFilePath(wxS("Trip"), _("Cover page"), wxS("author")));
    StoryProjectStore store;
    ASSERT_TRUE(store.DeleteProject(wxS("trip")));
    for (const wxString& file : m_files)
        EXPECT_FALSE(wxFileExists(file)) << file;
    EXPECT_FALSE(wxDirExists(m_folder));
    EXPECT_EQ(test::PythonElement(StoriesFile(), wxS(".")), wxS("projects"));
    EXPECT_FALSE(test::ReadBytes(StoriesFile()).Contains(wxS("Trip")));
}

TEST_F(StoryDeletionTest, EmptyAuthorRemovesNoFolder)
{
    MakeTrip(wxString());
    StoryProjectStore store;
    ASSERT_TRUE(store.DeleteProject(wxS("Trip")));
    for (const wxString& file : m_files)
        EXPECT_FALSE(wxFileExists(file)) << file;
    // The files are gone but the folder stays; with an author path inside the folder, as in the
    // test before, it is removed.
    EXPECT_TRUE(wxDirExists(m_folder));
}

TEST_F(StoryDeletionTest, FilesOutsideTheProjectFolderStay)
{
    const wxString planted = m_home.File(wxS("precious.txt"));
    const wxString sibling = StoryProjectStore::GetFieldFilePath(wxS("Other"), wxS("1"), wxS("title"));
    ASSERT_TRUE(test::WriteTextFile(planted, wxS("keep")));
    ASSERT_TRUE(test::WriteTextFile(sibling, wxS("keep")));
    const wxString link = StoryProjectStore::GetFieldFilePath(wxS("Trip"), wxS("1"), wxS("date"));
    // Begins with the Trip folder's path but leads to another project through the two dots, so a
    // plain comparison of prefixes would accept it.
    const wxString climbing = StoryProjectStore::GetProjectFolder(wxS("Trip")) + wxS("/../Other/1_title.xml");
    // Creates the Trip folder, which the link needs; the index it writes is replaced below.
    MakeTrip(planted);
    ASSERT_EQ(symlink(planted.fn_str(), link.fn_str()), 0);
    WriteStories(wxString::Format(wxS("<projects><project type='0' name='Trip' title='%s' author='%s' body='%s'>"
                                      "<chapter id='1' date='%s' title='%s'/></project></projects>"),
                                  planted, planted, climbing, link, sibling));
    StoryProjectStore store;
    ASSERT_TRUE(store.DeleteProject(wxS("Trip")));
    EXPECT_EQ(test::ReadBytes(planted), wxS("keep"));
    EXPECT_EQ(test::ReadBytes(sibling), wxS("keep"));
    struct stat info;
    // lstat looks at the link itself and does not follow it to its target.
    EXPECT_EQ(lstat(link.fn_str(), &info), 0) << "the link itself is no regular file";
    EXPECT_TRUE(wxDirExists(wxFileName(planted).GetPath()));
}

TEST_F(StoryDeletionTest, ChapterGoesWithItsFiles)
{
    MakeTrip(wxString());
    StoryProjectStore store;
    store.m_projectName = wxS("Trip");
    EXPECT_FALSE(store.DeleteChapter(wxS("none")));
    EXPECT_FALSE(store.DeleteChapterElement(nullptr));
    ASSERT_TRUE(store.DeleteChapter(wxS("1")));
    // Only the chapter's own file goes; the cover title at index 0 belongs to the project.
    EXPECT_FALSE(wxFileExists(m_files[1]));
    EXPECT_TRUE(wxFileExists(m_files[0]));
    // Save was not called here, so the deletion wrote the index itself.
    EXPECT_EQ(test::PythonElement(StoriesFile(), wxS("project/chapter")), wxS("chapter id=2"));
}

} // namespace
