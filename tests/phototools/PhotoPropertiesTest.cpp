// A photo's details window over copies of the EXIF fixture in a real
// library: what it shows, what OK, Cancel, switching photos and the keyword
// dialog write into the file (read back with exiv2) and the library row
// (read with sqlite3), and the save that fails.

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "metadata/PhotoMetadata.h"
#include "phototools/PhotoProperties.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/phototools/PhotoToolFixture.h"
#include "tests/ui/WebBrowserSupport.h"
#include "ui/DlgEditKeywords.h"

#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

namespace {

// Drives the photo details window as a user would: photos are put into a library, the window is
// opened over their list, fields are filled and button or list events are handed to it directly.
// The outcome is read from the form, the photo file and the library row. The fixture keeps only a
// weak reference to the window, since a closed window destroys itself. To switch photos, a test
// first sets the current item in the window's own list and then sends the event.
class PhotoPropertiesGui : public test::PhotoToolFixture
{
protected:
    PhotoProperties* Open(ContentList* list)
    {
        auto* window = new PhotoProperties(list, m_parent);
        EXPECT_TRUE(window->IsCreated());
        window->Show();
        m_window = window;
        return window;
    }

    void TearDown() override
    {
        // The weak reference is null once the window has gone, so only a window still open is
        // deleted, for instance after a failed assertion. That happens before the base fixture
        // clears up.
        if (m_window)
            delete m_window.get();
        PhotoToolFixture::TearDown();
    }

    static void Press(PhotoProperties* window, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(window);
        // ProcessEvent runs the handler before it returns, so the results can be checked straight
        // after a press.
        window->GetEventHandler()->ProcessEvent(click);
    }

    static wxString Field(PhotoProperties* window, int row) { return window->GetField(row)->GetValue(); }

    // Whether the window closed (it goes at the next idle time).
    bool Closed()
    {
        return test::PumpUntil(
            [this] {
                // A top-level window that is destroyed waits in a list which wxWidgets empties
                // during idle handling, and only then does the weak reference turn null. If the
                // window stays open, the wait lasts the full 3000 ms and gives false.
                wxTheApp->ProcessIdle();
                return !m_window;
            },
            3000);
    }

    wxWeakRef<PhotoProperties> m_window;
};

TEST_F(PhotoPropertiesGui, ATitleTypedAndOKGoIntoTheFileAndTheRow)
{
    const wxString path = AddPhoto(wxS("a.jpg"));
    PhotoProperties* window = Open(Photos());
    EXPECT_EQ(Field(window, PhotoProperties::ROW_FILE_NAME), path);
    EXPECT_FALSE(window->IsModified());
    window->GetField(PhotoProperties::ROW_TITLE)->SetValue(wxS("Beach"));
    EXPECT_TRUE(window->IsModified());
    test::SaveScreenshot(window, wxS("photo_properties.png"));
    Press(window, wxID_OK);
    EXPECT_TRUE(Closed());
    // exiv2 prints an XMP title together with its language, while the library row holds the bare
    // text, so the two expected strings differ.
    EXPECT_EQ(Exiv2(path, wxS("Xmp.dc.title")), wxS("lang=\"x-default\" Beach"));
    EXPECT_EQ(Row(wxS("Title"), path), wxS("Beach"));
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(PhotoPropertiesGui, NothingTypedOrCancelLeavesTheFileAsItWas)
{
    const wxString path = AddPhoto(wxS("a.jpg"));
    // The file's time tells a rewrite even of the same bytes.
    ASSERT_EQ(0, test::RunShell(wxS("touch -d '2020-01-01 10:00' ") + test::ShellQuote(path)));
    // Taken after the touch, because the touch itself changes the file time that the comparison
    // relies on.
    const wxString before = Fingerprint(path);
    struct Case
    {
        const char* typed;
        int button;
    };
    // A null text leaves the field alone. Both cases use the same file and the same first
    // fingerprint, so a write in the first would make the second fail too.
    const Case cases[] = {{nullptr, wxID_OK}, {"Beach", wxID_CANCEL}};
    for (const Case& c : cases) {
        PhotoProperties* window = Open(Photos());
        if (c.typed)
            window->GetField(PhotoProperties::ROW_TITLE)->SetValue(c.typed);
        Press(window, c.button);
        EXPECT_TRUE(Closed()) << c.button;
        EXPECT_EQ(Fingerprint(path), before) << c.button;
    }
}

TEST_F(PhotoPropertiesGui, AnotherPhotoMadeCurrentSavesTheChangedOneAndShowsTheNextUnchanged)
{
    const wxString first = AddPhoto(wxS("a.jpg"));
    const wxString second = AddPhoto(wxS("b.jpg"));
    PhotoProperties* window = Open(Photos());
    ASSERT_EQ(window->GetItems()->GetCount(), 2);
    window->GetField(PhotoProperties::ROW_TITLE)->SetValue(wxS("First"));
    window->GetItems()->SetCurrent(1);
    wxCommandEvent changed(wxEVT_CONTENT_SELECTION_CHANGED, PhotoProperties::ID_WINDOW);
    window->GetEventHandler()->ProcessEvent(changed);
    // The list already points to the second photo when the event arrives, so the window must save
    // to the photo it is showing and not to the current one of the list.
    EXPECT_EQ(Row(wxS("Title"), first), wxS("First"));
    EXPECT_EQ(Field(window, PhotoProperties::ROW_FILE_NAME), second);
    EXPECT_EQ(window->GetCurrentPhoto()->GetPath(), second);
    // Filling the fields for the second photo must not count as typing, or merely looking at a
    // photo would rewrite its file at the next switch.
    EXPECT_FALSE(window->IsModified());

    // Untouched, the next switch saves nothing.
    const wxString before = Fingerprint(second);
    window->GetItems()->SetCurrent(0);
    // Activating an item has to switch the photo just as a changed selection does, so the way back
    // uses the other event.
    wxCommandEvent activated(wxEVT_CONTENT_ITEM_ACTIVATED, PhotoProperties::ID_WINDOW);
    window->GetEventHandler()->ProcessEvent(activated);
    EXPECT_EQ(Fingerprint(second), before);
    EXPECT_EQ(Field(window, PhotoProperties::ROW_TITLE), wxS("First"));
}

TEST_F(PhotoPropertiesGui, KeywordsConfirmedAndThenCancelledStayAsTheyWere)
{
    const wxString path = AddPhoto(wxS("a.jpg"));
    ContentList* photos = Photos();
    // Joined into a string of its own, since the photo object stays the same and its keywords
    // could change during the test.
    const wxString keywords = photos->GetItem(0)->GetKeywords().Join(wxS(';'));
    const wxString before = Fingerprint(path);
    PhotoProperties* window = Open(photos);
    bool added = false;
    // The user's part has to be set up before the press, because the press opens a modal dialog
    // and does not return until that closes. The function is called repeatedly and gives false
    // until the dialog is there and modal.
    test::RepeatUntil user([&] {
        DlgEditKeywords* dialog = nullptr;
        for (wxWindow* top : wxTopLevelWindows)
            if ((dialog = dynamic_cast<DlgEditKeywords*>(top)) && dialog->IsModal())
                break;
        // The loop can also end without a match, leaving null or a dialog that is not modal yet,
        // so both are tested again.
        if (!dialog || !dialog->IsModal())
            return false;
        dialog->GetField()->SetValue(wxS("lighthouse"));
        wxCommandEvent add(wxEVT_BUTTON, DlgEditKeywords::ID_ADD);
        dialog->GetEventHandler()->ProcessEvent(add);
        // Looked up before OK is sent, while the dialog and its list still exist.
        added = dialog->GetList()->FindString(wxS("lighthouse")) != wxNOT_FOUND;
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->GetEventHandler()->ProcessEvent(ok);
        return true;
    });
    Press(window, PhotoProperties::ID_MODIFY);
    EXPECT_TRUE(added);
    EXPECT_TRUE(Field(window, PhotoProperties::ROW_KEYWORDS).Contains(wxS("lighthouse")));
    EXPECT_TRUE(window->IsModified());
    Press(window, wxID_CANCEL);
    EXPECT_TRUE(Closed());
    // OK in the keyword dialog changes only the form. Until the details window is confirmed too,
    // neither the photo object nor the file may take the new keyword.
    EXPECT_EQ(photos->GetItem(0)->GetKeywords().Join(wxS(';')), keywords);
    EXPECT_EQ(Fingerprint(path), before);
}

TEST_F(PhotoPropertiesGui, AFailedSaveIsToldAndTheWindowStaysOnThePhoto)
{
    const wxString broken = AddPhoto(wxS("a.jpg"), true);
    AddPhoto(wxS("b.jpg"));
    PhotoProperties* window = Open(Photos());
    window->GetField(PhotoProperties::ROW_TITLE)->SetValue(wxS("Lost"));
    window->GetItems()->SetCurrent(1);
    wxCommandEvent changed(wxEVT_CONTENT_SELECTION_CHANGED, PhotoProperties::ID_WINDOW);
    window->GetEventHandler()->ProcessEvent(changed);
    // Asserted, because the next lines read the first message.
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));
    EXPECT_TRUE(m_ui.messages[0].text.Contains(broken)) << m_ui.messages[0].text;
    // The switch to item 1 is taken back, so the list and the form agree on the photo whose title
    // could not be saved.
    EXPECT_EQ(window->GetItems()->GetCurrent(), 0);
    EXPECT_EQ(Field(window, PhotoProperties::ROW_FILE_NAME), broken);
    EXPECT_NE(Row(wxS("Title"), broken), wxS("Lost"));

    // OK tries the save again, which brings a second message and leaves the window open. TearDown
    // then removes it.
    Press(window, wxID_OK);
    EXPECT_EQ(m_ui.messages.size(), 2u);
    EXPECT_FALSE(Closed());
}

TEST(PhotoPropertiesSizes, SizesReadInCapitals)
{
    struct Case
    {
        long long size;
        const char* text;
    };
    // Units step by 1024: 512 stays in bytes without a decimal, and 1536 / 1024 gives 1.5 KB. Zero
    // reads the same as a negative size.
    const Case cases[] = {{-1, "NOT AVAILABLE"}, {0, "NOT AVAILABLE"}, {512, "512 B"}, {1536, "1.5 KB"},
                          {5 * 1024 * 1024 + 512 * 1024, "5.5 MB"}};
    for (const Case& c : cases)
        EXPECT_EQ(PhotoProperties::FormatFileSize(c.size), wxString(c.text)) << c.size;
}

TEST_F(PhotoPropertiesGui, TheFormShowsTheFilesDetailsAndItsPosition)
{
    const wxString path = AddPhoto(wxS("a.jpg"));
    {
        PhotoMetadata metadata(path);
        ASSERT_TRUE(metadata.Read());
        metadata.latitude = 48.8582;
        // West is negative here, and the form shows it as the letter W instead of a minus sign.
        metadata.longitude = -2.2945;
        ASSERT_TRUE(metadata.Write());
    }
    ContentList* photos = Photos();
    auto* photo = dynamic_cast<CIPhoto*>(photos->GetItem(0));
    // The photo in the list gets the position as well as the file, because for a photo without one
    // the window does not read the file.
    photo->SetLatitude(48.8582);
    photo->SetLongitude(-2.2945);
    PhotoProperties* window = Open(photos);
    // A separate read of the file supplies the expected texts, so the test does not fix how
    // degrees are written beyond the closing letter.
    PhotoMetadata read(path);
    ASSERT_TRUE(read.Read());
    EXPECT_EQ(Field(window, PhotoProperties::ROW_LATITUDE), read.GetFieldText(PhotoMetadata::FieldLatitude));
    EXPECT_EQ(Field(window, PhotoProperties::ROW_LONGITUDE), read.GetFieldText(PhotoMetadata::FieldLongitude));
    EXPECT_TRUE(Field(window, PhotoProperties::ROW_LATITUDE).EndsWith(wxS(" N")));
    EXPECT_TRUE(Field(window, PhotoProperties::ROW_LONGITUDE).EndsWith(wxS(" W")));
    EXPECT_EQ(Field(window, PhotoProperties::ROW_TYPE), wxS("JPG"));
    EXPECT_EQ(Field(window, PhotoProperties::ROW_DIMENSIONS),
              wxString::Format(wxS("%d x %d"), photo->GetWidth(), photo->GetHeight()));
    EXPECT_EQ(Field(window, PhotoProperties::ROW_SIZE), PhotoProperties::FormatFileSize(photo->GetFileSize()));
    EXPECT_TRUE(window->GetField(PhotoProperties::ROW_TITLE)->IsEnabled());

    // Every field lies whole inside the form's inner frame, above the
    // buttons, and wide enough for its text.
    test::PumpUntil([window] { return window->IsShownOnScreen(); }, 3000);
    test::SaveScreenshot(window, wxS("photo_properties_position.png"));
    // This relies on the layout: the second item of the window's sizer is a sizer whose first item
    // is the form. Adding an item before either one means changing the indices here.
    wxSizer* outer = window->GetSizer()->GetItem(1)->GetSizer();
    ASSERT_NE(outer, nullptr);
    const wxRect form = outer->GetItem(size_t(0))->GetRect();
    const wxRect client(window->GetClientSize());
    const int buttonsTop = window->FindWindow(wxID_OK)->GetRect().y;
    for (int row = 0; row < PhotoProperties::ROW_COUNT; ++row) {
        wxTextCtrl* field = window->GetField(row);
        const wxRect rect = field->GetRect();
        EXPECT_TRUE(form.Contains(rect)) << row << ": " << rect.y << "+" << rect.height << " in " << form.y << "+"
                                         << form.height;
        EXPECT_TRUE(client.Contains(rect)) << row;
        EXPECT_LT(rect.GetBottom(), buttonsTop) << row;
        // As tall as the editable fields, and room for a line of text.
        EXPECT_EQ(rect.height, window->GetField(PhotoProperties::ROW_TITLE)->GetSize().y) << row;
        EXPECT_GT(rect.height, field->GetCharHeight()) << row;
        // The file name row shows the whole path, whose length depends on where the tests run, so
        // it is not required to fit.
        if (row != PhotoProperties::ROW_FILE_NAME) {
            // GetSizeFromTextSize adds the borders and margins of the control to the width of the
            // text.
            EXPECT_GE(rect.width, field->GetSizeFromTextSize(field->GetTextExtent(field->GetValue()).x).x)
                << row << ": " << field->GetValue();
        }
    }
}

TEST_F(PhotoPropertiesGui, APhotoOfANodeThatCannotChangeItIsShownOnly)
{
    // The test node is no disk node, and its file is not there: a photo
    // without a position is shown without reading it.
    ContentList list(&m_node);
    list.SetMediaType(1);
    auto* photo = new CIPhoto(m_media.File(wxS("a.jpg")));
    photo->SetTitle(wxS("Elsewhere"));
    list.Append(photo, true);
    // The window shows the current photo of its list, so this one is made current before opening.
    list.SetCurrent(0);
    PhotoProperties* window = Open(&list);
    EXPECT_EQ(Field(window, PhotoProperties::ROW_TITLE), wxS("Elsewhere"));
    EXPECT_EQ(Field(window, PhotoProperties::ROW_LATITUDE), wxString());
    EXPECT_EQ(Field(window, PhotoProperties::ROW_LONGITUDE), wxString());
    EXPECT_EQ(Field(window, PhotoProperties::ROW_TYPE), wxS("JPG"));
    for (int row : {PhotoProperties::ROW_TITLE, PhotoProperties::ROW_DESCRIPTION})
        EXPECT_FALSE(window->GetField(row)->IsEnabled()) << row;
    EXPECT_FALSE(window->FindWindow(PhotoProperties::ID_MODIFY)->IsEnabled());
    // The title is disabled for this photo, so it must not receive the keyboard focus on opening.
    EXPECT_NE(wxWindow::FindFocus(), window->GetField(PhotoProperties::ROW_TITLE));
    // The list is a local variable that the window was given a pointer to, so the window has to go
    // before the test body ends; TearDown would come too late. Its weak reference is null by then,
    // which prevents a second delete.
    delete m_window.get();
}

} // namespace
