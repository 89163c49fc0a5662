// The photo editor under a display, over copies of the photo fixtures and
// pictures made by ImageMagick, owned by a real library node in a private
// home: fitting the zoom, the EXIF tab, the resize dialog, the question
// before a changed photo is left, pending decisions, the sliders' quick
// preview, effects, rectangles, resizing and saving in place or anew,
// checked with identify, exiv2, file, cmp and the sqlite3 reader.

#include "core/AppEvents.h"
#include "core/LibraryDatabase.h"
#include "library/NodeDB.h"
#include "metadata/PhotoMetadata.h"
#include "phototools/PhotoToolOpeners.h"
#include "phototools/ResizeImageDlg.h"
#include "phototools/ZoltImageEdit.h"
#include "tests/views/StripSkinFixture.h"
#include "ui/VDApplyDlg.h"
#include "ui/VDSlider.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxIntTextCtrl.h"
#include "ui/wxScrolledBitmap.h"
#include "views/ThumbnailStrip.h"

#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>

namespace {

// A frame that floats on its parent needs one, which is why the editors are opened on m_parent.
const long EDITOR_STYLE = wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT;

// Acts on every dialog shown modally while it lives, once its loop runs.
class ModalAnswer : public wxModalDialogHook
{
public:
    explicit ModalAnswer(std::function<void(wxDialog*)> act) : m_act(std::move(act)) { Register(); }
    ~ModalAnswer() override { Unregister(); }
    int shown = 0;

protected:
    // wxWidgets calls this before the dialog's modal loop starts, so acting on the dialog right
    // here would be too early.
    int Enter(wxDialog* dialog) override
    {
        ++shown;
        // The action is queued and runs inside the dialog's own loop. It uses this object, so a
        // ModalAnswer must live until the dialog has closed; the tests put it in a block around
        // the call that opens the dialog.
        dialog->CallAfter([this, dialog] { m_act(dialog); });
        // wxID_NONE lets the dialog open as usual. Another value would become the result of
        // ShowModal without the dialog being shown.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(wxDialog*)> m_act;
};

// Sends the click straight to the window's handlers and returns when they are done. No mouse is
// involved, and the enabled state of the button is not looked at.
void ClickButton(wxWindow* window, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(click);
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    // The sizes are compared before the bytes because the length is worked out from a alone. Three
    // bytes per pixel cover red, green and blue; an alpha channel would not be compared.
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

// Opens editors on photos in a temporary media folder, with a NodeDB as the library so that saved
// copies land in a real database. Input goes in as events sent by hand, and results are read from
// the editor's engines, from m_ui's recorded messages or from the files through outside programs.
class ZoltImageEditGui : public test::StripFixture
{
protected:
    // Runs once before the first test of the suite, ahead of every editor and engine.
    static void SetUpTestSuite() { PhotoEditEngine::InitLibrary(); }
    ZoltNode* MakeLibraryNode() override { return new NodeDB; }

    void SetUp() override
    {
        StripFixture::SetUp();
        m_parent = new wxFrame(nullptr, wxID_ANY, wxS("main"));
        m_parent->Show();
    }
    // The editors go with their parent, before the next test opens one.
    void TearDown() override
    {
        // Destroy on a frame just marks it for deletion, which happens at idle time. The weak
        // reference tells when it is really gone, and with it the editors it owns.
        wxWeakRef<wxFrame> parent(m_parent);
        m_parent->Destroy();
        EXPECT_TRUE(test::PumpUntil([&parent] {
            wxTheApp->ProcessIdle();
            return !parent;
        }));
    }

    // The cast holds because MakeLibraryNode above creates a NodeDB.
    NodeDB* Library() { return static_cast<NodeDB*>(m_library); }

    // A picture of the size in the media folder, named name.
    wxString MakePicture(const wxString& name, int width, int height, const wxString& pattern = wxS("gradient:red-navy"))
    {
        const wxString path = m_media.File(name);
        // The pattern is left unquoted on purpose, so that one such as "plasma:fractal -seed 7"
        // splits into separate arguments; the path is quoted.
        EXPECT_EQ(0, test::RunShell(wxString::Format(wxS("convert -size %dx%d %s %s"), width, height, pattern,
                                                     test::ShellQuote(path))));
        return path;
    }
    wxString CopyFixture(const wxString& fixture, const wxString& name)
    {
        // Tests save over the photo they open, so they get a copy and the fixture stays as it is.
        const wxString path = m_media.File(name);
        EXPECT_TRUE(wxCopyFile(test::FixturePath(fixture), path));
        return path;
    }

    // The library's list of the files, the first one current.
    ContentList* MakeList(const std::vector<wxString>& paths)
    {
        // This frees the list of an earlier call together with its photos, so a test that opens
        // several editors discards each one before the next.
        m_list = std::make_unique<ContentList>(m_library);
        m_list->SetMediaType(1);
        m_list->SetOwnsItems(true);
        for (const wxString& path : paths)
            m_list->Append(new CIPhoto(path), true);
        m_list->SetCurrent(0);
        return m_list.get();
    }

    ZoltImageEdit* Open(const std::vector<wxString>& paths)
    {
        // The name "Edit" matters: an open window of that name makes a further request focus it.
        auto* editor = new ZoltImageEdit(MakeList(paths), m_parent, 10000, wxS("Enhance image"), wxS("Enhance image"),
                                         wxDefaultPosition, wxSize(800, 600), EDITOR_STYLE, wxS("Edit"));
        editor->Show();
        // The frame gets its final size through events. Many expected numbers rest on the 600 x
        // 450 picture area that an 800 x 600 window gives, so the layout is waited for, and three
        // more rounds let it settle.
        test::PumpUntil([editor] { return editor->GetPicture()->GetClientSize().x >= 600; });
        for (int i = 0; i < 3; ++i)
            test::PumpEventsOnce();
        return editor;
    }

    // Destroys the editor and waits until it is gone, so that the next one
    // is not refused as a second "Edit" window.
    static void Discard(ZoltImageEdit* editor)
    {
        wxWeakRef<ZoltImageEdit> alive(editor);
        // Destroy sends no close event, so a changed photo is dropped here without the question
        // that Close would bring.
        editor->Destroy();
        ASSERT_TRUE(test::PumpUntil([&alive] {
            wxTheApp->ProcessIdle();
            return !alive;
        }));
    }

    // The strip's pick of another photo, as the strip reports it.
    static void PickInStrip(ZoltImageEdit* editor, int index)
    {
        // The strip has already moved when the editor hears of it, so an editor that refuses the
        // change has to move the strip back.
        editor->GetStrip()->SetSelection(index);
        wxCommandEvent picked(wxEVT_CONTENT_SELECTION_CHANGED, editor->GetId());
        picked.SetInt(index);
        editor->GetEventHandler()->ProcessEvent(picked);
    }

    static void SendSlider(ZoltImageEdit* editor, int id, wxEventType type, int value)
    {
        // The zoom slider has a getter of its own and is not reached through GetSlider.
        VDSlider* slider = id == ZoltImageEdit::ID_ZOOM ? editor->GetZoomSlider() : editor->GetSlider(id);
        ASSERT_TRUE(slider);
        // The slider is set before the event goes out, so a handler finds the same value in the
        // control and in the event. The type tells a drag (THUMBTRACK) from a release (CHANGED).
        slider->SetValue(value);
        VDSliderEvent event(type, id, value);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }
    static void PressSlider(ZoltImageEdit* editor, int id)
    {
        VDSlider* slider = editor->GetSlider(id);
        wxCommandEvent pressed(wxEVT_SLIDER_PRESSED, id);
        pressed.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(pressed);
    }
    // A slider moved to value and let go.
    static void ChangeSlider(ZoltImageEdit* editor, int id, int value)
    {
        // The press comes first, as with a real hand: it is what gets the quick preview ready for
        // the view.
        PressSlider(editor, id);
        SendSlider(editor, id, wxEVT_VDSLIDER_CHANGED, value);
    }
    static void ChooseEffect(ZoltImageEdit* editor, const wxString& name)
    {
        // Selecting by name sends no event, hence the one below. For a real effect the call does
        // not return until the Apply dialog closes, so a ModalAnswer must be in place beforehand.
        wxChoice* choice = editor->GetEffectChoice();
        choice->SetStringSelection(name);
        wxCommandEvent chosen(wxEVT_CHOICE, ZoltImageEdit::ID_EFFECTS);
        chosen.SetEventObject(choice);
        chosen.SetInt(choice->GetSelection());
        choice->GetEventHandler()->ProcessEvent(chosen);
    }
    static void Idle()
    {
        // Work done at idle time, such as switching "Reset All" on or off, needs this before a
        // test looks at it. Several rounds are run because one may bring on more.
        for (int i = 0; i < 3; ++i) {
            wxTheApp->ProcessIdle();
            test::PumpEventsOnce();
        }
    }
    // A picture window whose client area, scroll bars and all, is 400 x 300.
    static void ShowIn400x300(ZoltImageEdit* editor)
    {
        // Scroll bars that come or go change the client area again.
        for (int i = 0; i < 10 && (i < 2 || editor->GetPicture()->GetClientSize() != wxSize(400, 300)); ++i) {
            // Two passes are made at least, since the size can look right once before a scroll bar
            // appears and takes some of it. Ten at most keep the loop finite.
            editor->GetPicture()->SetClientSize(400, 300);
            test::PumpEventsOnce();
        }
    }
    static wxWindow* Control(ZoltImageEdit* editor, int id) { return editor->FindWindow(id); }

    static wxString Shell(const wxString& command) { return test::CaptureShell(command); }
    wxString LibraryRows(const wxString& path)
    {
        // The count is read by the sqlite3 program, a process of its own, so it sees what was
        // really committed to the file. The result is text, such as "1".
        return Shell(wxS("sqlite3 ") + test::ShellQuote(Library()->GetDatabase()->GetUserPath()) +
                     wxS(" \"SELECT count(*) FROM PICTURES WHERE PictureFilePath = '") + path + wxS("'\""));
    }

    // A member, so it is still there when TearDown destroys the editors opened on it.
    std::unique_ptr<ContentList> m_list;
    wxFrame* m_parent = nullptr;
};

// ------------------------------------------------------------------ window

struct ZoomCase
{
    int width;
    int height;
    float zoom;
    // One step below the fitted value before that is cut to a whole number, so the fitted zoom is
    // nearly the smallest.
    int minimum;
    int value;
};

// The fitted zoom is the largest that shows the whole photo, but no more than 1.0: 300 x 200 would
// fit at 2.0 and stays at 1.0. The slider shows (zoom - 1) x 100, cut towards zero. For 4000 x
// 3000 the zoom is 0.15, which a float holds slightly too high, so -84.9999 becomes -84 and not
// -85.
TEST_F(ZoltImageEditGui, ZoomFitsThePhotoIntoThePictureWindow)
{
    const ZoomCase cases[] = {
        {1200, 900, 0.5f, -51, -50},
        {4000, 3000, 0.15f, -85, -84},
        {300, 200, 1.0f, -1, 0},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(wxString::Format(wxS("%dx%d"), c.width, c.height).ToStdString());
        const wxString path = MakePicture(wxString::Format(wxS("zoom%d.jpg"), c.width), c.width, c.height);
        ZoltImageEdit* editor = Open({path});
        // The expected zooms hold for exactly this area, so a different layout stops the test
        // here.
        ASSERT_EQ(editor->GetPicture()->GetClientSize(), wxSize(600, 450));
        EXPECT_EQ(editor->GetZoom(), c.zoom);
        EXPECT_EQ(editor->GetZoomSlider()->GetMinimum(), c.minimum);
        EXPECT_EQ(editor->GetZoomSlider()->GetMaximum(), 50);
        EXPECT_EQ(editor->GetZoomSlider()->GetValue(), c.value);
        EXPECT_EQ(editor->GetPicture()->GetBitmapSize(),
                  wxSize(static_cast<int>(c.width * c.zoom), static_cast<int>(c.height * c.zoom)));
        Discard(editor);
    }
}

TEST_F(ZoltImageEditGui, EnlargingRaisesTheZoomAndShrinkingKeepsIt)
{
    ZoltImageEdit* editor = Open({MakePicture(wxS("big.jpg"), 2400, 1800)});
    const wxSize small = editor->GetSize();
    ASSERT_FLOAT_EQ(editor->GetZoom(), 0.25f);
    editor->SetSize(small.x + 400, small.y + 300);
    // The picture area should grow with the window from 450 to about 750 high; waiting for 700
    // leaves some slack.
    test::PumpUntil([editor] { return editor->GetPicture()->GetClientSize().y >= 700; });
    const wxSize client = editor->GetPicture()->GetClientSize();
    EXPECT_GT(editor->GetZoom(), 0.25f);
    // The same formula as in the editor's slider, cut towards zero, because the raised zoom is
    // seldom a whole percentage.
    EXPECT_EQ(editor->GetZoomSlider()->GetValue(), static_cast<int>((editor->GetZoom() - 1.0) * 100));
    // The float zoom may leave the fitted side a pixel short.
    const wxSize fitted = editor->GetPicture()->GetBitmapSize();
    EXPECT_TRUE(std::abs(fitted.x - client.x) <= 1 || std::abs(fitted.y - client.y) <= 1)
        << fitted.x << "x" << fitted.y << " in " << client.x << "x" << client.y;

    const float raised = editor->GetZoom();
    // The zoom is not lowered again, so the picture is now larger than its window and has to
    // scroll.
    editor->SetSize(small);
    test::PumpUntil([editor] { return editor->GetPicture()->GetClientSize().y < 700; });
    EXPECT_EQ(editor->GetZoom(), raised) << "shrinking keeps the zoom";
    const wxSize bitmap = editor->GetPicture()->GetBitmapSize();
    const wxSize shrunk = editor->GetPicture()->GetClientSize();
    EXPECT_TRUE(bitmap.x > shrunk.x || bitmap.y > shrunk.y) << "the picture scrolls";
    int rangeX = 0;
    int rangeY = 0;
    editor->GetPicture()->GetVirtualSize(&rangeX, &rangeY);
    // The scrolled area equals the bitmap, so every part of it can be reached and no empty margin
    // is added.
    EXPECT_EQ(wxSize(rangeX, rangeY), bitmap);
}

TEST_F(ZoltImageEditGui, ExifTabShowsTheFieldsOfThePhoto)
{
    const wxString path = CopyFixture(wxS("photo_exif.jpg"), wxS("exif.jpg"));
    ZoltImageEdit* editor = Open({path});
    // A second, separate reading of the same file gives the expected texts.
    PhotoMetadata expected(path);
    ASSERT_TRUE(expected.Read());
    EXPECT_EQ(editor->GetExifValue(5)->GetValue(), wxS("Zentaro"));
    EXPECT_EQ(editor->GetExifValue(6)->GetValue(), wxS("ZX-10"));
    EXPECT_EQ(editor->GetExifValue(7)->GetValue(), wxS("F 5.6"));
    EXPECT_EQ(editor->GetExifValue(9)->GetValue(), wxS("200"));
    // Position is the row in the tab, value is the field number in PhotoMetadata: row 5 shows
    // field 0, "Zentaro", and row 6 field 1, "ZX-10". A change in the order of the rows has to be
    // made here too.
    const int fields[ZoltImageEdit::EXIF_ROWS] = {30, 23, 2, 28, 3, 0, 1, 7, 6, 13, 12, 5, 11, 24, 15, 32, 33};
    for (int row = 0; row < ZoltImageEdit::EXIF_ROWS; ++row)
        EXPECT_EQ(editor->GetExifValue(row)->GetValue(), expected.GetFieldText(fields[row])) << row;
    EXPECT_FALSE(editor->GetExifValue(10)->GetValue().empty()) << "the exposure program's name";
    // The label is found as the control just before the value, so each label must be created right
    // ahead of its value.
    auto* programLabel = editor->GetExifValue(10)->GetPrevSibling();
    EXPECT_EQ(programLabel->GetLabel(), wxS("Exposure Program"));
    EXPECT_EQ(editor->GetExifValue(10)->GetId(), 10048);
    // Each row's value has an id of its own.
    for (int row = 0; row < ZoltImageEdit::EXIF_ROWS; ++row)
        EXPECT_EQ(editor->FindWindow(editor->GetExifValue(row)->GetId()), editor->GetExifValue(row)) << row;

    // Each tab button must show its page and hide the one shown before.
    ClickButton(editor, ZoltImageEdit::ID_EXIF_TAB);
    EXPECT_TRUE(Control(editor, ZoltImageEdit::ID_EXIF_PAGE)->IsShown());
    EXPECT_FALSE(Control(editor, ZoltImageEdit::ID_ADJUST_PAGE)->IsShown());
    ClickButton(editor, ZoltImageEdit::ID_THIRD_TAB);
    EXPECT_TRUE(Control(editor, ZoltImageEdit::ID_SPARE_PAGE)->IsShown());
    EXPECT_FALSE(Control(editor, ZoltImageEdit::ID_EXIF_PAGE)->IsShown());
    ClickButton(editor, ZoltImageEdit::ID_ADJUST_TAB);
    EXPECT_TRUE(Control(editor, ZoltImageEdit::ID_ADJUST_PAGE)->IsShown());
}

TEST_F(ZoltImageEditGui, UnreadableMetadataFillsOnlyDateAndSize)
{
    ZoltImageEdit* editor = Open({CopyFixture(wxS("photo_plain.jpg"), wxS("plain.jpg"))});
    for (int row = 0; row < ZoltImageEdit::EXIF_ROWS; ++row) {
        const wxString value = editor->GetExifValue(row)->GetValue();
        // Size and date do not depend on EXIF data. The size of the fixture is known; the date is
        // not known beforehand, so it just has to be there.
        if (row == 0)
            EXPECT_EQ(value, wxS("400 x 300"));
        else if (row == 2)
            EXPECT_FALSE(value.empty());
        else
            EXPECT_TRUE(value.empty()) << row << ": " << value;
    }
}

TEST_F(ZoltImageEditGui, WindowHasTheToolsAndTitle)
{
    const wxString path = MakePicture(wxS("a.jpg"), 640, 480);
    ZoltImageEdit* editor = Open({path});
    EXPECT_EQ(editor->GetTitle(), wxS("Enhance image: ") + path);
    EXPECT_EQ(editor->GetName(), wxS("Edit"));
    wxArrayString shown = editor->GetEffectChoice()->GetStrings();
    const wxArrayString effects = wxSplit(wxS("None,Charcoal,Negate,Oil Paint,Wave,Texturize,Emboss,Grayscale,Sepia"),
                                          ',');
    EXPECT_EQ(shown, effects);
    EXPECT_EQ(editor->GetEffectChoice()->GetSelection(), 0);
    // The ids are written as numbers, not by their names, so a renumbering in the editor's header
    // shows up here.
    for (int id : {10001, 10020, 10002, 10003, 10004, 10008, 10010, 10011, 10012, 10006, 10014, 10016, 10017, 10050,
                   10019, 10021, 10022, 10023, 5101, 10027, 10028, 10051, 10052})
        EXPECT_TRUE(Control(editor, id)) << id;
    // Id, smallest and largest value of each adjustment slider.
    const int ranges[][3] = {{10002, -30, 30}, {10003, -50, 50}, {10004, -100, 100}, {10010, -10, 10},
                             {10011, -10, 10}, {10012, -30, 30}, {10008, -10, 10}};
    for (const auto& range : ranges) {
        EXPECT_EQ(editor->GetSlider(range[0])->GetMinimum(), range[1]) << range[0];
        EXPECT_EQ(editor->GetSlider(range[0])->GetMaximum(), range[2]) << range[0];
    }
}

TEST_F(ZoltImageEditGui, SecondRequestFocusesTheOpenEditor)
{
    MakeList({MakePicture(wxS("a.jpg"), 64, 48)});
    ASSERT_TRUE(OpenImageEditor(m_list.get(), m_parent));
    EXPECT_FALSE(OpenImageEditor(m_list.get(), m_parent));
    // Windows already marked for deletion stay in the top-level list until idle time, so they are
    // left out of the count.
    int editors = 0;
    for (wxWindow* window : wxTopLevelWindows)
        editors += window->GetName() == wxS("Edit") && !window->IsBeingDeleted();
    EXPECT_EQ(editors, 1);
}

TEST_F(ZoltImageEditGui, TruncatedJpegKeepsThePreviousPicture)
{
    const wxString good = MakePicture(wxS("a.jpg"), 640, 480);
    ZoltImageEdit* editor = Open({good, CopyFixture(wxS("photo_truncated.jpg"), wxS("b.jpg"))});
    // wxImage shares its pixels between plain copies; Copy takes separate ones that later work in
    // the engine cannot reach.
    const wxImage before = editor->GetFullEngine().GetPreview().Copy();
    PickInStrip(editor, 1);
    // The pick is undone as a whole: index, item, pixels and title all still belong to the first
    // photo.
    EXPECT_EQ(editor->GetCurrentIndex(), 0);
    EXPECT_EQ(editor->GetCurrentItem()->GetPath(), good);
    EXPECT_TRUE(SamePixels(editor->GetFullEngine().GetPreview(), before));
    EXPECT_EQ(editor->GetTitle(), wxS("Enhance image: ") + good);
}

TEST_F(ZoltImageEditGui, ChangedPhotoIsNeverLeftSilently)
{
    const wxString a = MakePicture(wxS("a.jpg"), 640, 480);
    const wxString b = MakePicture(wxS("b.jpg"), 640, 480, wxS("gradient:green-yellow"));
    const wxString original = m_media.File(wxS("a-original.jpg"));
    // Kept from before the editor opens, to show later byte for byte that answering No leaves the
    // file alone.
    ASSERT_TRUE(wxCopyFile(a, original));
    ZoltImageEdit* editor = Open({a, b});

    // Unchanged: no question, and "Reset All" is off.
    Idle();
    EXPECT_FALSE(Control(editor, ZoltImageEdit::ID_RESET)->IsEnabled());
    PickInStrip(editor, 1);
    EXPECT_TRUE(m_ui.messages.empty());
    EXPECT_EQ(editor->GetCurrentItem()->GetPath(), b);
    PickInStrip(editor, 0);
    ASSERT_EQ(editor->GetCurrentItem()->GetPath(), a);

    ChangeSlider(editor, ZoltImageEdit::ID_BRIGHTNESS, 10);
    Idle();
    EXPECT_TRUE(Control(editor, ZoltImageEdit::ID_RESET)->IsEnabled());

    // The recorded interface answers questions with this value, so it must be set before the
    // action that asks.
    m_ui.messageReply = wxCANCEL;
    PickInStrip(editor, 1);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Image a.jpg was modified. Save?"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Save"));
    EXPECT_EQ(m_ui.messages[0].style & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
    EXPECT_EQ(editor->GetStrip()->GetSelection(), 0) << "Cancel puts the strip back";
    EXPECT_EQ(editor->GetCurrentItem()->GetPath(), a);

    m_ui.messageReply = wxNO;
    PickInStrip(editor, 1);
    EXPECT_EQ(m_ui.messages.size(), 2u);
    EXPECT_EQ(editor->GetCurrentItem()->GetPath(), b);
    // No drops the edits: the next photo is shown and the file on disk is still the same.
    EXPECT_EQ(test::RunShell(wxS("cmp ") + test::ShellQuote(a) + wxS(" ") + test::ShellQuote(original)), 0);

    // Closing asks the same.
    ChangeSlider(editor, ZoltImageEdit::ID_CONTRAST, 20);
    m_ui.messageReply = wxCANCEL;
    wxWeakRef<ZoltImageEdit> alive(editor);
    // False makes this a close that may be refused; a forced one could not be cancelled.
    editor->Close(false);
    test::PumpEventsOnce();
    ASSERT_TRUE(alive);
    EXPECT_EQ(m_ui.messages.back().text, wxS("Image b.jpg was modified. Save?"));
    m_ui.messageReply = wxNO;
    editor->Close(false);
    EXPECT_TRUE(test::PumpUntil([&alive] {
        wxTheApp->ProcessIdle();
        return !alive;
    }));
    // Four questions in all: Cancel and No for a.jpg, then Cancel and No for b.jpg.
    EXPECT_EQ(m_ui.messages.size(), 4u);
}

TEST_F(ZoltImageEditGui, PendingDecisionDisablesControlsAndHoldsTheSize)
{
    ZoltImageEdit* editor = Open({MakePicture(wxS("a.jpg"), 1600, 1200)});
    const wxSize size = editor->GetSize();
    // Called directly here; in use it is the state while a rectangle or an effect waits for Apply
    // or Cancel.
    editor->EnableControls(false);
    EXPECT_FALSE(editor->AreControlsEnabled());
    for (int id : {10001, 10020, 10002, 10003, 10004, 10008, 10010, 10011, 10012, 10006, 10014, 10016, 10017, 10050,
                   10019, 10021, 10022, 10023, 5101, 10027, 10028, 10051, 10052})
        EXPECT_FALSE(Control(editor, id)->IsEnabled()) << id;
    EXPECT_FALSE(editor->GetStrip()->IsEnabled());
    // Equal smallest and largest sizes pin the window, so the picture cannot be fitted anew under
    // a pending rectangle.
    EXPECT_EQ(editor->GetMinSize(), size);
    EXPECT_EQ(editor->GetMaxSize(), size);
    editor->SetSize(size.x + 200, size.y + 100);
    test::PumpEventsOnce();
    EXPECT_EQ(editor->GetSize(), size);
    Idle();
    EXPECT_FALSE(Control(editor, ZoltImageEdit::ID_RESET)->IsEnabled());

    editor->EnableControls(true);
    for (int id : {10001, 10020, 10002, 10014, 10016, 10050, 10019, 10022, 10023, 5101, 10027, 10028})
        EXPECT_TRUE(Control(editor, id)->IsEnabled()) << id;
    EXPECT_TRUE(editor->GetStrip()->IsEnabled());
    // The limit is lifted again; otherwise the window would stay at this size for good.
    EXPECT_NE(editor->GetMaxSize(), size);
}

TEST(ResizeImageDlgGui, FieldsFollowTheAspectRatioWithinTheirLimits)
{
    // This test has no fixture, so it needs its own recorder to catch the message about the range.
    test::RecordingUserInterface ui;
    struct Case
    {
        int field;
        const char* typed;
        int width;
        int height;
    };
    // The width follows height x 4/3 and the height width x 3/4, cut down to whole numbers. From a
    // width the result comes out one short, 1499 for 1500 and 11999 for 12000, so these numbers
    // are not typing errors. A width of 20000 is held at 16000 first.
    const Case cases[] = {
        {ResizeImageDlg::ID_WIDTH, "2000", 2000, 1499},
        {ResizeImageDlg::ID_HEIGHT, "1000", 1333, 1000},
        {ResizeImageDlg::ID_HEIGHT, "3000", 4000, 3000},
        {ResizeImageDlg::ID_HEIGHT, "12000", 16000, 12000},
        {ResizeImageDlg::ID_WIDTH, "20000", 16000, 11999},
    };
    for (const Case& c : cases) {
        ResizeImageDlg dialog(wxSize(4000, 3000), nullptr, 10017, wxS("Resize Image"), wxDefaultPosition,
                              wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
        // Fills the fields, which showing the dialog would otherwise do.
        dialog.InitDialog();
        EXPECT_EQ(dialog.GetWidthField()->GetIntValue(), 4000);
        EXPECT_EQ(dialog.GetHeightField()->GetIntValue(), 3000);
        auto* field = c.field == ResizeImageDlg::ID_WIDTH ? dialog.GetWidthField() : dialog.GetHeightField();
        // SetValue sends a text event, unlike ChangeValue, and that event makes the other field
        // follow.
        field->SetValue(c.typed);
        EXPECT_EQ(dialog.GetWidthField()->GetIntValue(), c.width) << c.typed;
        EXPECT_EQ(dialog.GetHeightField()->GetIntValue(), c.height) << c.typed;
        ClickButton(&dialog, wxID_OK);
        EXPECT_EQ(dialog.GetWidth(), c.width);
        EXPECT_EQ(dialog.GetHeight(), c.height);
    }
    // Just the 20000 brings the message; 16000, reached from a height of 12000, is still allowed.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, wxS("The number can only be between 1 and 16000"));
    EXPECT_EQ(ui.messages[0].caption, wxS("Error!"));

    ResizeImageDlg cancelled(wxSize(4000, 3000), nullptr, 10017, wxS("Resize Image"), wxDefaultPosition,
                             wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    cancelled.InitDialog();
    cancelled.GetWidthField()->SetValue(wxS("100"));
    ClickButton(&cancelled, wxID_CANCEL);
    // The size handed out is taken from the fields by OK, so the 100 typed here is lost with
    // Cancel.
    EXPECT_EQ(cancelled.GetWidth(), 4000);
    EXPECT_EQ(cancelled.GetHeight(), 3000);
}

// ---------------------------------------------------------------- commands

TEST_F(ZoltImageEditGui, DraggedSliderChangesOnlyTheQuickPreview)
{
    ZoltImageEdit* editor = Open({MakePicture(wxS("a.jpg"), 1200, 900, wxS("plasma:fractal -seed 7"))});
    const wxImage full = editor->GetFullEngine().GetPreview().Copy();
    // Pressed twice on purpose: the view is the same, so the second press must use what the first
    // one built.
    PressSlider(editor, ZoltImageEdit::ID_BRIGHTNESS);
    PressSlider(editor, ZoltImageEdit::ID_BRIGHTNESS);
    EXPECT_EQ(editor->GetQuickBuildCount(), 1) << "an unchanged view builds the quick engine once";
    // The quick engine works at the shown size, here 1200 x 900 at zoom 0.5. This keeps a drag
    // fast whatever the size of the photo.
    EXPECT_EQ(editor->GetQuickEngine().GetPreview().GetSize(), wxSize(600, 450));

    SendSlider(editor, ZoltImageEdit::ID_BRIGHTNESS, wxEVT_VDSLIDER_THUMBTRACK, 10);
    // Brightness is twice the slider's value, so the slider's -30 to 30 stands for -60 to 60.
    EXPECT_EQ(editor->GetQuickEngine().GetBrightness(), 20);
    EXPECT_EQ(editor->GetFullEngine().GetBrightness(), 0);
    EXPECT_TRUE(SamePixels(editor->GetFullEngine().GetPreview(), full)) << "the full picture waits for the release";
    EXPECT_FALSE(editor->GetFullEngine().IsModified());

    // The release brings the value to the full picture, and from here on the photo counts as
    // modified.
    SendSlider(editor, ZoltImageEdit::ID_BRIGHTNESS, wxEVT_VDSLIDER_CHANGED, 10);
    EXPECT_EQ(editor->GetFullEngine().GetBrightness(), 20);
    EXPECT_TRUE(editor->GetFullEngine().IsModified());
    PressSlider(editor, ZoltImageEdit::ID_CONTRAST);
    // Another slider on the same view needs no new build either.
    EXPECT_EQ(editor->GetQuickBuildCount(), 1);

    // Zooming changes the key; so do turns.
    SendSlider(editor, ZoltImageEdit::ID_ZOOM, wxEVT_VDSLIDER_CHANGED, -60);
    PressSlider(editor, ZoltImageEdit::ID_CONTRAST);
    EXPECT_EQ(editor->GetQuickBuildCount(), 2);
    ClickButton(editor, ZoltImageEdit::ID_ROTATE_LEFT);
    PressSlider(editor, ZoltImageEdit::ID_CONTRAST);
    EXPECT_EQ(editor->GetQuickBuildCount(), 3);

    // Zoom is value / 100 + 1: -50 gives 0.5, 25 gives 1.25 and -99 gives 0.01. The comparison is
    // exact, so the expected side uses the same arithmetic and the same cast to float.
    const int values[] = {-50, 0, 25, -99};
    for (int value : values) {
        SendSlider(editor, ZoltImageEdit::ID_ZOOM, wxEVT_VDSLIDER_THUMBTRACK, value);
        EXPECT_EQ(editor->GetZoom(), static_cast<float>(value * 0.01 + 1.0)) << value;
    }
}

TEST_F(ZoltImageEditGui, EffectIsTriedThenAppliedOrTakenBack)
{
    ZoltImageEdit* editor = Open({MakePicture(wxS("a.jpg"), 320, 240, wxS("plasma:fractal -seed 3"))});
    // The state Cancel has to bring back, as separate pixels.
    const wxImage before = editor->GetFullEngine().GetPreview().Copy();
    ChooseEffect(editor, wxS("None"));
    EXPECT_FALSE(editor->GetFullEngine().IsModified());

    int dialogs = 0;
    {
        // The block ends this hook before the next one is made; two alive at once could both act
        // on the same dialog.
        ModalAnswer cancel([&dialogs](wxDialog* dialog) {
            ++dialogs;
            EXPECT_EQ(dialog->GetId(), ZoltImageEdit::ID_APPLY_DIALOG);
            ClickButton(dialog, wxID_CANCEL);
        });
        ChooseEffect(editor, wxS("Charcoal"));
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(SamePixels(editor->GetFullEngine().GetPreview(), before));
    // The choice goes back to "None" after Cancel and after Apply alike, so the same effect can be
    // chosen again.
    EXPECT_EQ(editor->GetEffectChoice()->GetSelection(), 0);
    EXPECT_TRUE(editor->AreControlsEnabled());

    ChangeSlider(editor, ZoltImageEdit::ID_SATURATION, 30);
    {
        ModalAnswer apply([](wxDialog* dialog) { ClickButton(dialog, wxID_OK); });
        ChooseEffect(editor, wxS("Charcoal"));
    }
    EXPECT_FALSE(SamePixels(editor->GetFullEngine().GetPreview(), before));
    // After an applied effect the slider and the engine both start again from 0, yet the picture
    // stays modified.
    EXPECT_EQ(editor->GetSlider(ZoltImageEdit::ID_SATURATION)->GetValue(), 0);
    EXPECT_EQ(editor->GetFullEngine().GetSaturation(), 0);
    EXPECT_TRUE(editor->GetFullEngine().IsModified());
    EXPECT_EQ(editor->GetEffectChoice()->GetSelection(), 0);
    EXPECT_FALSE(editor->GetCropControl().IsActive()) << "the panel's events start no rectangle";
    Idle();
    EXPECT_TRUE(Control(editor, ZoltImageEdit::ID_RESET)->IsEnabled());
}

TEST_F(ZoltImageEditGui, RectanglesStartOverTheShownPicture)
{
    ZoltImageEdit* editor = Open({MakePicture(wxS("a.jpg"), 1200, 900)});
    // The picture fills a 400 x 300 window from its origin.
    ShowIn400x300(editor);
    // The zoom stays at 0.5 when the window shrinks, so the 600 x 450 picture is larger than the
    // window and fills it. The rectangles below are worked out from this 400 x 300 area.
    ASSERT_EQ(editor->GetPicture()->GetDisplayRect(), wxRect(0, 0, 400, 300));
    ClickButton(editor, ZoltImageEdit::ID_RED_EYE);
    EXPECT_TRUE(editor->GetCropControl().IsActive());
    // A quarter of each side, 100 x 75, in the middle: (400 - 100) / 2 = 150 across. The top is
    // expected at 111, slightly above the exact 112.5.
    EXPECT_EQ(editor->GetCropControl().GetCrop(), wxRect(150, 111, 100, 75));
    EXPECT_FALSE(editor->AreControlsEnabled());
    // Unlike the one for effects, this dialog does not block: the click has returned while it is
    // open, so that the rectangle can still be moved.
    ASSERT_TRUE(editor->GetApplyDialog());
    EXPECT_TRUE(editor->GetApplyDialog()->IsShown());
    ClickButton(editor->GetApplyDialog(), wxID_CANCEL);
    EXPECT_FALSE(editor->GetCropControl().IsActive());
    EXPECT_FALSE(editor->GetApplyDialog());
    EXPECT_TRUE(editor->AreControlsEnabled());
    EXPECT_FALSE(editor->GetFullEngine().IsModified());

    ClickButton(editor, ZoltImageEdit::ID_CROP);
    // Cropping starts with half of each side, 200 x 150, centred at (100, 75).
    EXPECT_EQ(editor->GetCropControl().GetCrop(), wxRect(100, 75, 200, 150));
    ClickButton(editor->GetApplyDialog(), wxID_CANCEL);
}

TEST_F(ZoltImageEditGui, CropTakesTheRegionTheUserSaw)
{
    // A lossless picture, so that ImageMagick's crop is the reference.
    const wxString source = MakePicture(wxS("a.png"), 1200, 900, wxS("plasma:fractal -seed 5"));
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned right" : "as stored");
        ZoltImageEdit* editor = Open({source});
        ASSERT_FLOAT_EQ(editor->GetZoom(), 0.5f);
        if (turned)
            ClickButton(editor, ZoltImageEdit::ID_ROTATE_RIGHT);
        // Letting the slider go at 0 must neither turn the picture nor shift the region.
        SendSlider(editor, ZoltImageEdit::ID_STRAIGHTEN, wxEVT_VDSLIDER_CHANGED, 0);
        ShowIn400x300(editor);
        ClickButton(editor, ZoltImageEdit::ID_CROP);
        ASSERT_EQ(editor->GetCropControl().GetCrop(), wxRect(100, 75, 200, 150));
        ClickButton(editor->GetApplyDialog(), wxID_OK);
        EXPECT_FALSE(editor->GetCropControl().IsActive());
        // At zoom 0.5 each shown pixel stands for two in the photo: the rectangle (100, 75, 200,
        // 150) becomes 400 x 300 at (200, 150), the numbers given to ImageMagick below.
        EXPECT_EQ(editor->GetFullEngine().GetWidth(), 400);
        EXPECT_EQ(editor->GetFullEngine().GetHeight(), 300);

        const wxString expected = m_media.File(wxS("expected.png"));
        // The turn comes before the crop, as it did for the user; the other order would cut a
        // different region. "+repage" drops the offset that a crop leaves behind in a PNG.
        ASSERT_EQ(0, test::RunShell(wxS("convert ") + test::ShellQuote(source) +
                                    (turned ? wxS(" -rotate 90") : wxS("")) + wxS(" -crop 400x300+200+150 +repage ") +
                                    test::ShellQuote(expected)));
        wxImage reference(expected, wxBITMAP_TYPE_PNG);
        EXPECT_TRUE(SamePixels(editor->GetFullEngine().GetPreview(), reference));
        // What is saved is what is shown: the base holds the same pixels.
        Magick::Image baseCopy = editor->GetFullEngine().GetBase();
        wxImage base;
        PhotoEditEngine::ToImage(baseCopy, base);
        // The base is kept as stored, without the turn, so for the turned case it has to be turned
        // before it can match.
        if (!turned)
            EXPECT_TRUE(SamePixels(base, reference));
        else
            EXPECT_TRUE(SamePixels(base.Rotate90(true), reference));
        Discard(editor);
    }
}

TEST_F(ZoltImageEditGui, ResizeThroughTheDialogThenResetShowsTheFile)
{
    ZoltImageEdit* editor = Open({MakePicture(wxS("a.jpg"), 4000, 3000)});
    const wxImage file = editor->GetFullEngine().GetPreview().Copy();
    // A turn that is still in effect when the size changes; the slider is expected back at 0
    // afterwards.
    SendSlider(editor, ZoltImageEdit::ID_STRAIGHTEN, wxEVT_VDSLIDER_CHANGED, 10);
    {
        ModalAnswer answer([](wxDialog* dialog) {
            auto* resize = dynamic_cast<ResizeImageDlg*>(dialog);
            ASSERT_TRUE(resize);
            // Both fields are typed because the width alone would make the height 1499. Typing
            // 1500 then sets the width to 2000 again.
            resize->GetWidthField()->SetValue(wxS("2000"));
            resize->GetHeightField()->SetValue(wxS("1500"));
            ClickButton(resize, wxID_OK);
        });
        ClickButton(editor, ZoltImageEdit::ID_RESIZE);
        // The click returns after the dialog has closed, so the count is final here.
        EXPECT_EQ(answer.shown, 1);
    }
    EXPECT_EQ(editor->GetFullEngine().GetWidth(), 2000);
    EXPECT_EQ(editor->GetFullEngine().GetHeight(), 1500);
    EXPECT_EQ(editor->GetSlider(ZoltImageEdit::ID_STRAIGHTEN)->GetValue(), 0);

    {
        ModalAnswer cancel([](wxDialog* dialog) { ClickButton(dialog, wxID_CANCEL); });
        ClickButton(editor, ZoltImageEdit::ID_RESIZE);
    }
    EXPECT_EQ(editor->GetFullEngine().GetWidth(), 2000);

    ClickButton(editor, ZoltImageEdit::ID_ENHANCE);
    ClickButton(editor, ZoltImageEdit::ID_RESET);
    EXPECT_TRUE(m_ui.messages.empty());
    // Reset goes back past the enhancing, the new size and the straightening alike, to the photo
    // as it was loaded, and it asks nothing.
    EXPECT_TRUE(SamePixels(editor->GetFullEngine().GetPreview(), file));
    EXPECT_FALSE(editor->GetFullEngine().IsModified());
}

TEST_F(ZoltImageEditGui, SaveWritesTheTurnedPhotoWithItsMetadata)
{
    const wxString path = CopyFixture(wxS("photo_iptc_xmp.jpg"), wxS("tagged.jpg"));
    // The full list of tags, compared as a whole after saving, so a lost or altered entry of any
    // kind shows.
    const wxString keysBefore = Shell(wxS("exiv2 -pa ") + test::ShellQuote(path));
    ZoltImageEdit* editor = Open({path});
    // The thumbnail is loaded while the photo is still wider than high. Finding it higher than
    // wide after the save proves that it was not simply kept.
    ASSERT_TRUE(editor->GetCurrentItem()->LoadThumbnail(320, 320));
    ASSERT_GT(editor->GetCurrentItem()->GetThumbnail()->GetWidth(), editor->GetCurrentItem()->GetThumbnail()->GetHeight());
    ClickButton(editor, ZoltImageEdit::ID_ROTATE_RIGHT);
    ClickButton(editor, ZoltImageEdit::ID_SAVE);
    EXPECT_TRUE(m_ui.messages.empty());
    EXPECT_EQ(Shell(wxS("identify -format '%w %h' ") + test::ShellQuote(path)), wxS("300 400"));
    EXPECT_EQ(Shell(wxS("exiv2 -pa ") + test::ShellQuote(path)), keysBefore);
    EXPECT_TRUE(Shell(wxS("exiv2 -pa ") + test::ShellQuote(path)).Contains(wxS("Iptc.")));
    EXPECT_TRUE(Shell(wxS("exiv2 -pa ") + test::ShellQuote(path)).Contains(wxS("Xmp.")));
    ASSERT_TRUE(editor->GetCurrentItem()->HasThumbnail());
    EXPECT_LT(editor->GetCurrentItem()->GetThumbnail()->GetWidth(), editor->GetCurrentItem()->GetThumbnail()->GetHeight())
        << "the thumbnail was read again";
    EXPECT_TRUE(editor->ConfirmSave());
    EXPECT_TRUE(m_ui.messages.empty()) << "a saved photo is left without a question";
}

// The editor works on the photo as its orientation shows it (400x300 stored,
// turned a quarter right): whatever is changed, the saved pixels stand
// upright and the tag says so.
TEST_F(ZoltImageEditGui, ASavedPhotoIsWrittenUprightWithItsOrientationReset)
{
    struct Case
    {
        // 0 in this field or the next means that this kind of change is not made.
        int button;
        int brightness;
        const char* orientation;
        const char* size;
    };
    // The photo is shown as 300 x 400. A quarter turn makes it 400 x 300; a flip or a change of
    // brightness keeps its shape. Orientation 1 is the EXIF value for an upright picture.
    const Case cases[] = {
        {ZoltImageEdit::ID_ROTATE_RIGHT, 0, "1", "400 300"},
        {ZoltImageEdit::ID_FLIP_HORIZONTAL, 0, "1", "300 400"},
        {0, 10, "1", "300 400"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Saving writes over the file, so each case gets a fresh copy under its own number.
        const wxString path = CopyFixture(wxS("photo_rotated.jpg"), wxString::Format(wxS("turned%d.jpg"), ++n));
        ZoltImageEdit* editor = Open({path});
        if (c.button)
            ClickButton(editor, c.button);
        if (c.brightness)
            ChangeSlider(editor, ZoltImageEdit::ID_BRIGHTNESS, c.brightness);
        ASSERT_TRUE(editor->SaveCurrent());
        EXPECT_EQ(Shell(wxS("exiv2 -Pv -K Exif.Image.Orientation ") + test::ShellQuote(path)), c.orientation) << n;
        EXPECT_EQ(Shell(wxS("identify -format '%w %h' ") + test::ShellQuote(path)), c.size) << n;
        // Another tag is still there, so resetting the orientation did not cost the rest of the
        // metadata.
        EXPECT_EQ(Shell(wxS("exiv2 -Pv -K Exif.Image.Make ") + test::ShellQuote(path)), wxS("Zentaro"));
        Discard(editor);
    }
}

TEST_F(ZoltImageEditGui, SaveAsWritesTheChosenTypeAndAddsItToTheLibrary)
{
    const wxString path = CopyFixture(wxS("photo_exif.jpg"), wxS("a.jpg"));
    ZoltImageEdit* editor = Open({path});
    EXPECT_EQ(ZoltImageEdit::GetSaveWildcard(),
              wxS("JPEG files (*.jpg)|*.jpg|BMP files (*.bmp)|*.bmp|TIFF files (*.tif)|*.tif|PNG files (*.png)|*.png"));
    ChangeSlider(editor, ZoltImageEdit::ID_BRIGHTNESS, 5);
    // The second argument counts the types in the wildcard from 0, so 3 is PNG. It wins over the
    // typed ending: x.jpg is written as x.png.
    ASSERT_TRUE(editor->SaveAs(m_media.File(wxS("x.jpg")), 3));
    const wxString written = m_media.File(wxS("x.png"));
    EXPECT_FALSE(wxFileExists(m_media.File(wxS("x.jpg"))));
    EXPECT_TRUE(Shell(wxS("file -b ") + test::ShellQuote(written)).StartsWith(wxS("PNG image data, 400 x 300")));
    EXPECT_EQ(LibraryRows(written), wxS("1"));
    // Saving a copy counts as saving the edits, so leaving the photo brings no question.
    EXPECT_FALSE(editor->GetFullEngine().IsModified());
    EXPECT_TRUE(editor->ConfirmSave());
    EXPECT_TRUE(m_ui.messages.empty());
    EXPECT_EQ(editor->GetCurrentItem()->GetPath(), path) << "the editor keeps showing its photo";

    // A JPEG copy keeps the photo's segments.
    ChangeSlider(editor, ZoltImageEdit::ID_CONTRAST, 5);
    // The same rule the other way round: type 0 is JPEG, so y.bmp becomes y.jpg.
    ASSERT_TRUE(editor->SaveAs(m_media.File(wxS("y.bmp")), 0));
    EXPECT_EQ(Shell(wxS("exiv2 -Pv -K Exif.Image.Model ") + test::ShellQuote(m_media.File(wxS("y.jpg")))), wxS("ZX-10"));
}

TEST_F(ZoltImageEditGui, FailedWritesChangeNothingAndKeepTheEdits)
{
    const wxString path = CopyFixture(wxS("photo_exif.jpg"), wxS("a.jpg"));
    const wxString original = m_media.File(wxS("original.jpg"));
    ASSERT_TRUE(wxCopyFile(path, original));
    // A plain file where a folder is needed makes the write fail whoever runs the test, which
    // missing permissions would not do for root.
    const wxString blocker = m_media.File(wxS("blocker"));
    ASSERT_TRUE(test::WriteTextFile(blocker, wxS("a file, not a folder")));
    ZoltImageEdit* editor = Open({path});
    ChangeSlider(editor, ZoltImageEdit::ID_BRIGHTNESS, 10);

    const wxString target = blocker + wxS("/x.jpg");
    EXPECT_FALSE(editor->SaveAs(target, 0));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Error"));
    EXPECT_TRUE(m_ui.messages[0].text.Contains(target)) << m_ui.messages[0].text;
    // A copy that could not be written must not appear in the library.
    EXPECT_EQ(LibraryRows(target), wxS("0"));
    EXPECT_TRUE(editor->GetFullEngine().IsModified());

    // The photo's folder goes away after it was loaded.
    const wxString moved = m_media.Path() + wxS("-moved");
    // The whole folder is renamed, so the photo's path leads nowhere at the moment of saving.
    ASSERT_TRUE(wxRenameFile(m_media.Path(), moved));
    EXPECT_FALSE(editor->SaveCurrent());
    ASSERT_EQ(m_ui.messages.size(), 2u);
    EXPECT_TRUE(m_ui.messages[1].text.Contains(path)) << m_ui.messages[1].text;
    EXPECT_TRUE(editor->GetFullEngine().IsModified());
    // The failed save must not create the folder again, and the comparison below shows that it
    // left the moved photo alone.
    EXPECT_FALSE(wxDirExists(m_media.Path()));
    EXPECT_EQ(test::RunShell(wxS("cmp ") + test::ShellQuote(moved + wxS("/a.jpg")) + wxS(" ") +
                             test::ShellQuote(moved + wxS("/original.jpg"))),
              0);
    // Yes to the question with a failing save keeps the photo.
    m_ui.messageReply = wxYES;
    // Yes alone is not enough to leave the photo: the save fails, so the answer is false and the
    // edits remain.
    EXPECT_FALSE(editor->ConfirmSave());
    // The folder goes back to its place, so that the fixture finds it when it cleans up.
    ASSERT_TRUE(wxRenameFile(moved, m_media.Path()));
}

} // namespace

// Tab, pressed for real, reaches every control of the Adjust page the mouse
// can, the effects among them, and the bottom bar's enabled buttons; the
// control reached is the one the toolkit names as having the keyboard.
TEST_F(ZoltImageEditGui, TabReachesEveryControlOfTheAdjustPage)
{
    ZoltImageEdit* editor = Open({MakePicture(wxS("a.jpg"), 640, 480)});
    // Simulated keys go to the active window, so the editor must be in front before the first Tab.
    editor->Raise();
    ASSERT_TRUE(test::RepaintOnScreen(editor));
    // Starting from a known control makes the order in a failure message readable.
    editor->GetSlider(ZoltImageEdit::ID_BRIGHTNESS)->SetFocus();
    ASSERT_TRUE(test::PumpUntil([editor] {
        return wxWindow::FindFocus() == editor->GetSlider(ZoltImageEdit::ID_BRIGHTNESS);
    }));
    // The set answers whether a control was reached; the vector keeps the way the focus took, for
    // the message.
    std::set<int> reached;
    std::vector<int> order;
    wxUIActionSimulator keys;
    // Far more presses than there are controls, so the focus has time to go all the way round from
    // its start in the middle.
    for (int i = 0; i < 60; ++i) {
        wxWindow* before = wxWindow::FindFocus();
        keys.Char(WXK_TAB);
        // A key arrives some time after it is sent. Waiting for the focus to move keeps one press
        // from being counted as two; if it does not move in time, the loop simply goes on.
        test::PumpUntil([before] { return wxWindow::FindFocus() && wxWindow::FindFocus() != before; }, 2000);
        if (wxWindow* now = wxWindow::FindFocus()) {
            reached.insert(now->GetId());
            order.push_back(now->GetId());
        }
    }
    wxString seen;
    for (int id : order)
        seen << id << wxS(" ");
    for (int id : {10006, 10016, 10014, 10017, 10002, 10003, 10004, 10010, 10011, 10012, 10008, 10050, 10001, 10020,
                   10051, 10052, 10022, 10023, 5101})
        EXPECT_TRUE(reached.count(id)) << id << " not reached; the focus went " << seen;
}
