// The single photo view in the photo envelope, over a disk node and the
// library with JPEGs made by ImageMagick: opening a photo from the grid,
// stepping with wrap-round, centring, zoom with the skin's slider (exact
// actual size of a 12-megapixel photo), keys, and turning a photo through its
// node, read back with identify and exiv2, also where the file cannot be
// written; the arrow keys keep stepping after any tool was clicked.

#include "core/LibraryDatabase.h"
#include "core/VDThread.h"
#include "devices/disk/NodeDisk.h"
#include "library/DBPictureTable.h"
#include "tests/app/RecordingLog.h"
#include "tests/views/PhotoLibraryFixture.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDSlider.h"
#include "views/SinglePhotoControl.h"
#include "views/ThumbnailControl.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <functional>

#include <unistd.h>

namespace {

// The view tools as bitmap buttons (so that they latch) and the zoom slider
// of the shipped skin's range.
const char* const SINGLE_SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <PhotoEnvelope>
    <Tools>
      <Item Type="BITMAPBUTTON" ID="101" Toolbar="TOP" Graphic="tool.png"/>
      <Item Type="BITMAPBUTTON" ID="102" Toolbar="TOP" Graphic="tool.png"/>
    </Tools>
  </PhotoEnvelope>
  <ThumbnailControl>
    <Sizes ThumbSize="100" BetweenThumbsMargin="8" ImageToFrameMargin="6"/>
  </ThumbnailControl>
  <SinglePhotoControl>
    <BackgroundColor Red="0" Green="0" Blue="0"/>
    <Tools>
      <Item Type="BITMAPBUTTON" ID="119" Toolbar="TOP" Graphic="tool.png"/>
      <Item Type="BITMAPBUTTON" ID="118" Toolbar="TOP" Graphic="tool.png"/>
      <Item Type="BITMAPBUTTON" ID="106" Toolbar="TOP" Graphic="tool.png"/>
      <Item Type="BITMAPBUTTON" ID="105" Toolbar="TOP" Graphic="tool.png"/>
      <Item Type="BITMAPBUTTON" ID="104" Toolbar="TOP" Graphic="tool.png"/>
      <Item Type="SLIDER" ID="129" Toolbar="TOP" Graphic="track.png" ThumbGraphic="thumb.png"
            Min="1" Max="300" LeftMargin="10" RightMargin="10"/>
    </Tools>
  </SinglePhotoControl>
</Skin>
)";

class SinglePhotoGui : public test::PhotoLibraryFixture
{
protected:
    void SetUp() override
    {
        test::PhotoLibraryFixture::SetUp();
        ASSERT_TRUE(LoadSkin(wxString::FromUTF8(SINGLE_SKIN)));
        WritePicture(wxS("tool.png"), 20 * 5, 20, *wxLIGHT_GREY);
        WritePicture(wxS("track.png"), 120, 12, *wxLIGHT_GREY);
        WritePicture(wxS("thumb.png"), 10, 12, *wxBLUE);
        MakeEnvelope(wxSize(640, 480));
        m_frame->SetClientSize(660, 500);
        m_frame->Show();
        m_single = m_envelope->GetSinglePhotoControl();
    }
    // The card's loader posts to the envelope: it stops before the envelope goes.
    void TearDown() override
    {
        m_disk.StopLoaders();
        test::PhotoLibraryFixture::TearDown();
    }

    // The photos of the media folder through a disk node, shown in the grid.
    ContentList* ShowDiskPhotos()
    {
        m_disk.SetRootPath(m_media.Path());
        m_disk.SetName(wxS("Card"));
        ContentList* list = m_disk.LoadPhotos(m_envelope);
        EXPECT_TRUE(test::PumpUntil([&] { return !m_disk.IsLoading(); }));
        m_envelope->SetContent(list);
        PumpAll();
        return list;
    }

    // Events handled, and the photo they brought loaded on its thread.
    void Settle()
    {
        PumpAll();
        EXPECT_TRUE(test::PumpUntil([&] { return !m_single->IsLoadingFullImage(); }));
        PumpAll();
    }

    void Command(wxEventType type, int id)
    {
        wxCommandEvent command(type, id);
        m_envelope->GetEventHandler()->ProcessEvent(command);
        Settle();
    }

    void KeyUp(int code)
    {
        wxKeyEvent key(wxEVT_KEY_UP);
        key.m_keyCode = code;
        key.SetEventObject(m_single);
        m_single->GetEventHandler()->ProcessEvent(key);
        Settle();
    }

    VDSlider* Slider() const { return dynamic_cast<VDSlider*>(m_envelope->FindWindow(6128)); }

    // What the view shows on screen.
    wxImage Screen() const
    {
        const wxSize size = m_single->GetClientSize();
        wxBitmap shot(size);
        wxMemoryDC memory(shot);
        wxClientDC client(m_single);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
        memory.SelectObject(wxNullBitmap);
        return shot.ConvertToImage();
    }

    // A card whose photos' full images wait while m_held is set, as a slow
    // disk or a huge picture would, until their thread is asked to stop.
    class HeldDisk : public NodeDisk
    {
    public:
        std::atomic<bool> m_held{false};

        bool LoadFullImage(JPEGFile* holder, const wxString& path, const wxString& mimeType) override
        {
            while (m_held && !VDThread::IsStopRequestedHere())
                wxMilliSleep(5);
            return !VDThread::IsStopRequestedHere() && NodeDisk::LoadFullImage(holder, path, mimeType);
        }
    };

    HeldDisk m_disk;
    SinglePhotoControl* m_single = nullptr;
};

TEST_F(SinglePhotoGui, ADoubleClickOrTheSingleToolShowsThatPhotoAlone)
{
    MakePhotos(3);
    ContentList* list = ShowDiskPhotos();
    ASSERT_EQ(list->GetCount(), 3);
    ThumbnailControl* grid = m_envelope->GetThumbnailControl();
    ASSERT_TRUE(m_envelope->IsThumbnailViewActive());

    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.m_x = grid->GetCellSize().x + 20;
    click.m_y = 20;
    click.SetEventObject(grid);
    grid->GetEventHandler()->ProcessEvent(click);
    Settle();
    EXPECT_TRUE(m_envelope->IsSingleViewActive());
    EXPECT_TRUE(m_single->IsShown());
    EXPECT_FALSE(grid->IsShown());
    EXPECT_EQ(list->GetCurrent(), 1);
    EXPECT_TRUE(static_cast<VDBitmapButton*>(m_envelope->FindWindow(6100))->IsSelected());
    EXPECT_FALSE(static_cast<VDBitmapButton*>(m_envelope->FindWindow(6101))->IsSelected());
    EXPECT_TRUE(m_single->GetStatusText().StartsWith(wxS("Card: ") + list->GetItem(1)->GetPath() + wxS(", 80x60, ")))
        << m_single->GetStatusText();

    Command(wxEVT_BUTTON, 6101);
    EXPECT_TRUE(m_envelope->IsThumbnailViewActive());
    list->SetCurrent(2);
    Command(wxEVT_BUTTON, 6100);
    EXPECT_TRUE(m_envelope->IsSingleViewActive());
    EXPECT_TRUE(m_single->GetStatusText().Contains(list->GetItem(2)->GetPath()));
}

TEST_F(SinglePhotoGui, StepsWrapRoundByToolsAndKeys)
{
    MakePhotos(3);
    ContentList* list = ShowDiskPhotos();
    Command(wxEVT_BUTTON, 6100);
    ASSERT_TRUE(m_envelope->IsSingleViewActive());
    struct Step
    {
        int start;
        int key;   // a key released, or 0 for the tool
        int tool;
        int shown;
    };
    const Step steps[] = {
        {2, 0, SinglePhotoControl::ID_NEXT, 0},     {0, 0, SinglePhotoControl::ID_PREVIOUS, 2},
        {1, 0, SinglePhotoControl::ID_NEXT, 2},     {2, WXK_RIGHT, 0, 0},
        {0, WXK_LEFT, 0, 2},                        {-1, 0, SinglePhotoControl::ID_PREVIOUS, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.start << " " << step.key << " " << step.tool);
        list->SetCurrent(step.start);
        if (step.key)
            KeyUp(step.key);
        else
            Command(wxEVT_BUTTON, step.tool);  // from the envelope's tool bar
        EXPECT_EQ(list->GetCurrent(), step.shown);
        EXPECT_TRUE(list->GetItem(step.shown)->IsSelected());
        EXPECT_EQ(list->CountSelected(), 1);
        EXPECT_TRUE(m_single->GetStatusText().Contains(list->GetItem(step.shown)->GetPath()));
    }
}

TEST_F(SinglePhotoGui, ASmallPhotoIsCentredWithoutScrollBars)
{
    MakePhotos(1, wxS("200x100"));
    ContentList* list = ShowDiskPhotos();
    Command(wxEVT_BUTTON, 6100);
    m_single->SetClientSize(400, 300);
    m_single->Refresh();
    PumpAll();
    m_single->Update();
    EXPECT_EQ(m_single->GetPictureRect(), wxRect(100, 100, 200, 100));
    EXPECT_FALSE(m_single->HasScrollbars());
    EXPECT_DOUBLE_EQ(m_single->GetZoom(), 1.0);
    EXPECT_EQ(Slider()->GetMinimum(), 100) << "the fit zoom, at most 100";
    EXPECT_TRUE(m_single->GetStatusText().EndsWith(wxS(", 100%")));
    ASSERT_EQ(list->GetCount(), 1);

    // Once painted: the picture at the middle, the background around it.
    auto brightness = [](const wxImage& image, int x, int y) {
        return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
    };
    wxImage screen;
    EXPECT_TRUE(test::PumpUntil([&] {
        screen = Screen();
        return brightness(screen, 200, 150) > 60;
    }));
    EXPECT_EQ(brightness(screen, 50, 50), 0) << "background";
}

TEST_F(SinglePhotoGui, TwelveMegapixelsAtActualSizeAreOneHundredPercent)
{
    ContentList* list = MakeLibrary(1, wxS("4000x3000"));
    m_envelope->SetContent(list);
    PumpAll();
    Command(wxEVT_BUTTON, 6100);
    ASSERT_TRUE(m_envelope->IsSingleViewActive());
    ASSERT_EQ(Slider()->GetMaximum(), 300);
    EXPECT_FALSE(m_single->HasScrollbars());

    Command(wxEVT_BUTTON, SinglePhotoControl::ID_ACTUAL_SIZE);
    EXPECT_EQ(Slider()->GetValue(), 150);
    EXPECT_DOUBLE_EQ(m_single->GetZoom(), 1.0);
    EXPECT_TRUE(m_single->HasScrollbars());
    const wxString size = wxFileName::GetHumanReadableSize(wxFileName::GetSize(m_paths[0]), wxString(), 1);
    EXPECT_EQ(m_single->GetStatusText(),
              wxString::Format(wxS("My Computer: %s, 4000x3000, %s, 100%%"), m_paths[0], size));
    EXPECT_TRUE(static_cast<VDBitmapButton*>(m_envelope->FindWindow(SinglePhotoControl::ID_ACTUAL_SIZE))->IsSelected());

    Command(wxEVT_BUTTON, SinglePhotoControl::ID_FIT);
    EXPECT_FALSE(m_single->HasScrollbars());
    EXPECT_LT(m_single->GetZoom(), 1.0);
    const wxRect picture = m_single->GetPictureRect();
    EXPECT_TRUE(wxRect(m_single->GetClientSize()).Contains(picture)) << picture.width << "x" << picture.height;
    EXPECT_GE(std::max(picture.width * 100 / m_single->GetClientSize().x,
                       picture.height * 100 / m_single->GetClientSize().y),
              98)
        << "the photo fills the window in one direction";
    EXPECT_TRUE(static_cast<VDBitmapButton*>(m_envelope->FindWindow(SinglePhotoControl::ID_FIT))->IsSelected());
}

TEST_F(SinglePhotoGui, KeysZoomAndDeleteThroughTheEnvelope)
{
    MakePhotos(2, wxS("1600x1200"));
    ContentList* list = ShowDiskPhotos();
    Command(wxEVT_BUTTON, 6100);
    VDSlider* slider = Slider();
    const int step = std::max(1, slider->GetValuePerPixel());
    ASSERT_GT(slider->GetValuePerPixel(), 0);
    const int fit = slider->GetValue();
    KeyUp(WXK_UP);
    EXPECT_EQ(slider->GetValue(), fit + step);
    EXPECT_DOUBLE_EQ(m_single->GetZoom(), (fit + step) / 100.0);
    KeyUp(WXK_DOWN);
    KeyUp(WXK_DOWN);
    EXPECT_EQ(slider->GetValue(), fit) << "never below the fit zoom";

    list->GetItem(0)->SetSelected(true);
    m_ui.messageReply = wxNO;
    KeyUp(WXK_DELETE);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Confirm delete"));
    EXPECT_EQ(list->GetCount(), 2);
}

TEST_F(SinglePhotoGui, WithoutASliderTheViewKeepsItsOwnZoomRange)
{
    MakePhotos(1, wxS("1600x1200"));
    ContentList* list = ShowDiskPhotos();
    list->SetCurrent(0);
    // A view whose skin container has no tools.
    auto* view = new SinglePhotoControl(m_frame, wxID_ANY, wxDefaultPosition, wxSize(400, 300), wxVSCROLL,
                                        wxS("NoSuchContainer"));
    view->SetClientSize(400, 300);
    view->SetContentList(list);
    view->Activate();
    // The photo loads on its thread.
    ASSERT_TRUE(test::PumpUntil([&] { return !view->IsLoadingFullImage(); }));
    PumpAll();
    EXPECT_EQ(view->GetZoomMaximum(), 100);
    EXPECT_EQ(view->GetZoomValue(), 25) << "fit";
    EXPECT_EQ(view->GetZoomMinimum(), 25);
    EXPECT_DOUBLE_EQ(view->GetZoom(), 0.25);

    view->ShowActualSize();
    EXPECT_EQ(view->GetZoomValue(), 100);
    EXPECT_DOUBLE_EQ(view->GetZoom(), 1.0);
    EXPECT_TRUE(view->HasScrollbars());

    struct KeyStep
    {
        int key;
        int value;
    };
    view->FitToWindow();
    for (const KeyStep& step : {KeyStep{WXK_UP, 26}, KeyStep{WXK_UP, 27}, KeyStep{WXK_DOWN, 26},
                                KeyStep{WXK_DOWN, 25}, KeyStep{WXK_DOWN, 25}}) {
        wxKeyEvent key(wxEVT_KEY_UP);
        key.m_keyCode = step.key;
        view->GetEventHandler()->ProcessEvent(key);
        EXPECT_EQ(view->GetZoomValue(), step.value);
        EXPECT_DOUBLE_EQ(view->GetZoom(), step.value / 100.0);
    }
    view->Destroy();
}

wxString Exiv2Value(const wxString& path, const wxString& key)
{
    return test::CaptureShell(wxString::Format(wxS("exiv2 -q -Pv -K %s '%s' 2>/dev/null"), key, path));
}

std::string ReadBytes(const wxString& path)
{
    wxFFile file(path, wxS("rb"));
    std::string bytes(static_cast<size_t>(file.Length()), '\0');
    file.Read(&bytes[0], bytes.size());
    return bytes;
}

TEST_F(SinglePhotoGui, RotateRightSavesTheLibraryPhotoThroughItsNode)
{
    MakePhotos(1, wxS("400x300"), {wxS("2009:05:01 10:00:00")});
    const wxString path = m_media.File(wxS("photo0001.jpg"));
    ASSERT_EQ(test::RunShell(wxString::Format(
                  wxS("exiv2 -M'set Exif.Image.Orientation 6' -M'set Iptc.Application2.Keywords beach' "
                      "-M'set Xmp.dc.title lang=\"x-default\" Sea' '%s'"),
                  path)),
              0);
    ContentList* list = LoadLibrary();
    m_envelope->SetContent(list);
    PumpAll();
    Command(wxEVT_BUTTON, 6100);
    auto* photo = static_cast<CIPhoto*>(list->GetItem(0));
    // Shown as its tag says: stored 400 x 300, seen 300 x 400.
    ASSERT_TRUE(photo->LoadThumbnail(320, 320));
    ASSERT_EQ(photo->GetThumbnail()->GetSize(), wxSize(240, 320));

    {
        SCOPED_TRACE("a folder that cannot be written");
        const std::string before = ReadBytes(path);
        {
            test::ReadOnlyFolder readOnly(m_media.Path());
            Command(wxEVT_MENU, SinglePhotoControl::ID_ROTATE_RIGHT);  // through the envelope's menu
        }
        EXPECT_EQ(ReadBytes(path), before);
        ASSERT_EQ(m_ui.messages.size(), 1u);
        EXPECT_EQ(m_ui.messages[0].caption, wxS("Rotate"));
        ASSERT_NE(m_single->GetFullImage(), nullptr);
        EXPECT_EQ(m_single->GetFullImage()->GetSize(), wxSize(300, 400)) << "the view keeps the photo";
        EXPECT_FALSE(m_single->GetPictureRect().IsEmpty());
        EXPECT_TRUE(m_single->GetStatusText().Contains(wxS(", 300x400, ")));
    }

    Command(wxEVT_MENU, SinglePhotoControl::ID_ROTATE_RIGHT);
    EXPECT_EQ(test::CaptureShell(wxString::Format(wxS("identify -format '%%w %%h' '%s'"), path)), wxS("400 300"));
    EXPECT_EQ(Exiv2Value(path, wxS("Exif.Photo.DateTimeOriginal")), wxS("2009:05:01 10:00:00"));
    EXPECT_EQ(Exiv2Value(path, wxS("Exif.Image.Orientation")), wxS("1"));
    EXPECT_EQ(Exiv2Value(path, wxS("Iptc.Application2.Keywords")), wxS("beach"));
    EXPECT_EQ(Exiv2Value(path, wxS("Xmp.dc.title")), wxS("lang=\"x-default\" Sea"));
    ASSERT_NE(photo->GetThumbnail(), nullptr);
    EXPECT_EQ(photo->GetThumbnail()->GetSize(), wxSize(320, 240)) << "the thumbnail is loaded again";
    EXPECT_TRUE(m_single->GetStatusText().Contains(wxS(", 400x300, ")));
    EXPECT_EQ(m_ui.messages.size(), 1u);
}

// The status's file size, as the view writes it.
wxString SizeText(const wxString& path)
{
    return wxFileName::GetHumanReadableSize(wxFileName::GetSize(path), wxString(), 1);
}

// A landscape photo turned in a landscape window: shown whole, it is fitted
// anew, with no scroll bar and nothing cut off, and the status tells the size
// of the file as it is now, also in the library after a restart; zoomed in,
// it keeps its zoom and can be panned.
TEST_F(SinglePhotoGui, ATurnedPhotoIsFittedAgainAndTellsItsNewFileSize)
{
    ContentList* list = MakeLibrary(2, wxS("1200x800"));
    m_envelope->SetContent(list);
    PumpAll();
    Command(wxEVT_BUTTON, 6100);
    const wxString path = list->GetItem(0)->GetPath();
    const wxString sizeBefore = SizeText(path);
    ASSERT_TRUE(m_single->GetStatusText().Contains(wxS(", 1200x800, ") + sizeBefore + wxS(", ")));
    const int landscapeFit = Slider()->GetValue();

    Command(wxEVT_BUTTON, SinglePhotoControl::ID_ROTATE_RIGHT);
    ASSERT_EQ(m_single->GetFullImage()->GetSize(), wxSize(800, 1200));
    const wxString sizeAfter = SizeText(path);
    ASSERT_NE(sizeBefore, sizeAfter) << "the turned file has another size";
    EXPECT_TRUE(m_single->GetStatusText().Contains(wxS(", 800x1200, ") + sizeAfter + wxS(", ")))
        << m_single->GetStatusText();
    EXPECT_LT(Slider()->GetValue(), landscapeFit);
    EXPECT_EQ(Slider()->GetValue(), m_single->GetFitZoom());
    EXPECT_FALSE(m_single->HasScrollbars());
    const wxRect picture = m_single->GetPictureRect();
    EXPECT_TRUE(wxRect(m_single->GetClientSize()).Contains(picture)) << picture.width << "x" << picture.height;
    EXPECT_TRUE(static_cast<VDBitmapButton*>(m_envelope->FindWindow(SinglePhotoControl::ID_FIT))->IsSelected());

    // The library's row took the new size, for the next start.
    DBPictureTable pictures(m_library->GetDatabase());
    PictureRecord record;
    ASSERT_TRUE(pictures.GetPictureByPath(path, record));
    EXPECT_EQ(record.fileSize, static_cast<std::int64_t>(wxFileName::GetSize(path).GetValue()));

    // Zoomed in on the second photo, a turn keeps the zoom.
    Command(wxEVT_BUTTON, SinglePhotoControl::ID_NEXT);
    ASSERT_TRUE(m_single->GetStatusText().Contains(m_paths[1]));
    Command(wxEVT_BUTTON, SinglePhotoControl::ID_ACTUAL_SIZE);
    ASSERT_DOUBLE_EQ(m_single->GetZoom(), 1.0);
    Command(wxEVT_BUTTON, SinglePhotoControl::ID_ROTATE_RIGHT);
    EXPECT_DOUBLE_EQ(m_single->GetZoom(), 1.0);
    EXPECT_TRUE(m_single->HasScrollbars());
    EXPECT_EQ(m_single->GetPictureRect().GetSize(), wxSize(800, 1200));
}

// Opened from the grid by its tool, the single view has the keyboard: the
// Right key, pressed for real, steps at once.
// A photo of the library replaced on disk under the same name while its list
// is shown (its old thumbnail held): shown on its own, its file's new size is
// told, its row is read again from the new file (size and date, read back
// from the library) and its thumbnail is the new picture.
TEST_F(SinglePhotoGui, APhotoReplacedOnDiskIsReadAgainWhenShown)
{
    ContentList* list = MakeLibrary(2, wxS("400x300"), {wxS("2009:05:01 10:00:00"), wxS("2009:06:01 10:00:00")});
    m_envelope->SetContent(list);
    PumpAll();
    auto* photo = static_cast<CIPhoto*>(list->GetItem(0));
    ASSERT_TRUE(test::PumpUntil([&] { return photo->HasThumbnail(); }));
    const wxString path = photo->GetPath();
    const wxString replacement = m_media.File(wxS("new.jpg"));
    ASSERT_EQ(0, test::RunShell(wxString::Format(
                     wxS("convert -size 200x100 xc:red -quality 90 '%s' && "
                         "exiv2 -M'set Exif.Photo.DateTimeOriginal 2019:03:04 05:06:07' '%s' && mv '%s' '%s'"),
                     replacement, replacement, replacement, path)));
    ASSERT_NE(wxFileName::GetSize(path), photo->GetFileSize());

    list->SetCurrent(0);
    Command(wxEVT_BUTTON, 6100);
    EXPECT_TRUE(m_single->GetStatusText().StartsWith(wxS("My Computer: ") + path + wxS(", 200x100, ") +
                                                     SizeText(path) + wxS(", ")))
        << m_single->GetStatusText();
    EXPECT_EQ(test::CaptureShell(wxString::Format(wxS("sqlite3 '%s' \"SELECT FileSize, PictureDate FROM PICTURES "
                                                      "WHERE PictureFilePath = '%s'\""),
                                                  m_library->GetDatabase()->GetUserPath(), path)),
              wxString::Format(wxS("%llu|2019-03-04 05:06:07"), wxFileName::GetSize(path).GetValue()));
    const wxImage* thumbnail = photo->GetThumbnail();
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->GetSize(), wxSize(200, 100));
    EXPECT_GT(thumbnail->GetRed(100, 50), 200);
    EXPECT_LT(thumbnail->GetGreen(100, 50), 50);
}

TEST_F(SinglePhotoGui, TheSingleViewTakesTheFocusSoArrowKeysStepAtOnce)
{
    MakePhotos(3);
    ContentList* list = ShowDiskPhotos();
    ThumbnailControl* grid = m_envelope->GetThumbnailControl();
    m_frame->Raise();
    grid->SetFocus();
    ASSERT_TRUE(test::PumpUntil([&] { return grid->HasFocus(); }));
    list->SetCurrent(0);
    Command(wxEVT_BUTTON, 6100);
    ASSERT_TRUE(m_envelope->IsSingleViewActive());
    EXPECT_TRUE(test::PumpUntil([&] { return m_single->HasFocus(); }));
    wxUIActionSimulator input;
    input.Char(WXK_RIGHT);
    EXPECT_TRUE(test::PumpUntil([&] { return list->GetCurrent() == 1; }));
    input.Char(WXK_LEFT);
    EXPECT_TRUE(test::PumpUntil([&] { return list->GetCurrent() == 0; }));
}

// A photo that cannot be shown: every visit shows the broken-picture mark
// (its red cross meets at the view's middle) on the background, the status
// says why in the program's words, naming the file, the step tools stay
// enabled, and no box is shown at all.
TEST_F(SinglePhotoGui, APhotoThatCannotBeShownIsMarkedAndToldInTheStatus)
{
    MakePhotos(4);
    ContentList* list = ShowDiskPhotos();
    const struct
    {
        const char* name;
        wxString command;
        const char* why;
    } cases[] = {
        {"cut short", wxS("truncate -s 300 "), "' cannot be read: it is damaged or cut short."},
        {"gone from disk", wxS("rm "), "' is missing: its file was moved, renamed or deleted."},
        {"endless scans", wxS("cp ") + test::ShellQuote(test::FixturePath(wxS("photo_many_scans.jpg"))) + wxS(" "),
         "' is not opened: it has more than 300 scans."},
    };
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(0, test::RunShell(cases[i].command + test::ShellQuote(list->GetItem(i + 1)->GetPath())));
    test::RecordingLog log;
    list->SetCurrent(0);
    Command(wxEVT_BUTTON, 6100);
    ASSERT_TRUE(m_envelope->IsSingleViewActive());
    for (int visit = 1; visit <= 2; ++visit) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << cases[i].name << ", visit " << visit);
            Command(wxEVT_BUTTON, SinglePhotoControl::ID_NEXT);
            ASSERT_EQ(list->GetCurrent(), i + 1);
            EXPECT_EQ(m_single->GetStatusText(),
                      wxS("Card: The picture '") + list->GetItem(i + 1)->GetPath() + cases[i].why);
            EXPECT_TRUE(m_single->GetPictureRect().IsEmpty());
            const wxPoint middle(m_single->GetClientSize().x / 2, m_single->GetClientSize().y / 2);
            wxImage screen;
            EXPECT_TRUE(test::PumpUntil([&] {
                screen = Screen();
                return screen.GetRed(middle.x, middle.y) > 150 && screen.GetGreen(middle.x, middle.y) < 80;
            }, 3000)) << "the mark's cross, not the background";
            EXPECT_EQ(screen.GetRed(5, 5) + screen.GetGreen(5, 5) + screen.GetBlue(5, 5), 0) << "background";
            EXPECT_TRUE(m_envelope->FindWindow(SinglePhotoControl::ID_NEXT)->IsEnabled());
            EXPECT_TRUE(m_envelope->FindWindow(SinglePhotoControl::ID_PREVIOUS)->IsEnabled());
        }
        Command(wxEVT_BUTTON, SinglePhotoControl::ID_NEXT);
        ASSERT_TRUE(m_single->GetStatusText().Contains(list->GetItem(0)->GetPath()));
    }
    EXPECT_TRUE(log.records.empty()) << log.Texts(wxLOG_Error);
}

// The full picture loads on a thread of its own: while a photo's node takes
// its time, the window answers, shows the photo's thumbnail, steps on, and
// an end request (every thread stopped, as the frame's close does) does not
// wait for the load.
TEST_F(SinglePhotoGui, ASlowPhotoHoldsNeitherTheWindowNorAnEndRequest)
{
    MakePhotos(2);
    ContentList* list = ShowDiskPhotos();
    ASSERT_TRUE(test::PumpUntil([&] { return list->GetItem(0)->HasThumbnail() && list->GetItem(1)->HasThumbnail(); }));
    m_disk.m_held = true;
    list->SetCurrent(0);
    wxCommandEvent single(wxEVT_BUTTON, 6100);
    m_envelope->GetEventHandler()->ProcessEvent(single);
    PumpAll();
    ASSERT_TRUE(m_envelope->IsSingleViewActive());
    EXPECT_TRUE(m_single->IsLoadingFullImage());
    EXPECT_EQ(m_single->GetFullImage(), nullptr);
    wxImage screen;
    const wxPoint middle(m_single->GetClientSize().x / 2, m_single->GetClientSize().y / 2);
    EXPECT_TRUE(test::PumpUntil([&] {
        screen = Screen();
        return screen.GetRed(middle.x, middle.y) + screen.GetGreen(middle.x, middle.y) +
                   screen.GetBlue(middle.x, middle.y) > 60;
    }, 3000)) << "the thumbnail meanwhile";

    wxCommandEvent next(wxEVT_BUTTON, SinglePhotoControl::ID_NEXT);
    m_envelope->GetEventHandler()->ProcessEvent(next);
    PumpAll();
    EXPECT_EQ(list->GetCurrent(), 1);
    EXPECT_TRUE(m_single->IsLoadingFullImage());

    const auto start = std::chrono::steady_clock::now();
    m_threads.StopAllThreads(false);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "it waited for the held load";
    PumpAll();
    EXPECT_FALSE(m_single->IsLoadingFullImage()) << "the stopped load answered";

    // Let go, the photo shown is loaded again and shown whole.
    m_disk.m_held = false;
    m_single->Refresh();
    Settle();
    ASSERT_NE(m_single->GetFullImage(), nullptr);
    EXPECT_EQ(m_single->GetFullImage()->GetSize(), wxSize(80, 60));
    EXPECT_TRUE(m_single->GetStatusText().StartsWith(wxS("Card: ") + list->GetItem(1)->GetPath() + wxS(", 80x60, ")))
        << m_single->GetStatusText();
    EXPECT_FALSE(list->GetItem(0)->IsFullImageLoaded()) << "the load let go of is not kept";
}

// A tool button clicked for real takes the keyboard on the press; after the
// tool the view has it again, so Right, pressed for real, steps at once.
TEST_F(SinglePhotoGui, AfterEachToolTheArrowKeysStillStep)
{
    // Six, so that no step wraps round.
    MakePhotos(6);
    ContentList* list = ShowDiskPhotos();
    m_frame->Raise();
    list->SetCurrent(0);
    Command(wxEVT_BUTTON, 6100);
    ASSERT_TRUE(m_envelope->IsSingleViewActive());
    ASSERT_TRUE(test::PumpUntil([&] { return m_single->HasFocus(); }));
    auto selected = [this](int id) { return static_cast<VDBitmapButton*>(m_envelope->FindWindow(id))->IsSelected(); };
    struct Tool
    {
        int id;
        std::function<bool(int before)> done;
    };
    const Tool tools[] = {
        {SinglePhotoControl::ID_NEXT, [list](int before) { return list->GetCurrent() == before + 1; }},
        {SinglePhotoControl::ID_ACTUAL_SIZE, [&](int) { return selected(SinglePhotoControl::ID_ACTUAL_SIZE); }},
        {SinglePhotoControl::ID_FIT, [&](int) { return selected(SinglePhotoControl::ID_FIT); }},
        {SinglePhotoControl::ID_ROTATE_RIGHT, [this](int) { return m_single->GetStatusText().Contains(wxS(", 60x80, ")); }},
        {SinglePhotoControl::ID_PREVIOUS, [list](int before) { return list->GetCurrent() == before - 1; }},
    };
    wxUIActionSimulator input;
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.id);
        wxWindow* button = m_envelope->FindWindow(tool.id);
        ASSERT_NE(button, nullptr);
        const int before = list->GetCurrent();
        // The tool's command is queued on the release; its look may already
        // be the one it gives (Fit is selected when the photo fits), so the
        // command itself is waited for.
        bool clicked = false;
        const auto noteClick = [&clicked](wxCommandEvent& event) {
            clicked = true;
            event.Skip();
        };
        button->Bind(wxEVT_BUTTON, noteClick);
        input.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(5, 5));
        input.MouseClick();
        const bool toolDone = test::PumpUntil([&] { return clicked && tool.done(before) && m_single->HasFocus(); });
        button->Unbind(wxEVT_BUTTON, noteClick);
        ASSERT_TRUE(toolDone);
        const int now = list->GetCurrent();
        input.Char(WXK_RIGHT);
        EXPECT_TRUE(test::PumpUntil([&] { return list->GetCurrent() == now + 1; }, 3000))
            << "Right after the tool";
    }
}

TEST_F(SinglePhotoGui, DeletingTheShownPhotoShowsTheOneThatTookItsPlace)
{
    MakePhotos(3);
    ContentList* list = ShowDiskPhotos();
    std::vector<wxString> paths;
    for (int i = 0; i < 3; ++i)
        paths.push_back(list->GetItem(i)->GetPath());
    list->SetCurrent(1);
    Command(wxEVT_BUTTON, 6100);
    ASSERT_TRUE(m_envelope->IsSingleViewActive());
    // Selected in the grid before, but not on screen now: it stays.
    list->GetItem(0)->SetSelected(true);
    list->GetItem(1)->SetSelected(true);
    m_ui.messageReply = wxYES;

    struct Step
    {
        const char* name;
        size_t deleted;
        size_t nowShown;
    };
    const Step steps[] = {{"the middle photo: the next one", 1, 2}, {"the last photo: the one before", 2, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        m_ui.messages.clear();
        KeyUp(WXK_DELETE);
        ASSERT_EQ(m_ui.messages.size(), 1u);
        EXPECT_EQ(m_ui.messages[0].text, wxS("Are you sure you want to delete 1 selected item(s) from your disk?"));
        EXPECT_FALSE(wxFileExists(paths[step.deleted]));
        ContentItem* current = list->GetItem(list->GetCurrent());
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->GetPath(), paths[step.nowShown]);
        EXPECT_TRUE(current->IsSelected());
        EXPECT_NE(m_single->GetFullImage(), nullptr);
        EXPECT_TRUE(m_single->GetStatusText().Contains(paths[step.nowShown])) << m_single->GetStatusText();
    }
    EXPECT_TRUE(wxFileExists(paths[0]));
    EXPECT_EQ(list->GetCount(), 1);
}

TEST_F(SinglePhotoGui, APhotoDeletedOnDiskIsNotWrittenAgainByATurn)
{
    MakePhotos(1, wxS("400x300"));
    ContentList* list = ShowDiskPhotos();
    Command(wxEVT_BUTTON, 6100);
    ASSERT_NE(m_single->GetFullImage(), nullptr);
    const wxString path = list->GetItem(0)->GetPath();
    ASSERT_TRUE(wxRemoveFile(path));

    Command(wxEVT_MENU, SinglePhotoControl::ID_ROTATE_RIGHT);
    EXPECT_FALSE(wxFileExists(path));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Rotate"));
    EXPECT_EQ(m_ui.messages[0].text,
              wxString::Format(wxS("1 photo(s) could not be turned: the file %s no longer exists. They were left as "
                                   "they were."),
                               path));
    ASSERT_NE(m_single->GetFullImage(), nullptr);
    EXPECT_EQ(m_single->GetFullImage()->GetSize(), wxSize(400, 300));
}

} // namespace
