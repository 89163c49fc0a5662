// Photos in the real frame: the first run's import of three generated JPEGs
// shows them in the photo envelope's grid, a library table of 1,200 photos
// fills the grid as its scan ends without the node being selected again, and
// the single view opens from the grid and from its tool.

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/LibraryDatabase.h"
#include "core/MediaImportData.h"
#include "core/ProgramFolders.h"
#include "library/NodeDB.h"
#include "tests/app/ZoltFrameFixture.h"
#include "tests/common/CancelDialogs.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/Sandbox.h"
#include "views/PhotoEnvelope.h"
#include "views/SinglePhotoControl.h"
#include "views/ThumbnailControl.h"

#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/wxsqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using test::ZoltFrameGui;

class FramePhotosGui : public ZoltFrameGui
{
protected:
    // As the program does, so that the tree has its library.
    FramePhotosGui() { m_controller.RegisterNodeFactory(ZoltNode::KIND_LIBRARY, [] { return new NodeDB; }); }

    // The photo list's thumbnail loader posts to the envelope, which goes
    // with the frame before the controller stops the library's threads.
    void TearDown() override
    {
        NodeDB* library = m_frame ? Library() : nullptr;
        if (ContentList* photos = library ? library->GetContentList(ContentItem::MEDIA_PHOTO) : nullptr)
            photos->StopLoader();
    }

    PhotoEnvelope* Envelope() const
    {
        return dynamic_cast<PhotoEnvelope*>(m_frame->FindWindow(ZoltFrame::ID_PHOTO_ENVELOPE));
    }

    // What the home page's "Photos" link does.
    void ManagePhotos()
    {
        auto* command = new wxCommandEvent(wxEVT_VDGO_COMMAND, wxID_ANY);
        command->SetString(wxS("VDGO:MANAGEPHOTOS"));
        m_frame->GetEventHandler()->QueueEvent(command);
        test::PumpEventsOnce();
    }

    // The pixel as the window at that point of the screen has painted it.
    static wxColour ScreenPixel(const wxPoint& point)
    {
        wxBitmap pixel(1, 1, 24);
        {
            wxMemoryDC memory(pixel);
            wxWindow* window = wxFindWindowAtPoint(point);
            wxClientDC client(window);
            const wxPoint at = window->ScreenToClient(point);
            memory.Blit(0, 0, 1, 1, &client, at.x, at.y);
        }
        const wxImage image = pixel.ConvertToImage();
        return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
    }

    NodeDB* Library() const { return dynamic_cast<NodeDB*>(m_controller.GetLibraryNode()); }
};

TEST_F(FramePhotosGui, TheFirstRunsThreePhotosFillTheGridAndOpenAlone)
{
    test::HomeSandbox home;
    wxFileName::Mkdir(home.File(wxS("Pictures")));
    ASSERT_TRUE(test::WriteTextFile(home.File(wxS(".config/user-dirs.dirs")),
                                    wxS("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n")));
    const wxString make = wxString::Format(
        wxS("cd '%s/Pictures' && for i in 1 2 3; do convert -size 640x480 plasma:fractal -seed $i photo$i.jpg || "
            "exit 1; done"),
        home.Home());
    ASSERT_EQ(test::RunShell(make), 0);
    WriteGeometry(40, 40, 1000, 700, false);
    // The new library's import starts with the frame.
    Create();
    ASSERT_NE(m_controller.GetImportRequest(), nullptr);
    EXPECT_TRUE(m_controller.GetImportRequest()->m_firstImport);
    EXPECT_NE(test::WindowTreeDump(m_frame).ToString().Find(wxS("\"Scanning...\"")), wxNOT_FOUND);
    Open();
    ASSERT_TRUE(test::PumpUntil([this] { return !m_controller.GetImportRequest(); }, 20000));
    EXPECT_FALSE(m_controller.IsStartupScanNeeded());

    ManagePhotos();
    PhotoEnvelope* envelope = Envelope();
    ASSERT_NE(envelope, nullptr);
    ThumbnailControl* grid = envelope->GetThumbnailControl();
    ASSERT_TRUE(test::PumpUntil([&] { return grid->IsShownOnScreen() && grid->GetVisibleCount() == 3; }, 10000));
    ContentList* list = grid->GetContentList();
    ASSERT_TRUE(test::PumpUntil(
        [&] {
            grid->Update();
            return list->CountThumbnails() == 3;
        },
        10000));
    // The first cell shows its picture, not its white box, once painted.
    grid->RefreshWindow();
    const wxPoint cellMiddle = grid->ClientToScreen(wxPoint(grid->GetCellSize().x / 2, grid->GetCellSize().y / 2));
    EXPECT_TRUE(test::PumpUntil([&] { return ScreenPixel(cellMiddle) != *wxWHITE; }, 5000));
    const test::WindowTreeDump dump(m_frame);
    dump.Save(test::ArtefactFolder() + wxS("/frame_three_photos.txt"));
    const test::WindowTreeDump::Record* envelopeRecord = dump.FindById(ZoltFrame::ID_PHOTO_ENVELOPE);
    const test::WindowTreeDump::Record* gridRecord = dump.FindById(PhotoEnvelope::ID_THUMBNAIL_VIEW);
    ASSERT_NE(envelopeRecord, nullptr);
    ASSERT_NE(gridRecord, nullptr);
    EXPECT_EQ(envelopeRecord->className, wxS("PhotoEnvelope"));
    EXPECT_TRUE(envelopeRecord->shown);
    EXPECT_EQ(gridRecord->className, wxS("ThumbnailControl"));
    EXPECT_TRUE(gridRecord->shown);
    EXPECT_EQ(grid->GetParent(), envelope);
    EXPECT_EQ(grid->GetStatusText(), wxS("My Computer, 3 photos"));

    // A double click on the second cell, then the single tool with the third.
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.m_x = grid->GetCellSize().x + grid->GetCellSize().x / 2;
    click.m_y = grid->GetCellSize().y / 2;
    grid->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(test::PumpUntil([&] { return envelope->IsSingleViewActive(); }, 3000));
    SinglePhotoControl* single = envelope->GetSinglePhotoControl();
    EXPECT_EQ(list->GetCurrent(), 1);
    EXPECT_TRUE(single->IsShownOnScreen());
    // The photo loads on a thread of its own; its status comes with it.
    ASSERT_TRUE(test::PumpUntil([&] { return !single->IsLoadingFullImage(); }, 5000));
    EXPECT_TRUE(single->GetStatusText().StartsWith(wxS("My Computer: ") + list->GetItem(1)->GetPath()));
    const wxSize singleSize = single->GetClientSize();
    const wxPoint singleMiddle = single->ClientToScreen(wxPoint(singleSize.x / 2, singleSize.y / 2));
    EXPECT_TRUE(
        test::PumpUntil([&] { return ScreenPixel(singleMiddle) != single->GetViewBackgroundColour(); }, 5000));

    wxCommandEvent thumbnails(wxEVT_BUTTON, PhotoEnvelope::ID_SHOW_THUMBNAILS);
    envelope->GetEventHandler()->ProcessEvent(thumbnails);
    ASSERT_TRUE(envelope->IsThumbnailViewActive());
    list->SetCurrent(2);
    wxWindow* singleTool = envelope->FindWindow(PhotoEnvelope::ID_SHOW_SINGLE);
    ASSERT_NE(singleTool, nullptr);
    wxCommandEvent tool(wxEVT_BUTTON, PhotoEnvelope::ID_SHOW_SINGLE);
    tool.SetEventObject(singleTool);
    singleTool->GetEventHandler()->ProcessEvent(tool);
    EXPECT_TRUE(envelope->IsSingleViewActive());
    ASSERT_TRUE(test::PumpUntil([&] { return !single->IsLoadingFullImage(); }, 5000));
    EXPECT_TRUE(single->GetStatusText().Contains(list->GetItem(2)->GetPath()));
}

// A library whose first start's import was cut short, one of the three photos
// in: the next start runs the import again, says in the import panel that it
// resumes, takes in the two others once, and records the end.
TEST_F(FramePhotosGui, AFirstImportCutShortIsResumedAtTheNextStartAndSaysSo)
{
    test::HomeSandbox home;
    wxFileName::Mkdir(home.File(wxS("Pictures")));
    ASSERT_TRUE(test::WriteTextFile(home.File(wxS(".config/user-dirs.dirs")),
                                    wxS("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n")));
    ASSERT_EQ(test::RunShell(wxString::Format(wxS("cd '%s/Pictures' && for i in 1 2 3; do convert -size 320x240 "
                                                  "plasma:fractal -seed $i -quality 100 photo$i.jpg || exit 1; done"),
                                              home.Home())),
              0);
    const wxString library = JoinPath(GetUserDataFolder(), wxS("Trovanel.db"));
    ASSERT_TRUE(wxFileName::Mkdir(GetUserDataFolder(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxCopyFile(test::RuntimeDir() + wxS("/Trovanel.db"), library));
    ASSERT_EQ(test::RunShell(wxString::Format(wxS("sqlite3 '%s' \"INSERT INTO PICTURES (PictureFilePath, FileSize) "
                                                  "VALUES ('%s/Pictures/photo2.jpg', 1)\""),
                                              library, home.Home())),
              0);
    Create();
    ASSERT_FALSE(Library()->IsNewDatabase());
    ASSERT_NE(m_controller.GetImportRequest(), nullptr);
    const test::WindowTreeDump dump(m_frame);
    dump.Save(test::ArtefactFolder() + wxS("/frame_resumed_import.txt"));
    EXPECT_NE(dump.ToString().Find(wxS("\"Resuming the first import...\"")), wxNOT_FOUND) << dump.ToString();
    Open();
    ASSERT_TRUE(test::PumpUntil([this] { return !m_controller.GetImportRequest(); }, 20000));
    EXPECT_FALSE(m_controller.IsStartupScanNeeded());
    EXPECT_EQ(test::CaptureShell(wxString::Format(wxS("sqlite3 '%s' 'SELECT count(*), count(DISTINCT PictureFilePath) "
                                                      "FROM PICTURES; SELECT FirstImportDone FROM System'"),
                                                  library)),
              wxS("3|3\n1"));
}

// A skin that asks for the import dialog at the first start: the dialog
// closed without an import is the user's answer, not offered again.
TEST_F(FramePhotosGui, TheFirstStartsImportDialogDeclinedIsNotOfferedAgain)
{
    ImportItem()->AddChild(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("StartupScanWithDlg")));
    test::HomeSandbox home;
    // The frame queues the dialog; it is answered once the frame is shown.
    Create();
    ASSERT_TRUE(m_controller.IsStartupScanNeeded());
    test::CancelDialogs cancel;
    Open();
    ASSERT_TRUE(test::PumpUntil([&] { return cancel.shown == 1 && !m_controller.IsStartupScanNeeded(); }, 10000));
    EXPECT_EQ(m_controller.GetImportRequest(), nullptr);
}

// A library from a newer version, its first import not recorded: the user
// is told it opens read-only, and no import runs into it.
TEST_F(FramePhotosGui, ALibraryFromANewerVersionTakesNoFirstImport)
{
    test::HomeSandbox home;
    const wxString library = JoinPath(GetUserDataFolder(), wxS("Trovanel.db"));
    ASSERT_TRUE(wxFileName::Mkdir(GetUserDataFolder(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxCopyFile(test::RuntimeDir() + wxS("/Trovanel.db"), library));
    ASSERT_EQ(test::RunShell(wxString::Format(wxS("sqlite3 '%s' 'UPDATE System SET DBVersion = 99'"), library)), 0);
    test::RecordingUserInterface ui;
    Open();
    ASSERT_TRUE(Library()->GetDatabase()->IsReadOnly());
    EXPECT_FALSE(Library()->IsFirstImportDone());
    EXPECT_FALSE(m_controller.IsStartupScanNeeded());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(wxS("read-only")), wxString::npos) << ui.messages[0].text;

    // File > Import, and each import tool, says so instead of asking for folders.
    for (const int id : {int(ZoltFrame::ID_IMPORT_MEDIA), int(ZoltFrame::ID_IMPORT_PHOTOS)}) {
        SCOPED_TRACE(id);
        ui.messages.clear();
        test::CancelDialogs cancel;
        wxCommandEvent command(id == ZoltFrame::ID_IMPORT_MEDIA ? wxEVT_MENU : wxEVT_BUTTON, id);
        m_frame->GetEventHandler()->ProcessEvent(command);
        test::PumpEventsOnce();
        EXPECT_EQ(cancel.shown, 0);
        EXPECT_EQ(m_controller.GetImportRequest(), nullptr);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(library + wxS("\n")), wxString::npos) << ui.messages[0].text;
        EXPECT_NE(ui.messages[0].text.find(wxS("read-only")), wxString::npos) << ui.messages[0].text;
    }
}

// Rows naming empty files of their own (the scan keeps rows whose files are there).
void AddPictureRows(NodeDB& library, const test::TempDir& folder, int count)
{
    wxSQLite3Database* db = library.GetDatabase()->GetConnection();
    db->Begin();
    wxSQLite3Statement insert = db->PrepareStatement(
        "INSERT INTO PICTURES (PictureFilePath, FileSize, Title, PictureDate, PictureDateYear, PictureDateMonth, "
        "PictureDateDay) VALUES (?, 1000, ?, '2012-05-01 12:00:00', 2012, 4, 1)");
    for (int i = 0; i < count; ++i) {
        const wxString path = folder.File(wxString::Format("photo%05d.jpg", i));
        close(open(path.fn_str(), O_WRONLY | O_CREAT, 0644));
        insert.Bind(1, path);
        insert.Bind(2, wxString::Format("Photo %d", i));
        insert.ExecuteUpdate();
        insert.Reset();
    }
    db->Commit();
}

TEST_F(FramePhotosGui, TheGridHoldsTheWholeTableOnceTheScanEnds)
{
    const int rows = 1200;
    test::HomeSandbox home;
    test::TempDir media;
    {
        NodeDB made;
        AddPictureRows(made, media, rows);
    }
    Open();
    NodeDB* library = Library();
    ASSERT_NE(library, nullptr);

    ManagePhotos();
    PhotoEnvelope* envelope = Envelope();
    ThumbnailControl* grid = envelope->GetThumbnailControl();
    // The list fills on the scan's thread; the grid's layout and status
    // follow the scan's notices alone.
    const wxString all = wxString::Format(wxS("My Computer, %d photos"), rows);
    ASSERT_TRUE(test::PumpUntil([&] { return grid->GetStatusText() == all; }, 30000)) << grid->GetStatusText();
    EXPECT_EQ(grid->GetVisibleCount(), rows);
    EXPECT_EQ(grid->GetContentList()->GetCount(), rows);
    const int gridRows = (rows + grid->GetColumns() - 1) / grid->GetColumns();
    EXPECT_EQ(grid->GetVirtualSize().y / 10, gridRows * grid->GetCellSize().y / 10) << "every row can be scrolled to";
}

} // namespace
