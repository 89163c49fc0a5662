// The photo envelope over a real library: the grid of generated photos with
// its thumbnails from the loader, the tools that follow the node, and
// deleting from the library through the prompt (records only, or to the
// trash) and from other nodes.

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/LibraryDatabase.h"
#include "core/ThreadRegistry.h"
#include "library/NodeDB.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/NodeFakes.h"
#include "tests/views/PhotoLibraryFixture.h"
#include "ui/DlgDBDeletePrompt.h"
#include "views/PhotoDetailsControl.h"
#include "views/PhotoEnvelope.h"
#include "views/ThumbnailControl.h"
#include "views/TimeLineFilterControl.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <wx/wxsqlite3.h>

#include <map>
#include <memory>
#include <vector>

namespace {

class ReadOnlyNode : public test::KindNode
{
public:
    using KindNode::KindNode;
    bool IsReadOnly() override { return readOnly; }
    bool readOnly = false;
};

// Tools as text fields, so every one has a window: edit, map, geotag,
// slideshow, timeline, burn, get media, e-mail, print (ids less 5999).
const char* const PHOTO_SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <PhotoEnvelope>
    <Tools>
      <Item Type="TEXTCONTROL" Toolbar="TOP" ID="112"/>
      <Item Type="TEXTCONTROL" Toolbar="TOP" ID="108"/>
      <Item Type="TEXTCONTROL" Toolbar="TOP" ID="143"/>
      <Item Type="TEXTCONTROL" Toolbar="TOP" ID="115"/>
      <Item Type="TEXTCONTROL" Toolbar="TOP" ID="107"/>
      <Item Type="TEXTCONTROL" ID="116"/>
      <Item Type="TEXTCONTROL" ID="111"/>
      <Item Type="TEXTCONTROL" ID="113"/>
      <Item Type="TEXTCONTROL" ID="114"/>
    </Tools>
  </PhotoEnvelope>
  <ThumbnailControl>
    <Sizes ThumbSize="100" BetweenThumbsMargin="8" ImageToFrameMargin="6"/>
    <NormalBackground Red="255" Green="255" Blue="255"/>
  </ThumbnailControl>
</Skin>
)";

class PhotoEnvelopeGui : public test::PhotoLibraryFixture
{
protected:
    void SetUp() override
    {
        test::PhotoLibraryFixture::SetUp();
        ASSERT_TRUE(LoadSkin(wxString::FromUTF8(PHOTO_SKIN)));
        MakeEnvelope();
    }

    // Answers the delete prompt once it runs: picks the radio (0 for none)
    // and presses the button.
    void AnswerPrompt(int pick, int button)
    {
        m_answer.Unbind(wxEVT_TIMER, &PhotoEnvelopeGui::OnAnswerTimer, this);
        m_pick = pick;
        m_button = button;
        m_answer.Bind(wxEVT_TIMER, &PhotoEnvelopeGui::OnAnswerTimer, this);
        m_answer.Start(50);
    }

    void OnAnswerTimer(wxTimerEvent&)
    {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* prompt = dynamic_cast<DlgDBDeletePrompt*>(window);
            if (!prompt || !prompt->IsModal())
                continue;
            m_answer.Stop();
            if (m_pick)
                static_cast<wxRadioButton*>(prompt->FindWindow(m_pick))->SetValue(true);
            wxCommandEvent click(wxEVT_BUTTON, m_button);
            prompt->GetEventHandler()->ProcessEvent(click);
            return;
        }
    }

    int LibraryRows() const
    {
        wxSQLite3ResultSet rows =
            m_library->GetDatabase()->GetConnection()->ExecuteQuery(wxS("SELECT count(*) FROM PICTURES"));
        return rows.NextRow() ? rows.GetInt(0) : -1;
    }

    // The desktop's file layer keeps the data folder of the process's start,
    // whatever the sandbox says.
    static wxString TrashFolder() { return test::ProcessDataHome() + wxS("/Trash"); }
    static wxString TrashFile(const wxString& path)
    {
        return TrashFolder() + wxS("/files/") + wxFileName(path).GetFullName();
    }
    // A fresh library of count photos shown in the envelope.
    ContentList* ShowNewLibrary(int count)
    {
        m_paths.clear();
        m_envelope->SetContent(nullptr);
        m_library.reset();
        const wxString database = test::HomeSandbox::DataHome() + wxS("/ZoltTest/Trovanel.db");
        if (wxFileExists(database))
            wxRemoveFile(database);
        wxFileName::Rmdir(m_media.Path(), wxPATH_RMDIR_RECURSIVE);
        wxFileName::Mkdir(m_media.Path());
        ContentList* list = MakeLibrary(count);
        m_envelope->SetContent(list);
        PumpAll();
        return list;
    }

    wxTimer m_answer;
    int m_pick = 0;
    int m_button = wxID_OK;
};

TEST_F(PhotoEnvelopeGui, ThirtyLibraryPhotosShowAsAGridOfThumbnails)
{
    ContentList* list = MakeLibrary(30);
    ASSERT_EQ(list->GetCount(), 30);
    m_frame->SetClientSize(620, 460);
    m_frame->Show();
    m_envelope->SetContent(list);
    PumpAll();
    ThumbnailControl* grid = m_envelope->GetThumbnailControl();
    ASSERT_TRUE(m_envelope->IsThumbnailViewActive());
    EXPECT_EQ(grid->GetCellSize(), wxSize(116, 116));
    EXPECT_EQ(grid->GetStatusText(), wxS("My Computer, 30 photos"));

    // The loader delivers the cells on screen first; painting asks for them.
    grid->Update();
    ASSERT_TRUE(test::PumpUntil([&] {
        grid->Update();
        return list->GetItem(0)->HasThumbnail() && list->GetItem(grid->GetColumns())->HasThumbnail();
    }));
    grid->RefreshWindow();
    const wxImage image = test::CaptureScreen(grid);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(image.SaveFile(test::ArtefactFolder() + wxS("/photo_thumbnails.png"), wxBITMAP_TYPE_PNG));

    // The 80 x 60 photos fill the 88-pixel box's width (88 x 66, from y 25):
    // the first cell shows the gradient, navy at its bottom, where the cell's
    // white background would be without the thumbnail.
    const int middle = 58;
    EXPECT_FALSE(image.GetRed(middle, middle) == 255 && image.GetGreen(middle, middle) == 255 &&
                 image.GetBlue(middle, middle) == 255);
    EXPECT_GT(image.GetBlue(middle, 88), image.GetRed(middle, 88));
    EXPECT_EQ(image.GetRed(middle, 100), 255);
}

// The file names of the list's photos, in its order.
std::vector<wxString> Names(const ContentList* list)
{
    std::vector<wxString> names;
    for (int i = 0; i < list->GetCount(); ++i)
        names.push_back(wxFileName(list->GetItem(i)->GetPath()).GetFullName());
    return names;
}

// Photos whose files come in one order, their names in another and their
// dates in a third show by date taken, two of the same moment by name as
// people count; a photo imported later takes its place at the next refresh;
// the date bar keeps that order; a column the user sorts the details by
// holds.
TEST_F(PhotoEnvelopeGui, PhotosComeByDateTakenThenByName)
{
    const struct
    {
        const char* name;
        const char* date;
    } photos[] = {
        // In the order the library gets them.
        {"P10.jpg", "2022:08:03 10:00:00"}, {"P01.jpg", "2022:08:05 10:00:00"}, {"P11.jpg", "2022:08:04 10:00:00"},
        {"P08.jpg", "2022:08:01 10:00:00"}, {"P2.jpg", "2022:08:04 10:00:00"},
    };
    m_library = std::make_unique<NodeDB>();
    m_library->SetName(wxS("My Computer"));
    for (const auto& photo : photos) {
        const wxString path = m_media.File(photo.name);
        ASSERT_EQ(test::RunShell(wxString::Format("convert -size 80x60 xc:gray '%s' && exiv2 -M'set "
                                                  "Exif.Photo.DateTimeOriginal %s' '%s'",
                                                  path, photo.date, path)),
                  0);
        ASSERT_NE(m_library->AddPhotoFile(path, false), nullptr);
    }
    ContentList* list = m_library->LoadPhotos(m_envelope);
    ASSERT_TRUE(test::PumpUntil([&] { return list->GetCount() == 5 && !m_library->IsLoading(); }));
    m_frame->Show();
    m_envelope->SetContent(list);
    PumpAll();
    const std::vector<wxString> byDate = {"P08.jpg", "P10.jpg", "P2.jpg", "P11.jpg", "P01.jpg"};
    EXPECT_EQ(Names(list), byDate);

    // Imported while shown: at the end of the list, in its place once the
    // view is refreshed.
    const wxString late = m_media.File("P05.jpg");
    ASSERT_EQ(test::RunShell(wxString::Format(
                  "convert -size 80x60 xc:gray '%s' && exiv2 -M'set Exif.Photo.DateTimeOriginal 2022:08:02 "
                  "10:00:00' '%s'",
                  late, late)),
              0);
    ASSERT_NE(m_library->AddPhotoFile(late, false), nullptr);
    ASSERT_EQ(list->GetCount(), 6);
    m_envelope->RefreshContent();
    EXPECT_EQ(Names(list), (std::vector<wxString>{"P08.jpg", "P05.jpg", "P10.jpg", "P2.jpg", "P11.jpg", "P01.jpg"}));

    wxCommandEvent timeline(wxEVT_BUTTON, PhotoEnvelope::ID_SHOW_TIMELINE);
    m_envelope->GetEventHandler()->ProcessEvent(timeline);
    PumpAll();
    TimeLineFilterControl* bar = m_envelope->GetTimelineControl();
    std::vector<wxString> inBar;
    for (int position = 0; bar->GetFilteredIndex(position) >= 0; ++position)
        inBar.push_back(wxFileName(list->GetItem(bar->GetFilteredIndex(position))->GetPath()).GetFullName());
    EXPECT_EQ(inBar, Names(list));

    // Sorted by the user by a column of the details, the list keeps it.
    wxCommandEvent details(wxEVT_BUTTON, PhotoEnvelope::ID_SHOW_DETAILS);
    m_envelope->GetEventHandler()->ProcessEvent(details);
    PhotoDetailsControl* grid = m_envelope->GetDetailsControl();
    grid->SortByColumn(6, false);
    const std::vector<wxString> byPath = {"P01.jpg", "P05.jpg", "P08.jpg", "P10.jpg", "P11.jpg", "P2.jpg"};
    ASSERT_EQ(Names(list), byPath);
    m_envelope->RefreshContent();
    EXPECT_EQ(Names(list), byPath);
    m_envelope->SetContent(nullptr);
}

TEST_F(PhotoEnvelopeGui, TheToolsShownFollowTheNode)
{
    // edit 6111, map 6107, geotag 6142, slideshow 6114, timeline 6106,
    // burn 6115, get media 6110, e-mail 6112, print 6113
    const int tools[] = {6111, 6107, 6142, 6114, 6106, 6115, 6110, 6112, 6113};
    const std::map<unsigned, std::vector<bool>> shown = {
        {ZoltNode::KIND_DISK, {true, true, true, true, true, false, true, true, true}},
        {ZoltNode::KIND_INTERNET | ZoltNode::KIND_FLICKR, {false, false, false, false, false, false, true, true, true}},
        {ZoltNode::KIND_BLANK_CD, {false, false, false, false, false, true, false, false, false}},
    };
    for (const auto& [kind, expected] : shown) {
        test::KindNode node(kind);
        ContentList list(&node);
        m_envelope->SetContent(&list);
        for (size_t i = 0; i < expected.size(); ++i) {
            wxWindow* tool = m_envelope->FindWindow(tools[i]);
            ASSERT_NE(tool, nullptr) << tools[i];
            EXPECT_EQ(tool->IsShown(), expected[i]) << "kind " << kind << " tool " << tools[i];
        }
        m_envelope->SetContent(nullptr);
    }
}

struct DeleteCase
{
    const char* name;
    int pick;
    int button;
    bool recordsGone;
    bool filesInTrash;
};

TEST_F(PhotoEnvelopeGui, LibraryDeleteAsksWhetherTheFilesGoToo)
{
    const DeleteCase cases[] = {
        {"default choice", 0, wxID_OK, true, false},
        {"library and computer", DlgDBDeletePrompt::ID_LIBRARY_AND_COMPUTER, wxID_OK, true, true},
        {"cancel", DlgDBDeletePrompt::ID_LIBRARY_AND_COMPUTER, wxID_CANCEL, false, false},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        wxFileName::Rmdir(TrashFolder(), wxPATH_RMDIR_RECURSIVE);
        ContentList* list = ShowNewLibrary(3);

        // Ctrl+A and Delete on the grid reach the envelope's delete.
        ThumbnailControl* grid = m_envelope->GetThumbnailControl();
        wxKeyEvent selectAll(wxEVT_KEY_DOWN);
        selectAll.m_keyCode = 'A';
        selectAll.m_controlDown = true;
        grid->GetEventHandler()->ProcessEvent(selectAll);
        wxKeyEvent del(wxEVT_KEY_DOWN);
        del.m_keyCode = WXK_DELETE;
        AnswerPrompt(c.pick, c.button);
        grid->GetEventHandler()->ProcessEvent(del);
        PumpAll();
        EXPECT_FALSE(m_answer.IsRunning());

        EXPECT_EQ(list->GetCount(), c.recordsGone ? 0 : 3);
        EXPECT_EQ(LibraryRows(), c.recordsGone ? 0 : 3);
        for (const wxString& path : m_paths) {
            EXPECT_EQ(wxFileExists(path), !c.filesInTrash) << path;
            EXPECT_EQ(wxFileExists(TrashFile(path)), c.filesInTrash) << path;
        }
        EXPECT_TRUE(m_ui.messages.empty());
    }

    // Photos the trash refuses stay in view with their records, and the user
    // is told. No trash folder can be made where a file stands.
    ContentList* list = ShowNewLibrary(2);
    wxFileName::Rmdir(TrashFolder(), wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(test::WriteTextFile(TrashFolder(), wxS("not a folder")));
    list->SetAllSelected(true);
    AnswerPrompt(DlgDBDeletePrompt::ID_LIBRARY_AND_COMPUTER, wxID_OK);
    wxCommandEvent command(wxEVT_MENU, PhotoEnvelope::ID_DELETE);
    m_envelope->GetEventHandler()->ProcessEvent(command);
    wxRemoveFile(TrashFolder());

    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(LibraryRows(), 2);
    for (const wxString& path : m_paths)
        EXPECT_TRUE(wxFileExists(path));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Delete Error"));
}

TEST_F(PhotoEnvelopeGui, PhotosKeptByAFolderThatCannotBeWrittenSayWhy)
{
    ContentList* list = ShowNewLibrary(2);
    list->SetAllSelected(true);
    AnswerPrompt(DlgDBDeletePrompt::ID_LIBRARY_AND_COMPUTER, wxID_OK);
    {
        test::ReadOnlyFolder readOnly(m_media.Path());
        wxCommandEvent command(wxEVT_MENU, PhotoEnvelope::ID_DELETE);
        m_envelope->GetEventHandler()->ProcessEvent(command);
    }
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(LibraryRows(), 2);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Delete Error"));
    EXPECT_EQ(m_ui.messages[0].text,
              wxString::Format(wxS("2 photo(s) could not be deleted and were kept. Reason: the folder %s cannot be "
                                   "written."),
                               m_media.Path()));
}

TEST_F(PhotoEnvelopeGui, OtherNodesConfirmOrRefuse)
{
    struct Case
    {
        bool readOnly;
        int reply;
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        // Read-only nodes refuse with a message; the others confirm first.
        {true, wxYES, "You can not delete photo(s) from Disc.",
         "Delete Error"},
        {false, wxNO, "Are you sure you want to delete 1 selected item(s) from your disk?",
         "Confirm delete"},
    };
    for (const Case& c : cases) {
        ReadOnlyNode node(ZoltNode::KIND_DISK);
        node.readOnly = c.readOnly;
        node.SetName(wxS("Disc"));
        ContentList list(&node);
        auto* photo = new CIPhoto(wxS("/photos/a.jpg"));
        list.Add(photo, true);
        photo->SetSelected(true);
        m_envelope->SetContent(&list);
        m_ui.messages.clear();
        m_ui.messageReply = c.reply;
        wxCommandEvent command(wxEVT_MENU, PhotoEnvelope::ID_DELETE);
        m_envelope->GetEventHandler()->ProcessEvent(command);
        ASSERT_EQ(m_ui.messages.size(), 1u);
        EXPECT_EQ(m_ui.messages[0].text, wxString::FromUTF8(c.text)) << m_ui.messages[0].text.utf8_str().data();
        EXPECT_EQ(m_ui.messages[0].caption, wxString::FromUTF8(c.caption));
        EXPECT_EQ(list.GetCount(), 1);
        m_envelope->SetContent(nullptr);
    }
}

TEST_F(PhotoEnvelopeGui, TheDetailsViewListsThePhotosWithTheSelectionKept)
{
    ContentList* list = MakeLibrary(4, wxS("80x60"), {wxS("2024:03:05 10:00:00")});
    m_frame->SetClientSize(700, 460);
    m_frame->Show();
    m_envelope->SetContent(list);
    PumpAll();
    list->GetItem(1)->SetSelected(true);
    list->GetItem(3)->SetSelected(true);
    list->SetCurrent(3);

    wxCommandEvent details(wxEVT_BUTTON, PhotoEnvelope::ID_SHOW_DETAILS);
    m_envelope->GetEventHandler()->ProcessEvent(details);
    PhotoDetailsControl* grid = m_envelope->GetDetailsControl();
    ASSERT_TRUE(m_envelope->IsDetailsViewActive());
    EXPECT_TRUE(grid->IsShown());
    ASSERT_EQ(4, grid->GetNumberRows());
    ASSERT_EQ(7, grid->GetNumberCols());
    EXPECT_EQ(wxS("Dimensions"), grid->GetColLabelValue(2));
    EXPECT_EQ(wxS("80 x 60"), grid->GetCellValue(0, 2));
    EXPECT_EQ(wxS("Mar 05, 2024"), grid->GetCellValue(0, 5));
    EXPECT_EQ(m_paths[2], grid->GetCellValue(2, 6));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(grid->IsInSelection(row, 1), row == 1 || row == 3) << row;
    PumpAll();
    EXPECT_EQ(wxS("My Computer, 4 photos"), grid->GetStatusText());
    grid->Update();
    const wxImage image = test::CaptureScreen(m_envelope);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(image.SaveFile(test::ArtefactFolder() + wxS("/photo_details.png"), wxBITMAP_TYPE_PNG));

    // A double click on row 2 opens that photo on its own.
    wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, 2, 1);
    grid->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(m_envelope->IsSingleViewActive());
    EXPECT_EQ(2, list->GetCurrent());

    // Another list keeps the table; a new node brings the thumbnails back.
    m_envelope->GetEventHandler()->ProcessEvent(details);
    const wxGridTableBase* table = grid->GetTable();
    test::KindNode disk(ZoltNode::KIND_DISK);
    disk.SetName(wxS("Disc"));
    ContentList other(&disk);
    other.Add(new CIPhoto(m_paths[0]), true);
    m_envelope->SetContent(&other);
    EXPECT_EQ(table, grid->GetTable());
    EXPECT_EQ(1, grid->GetNumberRows());
    PumpAll();
    EXPECT_TRUE(m_envelope->IsThumbnailViewActive());
    m_envelope->SetContent(nullptr);
}

TEST_F(PhotoEnvelopeGui, DeleteInTheDetailsViewReachesTheEnvelopesPrompt)
{
    ContentList* list = MakeLibrary(3);
    m_frame->Show();
    m_envelope->SetContent(list);
    PumpAll();
    wxCommandEvent details(wxEVT_BUTTON, PhotoEnvelope::ID_SHOW_DETAILS);
    m_envelope->GetEventHandler()->ProcessEvent(details);
    list->GetItem(1)->SetSelected(true);

    AnswerPrompt(0, wxID_CANCEL);
    EXPECT_TRUE(m_envelope->GetDetailsControl()->DeleteSelectedRows());
    EXPECT_EQ(3, list->GetCount()) << "the grid removes nothing itself";
    ASSERT_TRUE(test::PumpUntil([&] { return !m_answer.IsRunning(); })) << "the prompt showed";
    PumpAll();
    EXPECT_EQ(3, list->GetCount());
    EXPECT_EQ(3, LibraryRows());

    AnswerPrompt(DlgDBDeletePrompt::ID_LIBRARY_ONLY, wxID_OK);
    m_envelope->GetDetailsControl()->DeleteSelectedRows();
    ASSERT_TRUE(test::PumpUntil([&] { return list->GetCount() == 2; }));
    EXPECT_EQ(2, LibraryRows());
    EXPECT_EQ(2, m_envelope->GetDetailsControl()->GetNumberRows());
}

} // namespace
