// Geotagging: the map page's callbacks read from navigation addresses, the
// buttons and the page's saves over copies of the EXIF fixture in a real
// library (read back with exiv2 and sqlite3), and a map page of the test's
// own that reports a position as it loads.

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "phototools/SetGPSLocation.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/phototools/PhotoToolFixture.h"
#include "tests/ui/WebBrowserSupport.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>
#include <wx/weakref.h>

namespace {

using Callback = SetGPSLocation::Callback;

// Each row of the table goes through ReadCallback, which is static and needs no window or browser.
// A row passes only if the address is the page's own, the fragment starts with a known word
// followed by brackets, and both numbers are in range.
TEST(GeotagCallbacks, OnlyThePagesOwnAddressWithAWordAndAPositionCounts)
{
    const wxString page = wxS("/opt/zm/graphics/html/GeoCode.html");
    const wxString url = wxS("file://") + page;
    const wxString inBrackets = wxS("/home/u/Photos (2)/GeoCode.html");
    struct Case
    {
        wxString url;
        wxString page;
        Callback::Action action;
        // Rows that expect NONE carry 361, 361. That is beyond both ranges, so it can't be
        // mistaken for a real place, as 0, 0 could.
        double latitude, longitude;
    };
    // The word is matched in either case, and %20 is decoded both in the arguments and in the
    // path. The limits 90 and 180 count as valid, while 95 or -181 turns the whole callback into
    // NONE. Text that is no number, as in "( x, y)", reads as 0 and still counts as a report.
    const Case cases[] = {
        {url + wxS("#vdgeosave(48.8582, 2.2945)"), page, Callback::SAVE, 48.8582, 2.2945},
        {url + wxS("#VDGEOSAVEALL(1, 2)"), page, Callback::SAVE_ALL, 1, 2},
        {url + wxS("#vdgeochanged(-33.5,%20-70.25)"), page, Callback::CHANGED, -33.5, -70.25},
        {url + wxS("#vdgeochanged(90, 180)"), page, Callback::CHANGED, 90, 180},
        {url + wxS("#vdgeochanged( x, y)"), page, Callback::CHANGED, 0, 0},
        {url + wxS("#vdgeochanged"), page, Callback::NONE, 361, 361},
        {url + wxS("#vdgeochanged 1, 2"), page, Callback::NONE, 361, 361},
        {url + wxS("#top"), page, Callback::NONE, 361, 361},
        {url, page, Callback::NONE, 361, 361},
        {url + wxS("#x-vdgeosave(1, 2)"), page, Callback::NONE, 361, 361},
        {url + wxS("#vdgeosave(95, 2)"), page, Callback::NONE, 361, 361},
        {url + wxS("#vdgeosave(5, -181)"), page, Callback::NONE, 361, 361},
        {wxS("file:///opt/zm/graphics/html/Other.html#vdgeosave(48.8582, 2.2945)"), page, Callback::NONE, 361, 361},
        {wxS("http://example.com/GeoCode.html#vdgeosave(48.8582, 2.2945)"), page, Callback::NONE, 361, 361},
        {wxS("file:///home/u/Photos%20(2)/GeoCode.html#vdgeosave(48.8582, 2.2945)"), inBrackets, Callback::SAVE,
         48.8582, 2.2945},
    };
    for (const Case& c : cases) {
        const Callback callback = SetGPSLocation::ReadCallback(c.url, c.page);
        // EXPECT lets the remaining rows run after a failure, and the streamed address tells which
        // row it was.
        EXPECT_EQ(callback.action, c.action) << c.url;
        EXPECT_DOUBLE_EQ(callback.latitude, c.latitude) << c.url;
        EXPECT_DOUBLE_EQ(callback.longitude, c.longitude) << c.url;
    }
    // The fragment plays no part in this comparison, so a word that is no callback still belongs
    // to the page.
    EXPECT_TRUE(SetGPSLocation::IsPageAddress(url + wxS("#anything"), page));
    EXPECT_FALSE(SetGPSLocation::IsPageAddress(wxS("about:blank"), page));
}

// Opens the geotag window over the fixture's frame. A test writes its page first, then calls Open,
// then feeds positions through OnBeforeNavigate or the page itself, and presses buttons by id.
class SetGPSLocationGui : public test::PhotoToolFixture
{
protected:
    void TearDown() override
    {
        // The window goes before the base class takes down what it was opened over. The reference
        // is null if the test has already closed or deleted the window, which prevents a second
        // delete.
        if (m_window)
            delete m_window.get();
        PhotoToolFixture::TearDown();
    }

    // A map page of the test's own; its address.
    wxString WritePage(const wxString& body = wxString())
    {
        // Has to run before Open: the window looks for the page as it is made and reports a
        // missing one in a message.
        return test::WritePage(m_dir.File(wxS("html")), wxS("GeoCode.html"), wxS("Geotag"), body);
    }

    SetGPSLocation* Open(ContentList* list)
    {
        auto* window = new SetGPSLocation(list, m_parent, SetGPSLocation::ID_WINDOW, wxS("Geotag"), wxS("Geotag"),
                                          wxDefaultPosition, wxSize(640, 480),
                                          wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT,
                                          wxS("SetGPSLocation"));
        // ASSERT can't be used here, since it returns without a value and this method returns a
        // pointer.
        EXPECT_TRUE(window->IsCreated());
        window->Show();
        m_window = window;
        return window;
    }

    static void Press(SetGPSLocation* window, int id)
    {
        // The event is handed straight to the window and handled before ProcessEvent returns, so
        // messages and written files can be checked on the next line. The id alone tells which
        // button is meant.
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(click);
    }

    // Gives an empty text when nothing was shown, so a missing message fails the comparison
    // instead of reading the back of an empty list.
    wxString LastMessage() const { return m_ui.messages.empty() ? wxString() : m_ui.messages.back().text; }

    // Becomes null by itself when the window is destroyed, which is also how the Escape test sees
    // that it closed.
    wxWeakRef<SetGPSLocation> m_window;
};

TEST_F(SetGPSLocationGui, APositionPickedOnThePageGoesIntoThePhoto)
{
    const wxString page = WritePage();
    const wxString path = AddPhoto(wxS("a.jpg"));
    SetGPSLocation* window = Open(Photos());
    // No position has been reported yet, so there is nothing to write.
    Press(window, SetGPSLocation::ID_APPLY_ONE);
    EXPECT_EQ(LastMessage(), wxS("Location error"));
    EXPECT_EQ(m_ui.messages.back().caption, wxS("Message"));

    // A report of a change only stores the position and lets the navigation go on; the photo is
    // written by the button below.
    EXPECT_TRUE(window->OnBeforeNavigate(page + wxS("#vdgeochanged(48.8582, 2.2945)")));
    EXPECT_DOUBLE_EQ(window->GetLatitude(), 48.8582);
    // Another page is refused.
    EXPECT_FALSE(window->OnBeforeNavigate(wxS("http://example.com/")));
    // The refused address left the stored position alone, so the one reported before it is
    // written.
    Press(window, SetGPSLocation::ID_APPLY_ONE);
    EXPECT_EQ(LastMessage(), wxS("The selected photo has been geotagged to the current location"));
    EXPECT_EQ(Exiv2(path, wxS("Exif.GPSInfo.GPSLatitudeRef")), wxS("N"));
    // Degrees, minutes and hundredths of a second: 0.8582 * 60 = 51.492 gives 51 minutes, and
    // 0.492 * 60 = 29.52 seconds is stored as 2952/100.
    EXPECT_EQ(Exiv2(path, wxS("Exif.GPSInfo.GPSLatitude")), wxS("48/1 51/1 2952/100"));
    EXPECT_EQ(Row(wxS("Latitude || ' ' || Longitude"), path), wxS("48.8582 2.2945"));

    // The page's own save: the navigation is cancelled once it is done.
    EXPECT_FALSE(window->OnBeforeNavigate(page + wxS("#vdgeosave(-10, -20)")));
    // EXIF keeps the sign in the reference letter, while the database row holds signed degrees.
    EXPECT_EQ(Exiv2(path, wxS("Exif.GPSInfo.GPSLatitudeRef")), wxS("S"));
    EXPECT_EQ(Row(wxS("Latitude || ' ' || Longitude"), path), wxS("-10.0 -20.0"));
}

TEST_F(SetGPSLocationGui, TiffPhotosAreNotGeotagged)
{
    const wxString page = WritePage();
    ContentList list(&m_node);
    list.SetMediaType(1);
    // Two spellings of the extension, one in capitals. The single save meets only the current
    // photo, the first; Apply All goes over both.
    for (const char* name : {"a.TIFF", "b.tif"})
        list.Append(new CIPhoto(m_media.File(name)), true);
    list.SetCurrent(0);
    SetGPSLocation* window = Open(&list);
    // A save the page asked for that wrote nothing lets the navigation go.
    EXPECT_TRUE(window->OnBeforeNavigate(page + wxS("#vdgeosave(1, 2)")));
    EXPECT_EQ(LastMessage(), wxS("Tiff files cannot be geotagged"));
    // All of them: nothing written, and success told.
    m_ui.messages.clear();
    Press(window, SetGPSLocation::ID_APPLY_ALL);
    // One message for the whole run: the Tiff message of the single save is not repeated for each
    // photo.
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(LastMessage(), wxS("The selected photos have been geotagged to the current location"));
    // The list is local to this test and would be gone by TearDown, so the window that was given
    // it must go first.
    delete m_window.get();
}

TEST_F(SetGPSLocationGui, ApplyAllStopsAtThePhotoThatCannotBeSaved)
{
    const wxString page = WritePage();
    const wxString first = AddPhoto(wxS("a.jpg"));
    // The photo that can't be saved stands in the middle, so the ones before and after it show
    // where the run stops.
    AddPhoto(wxS("b.jpg"), true);
    const wxString third = AddPhoto(wxS("c.jpg"));
    const wxString before = Fingerprint(third);
    const wxString row = Row(wxS("Latitude || ' ' || Longitude"), third);
    SetGPSLocation* window = Open(Photos());
    // Without all three photos in the window, an untouched third one would prove nothing.
    ASSERT_EQ(window->GetItems()->GetCount(), 3);
    EXPECT_TRUE(window->OnBeforeNavigate(page + wxS("#vdgeochanged(48.8582, 2.2945)")));
    Press(window, SetGPSLocation::ID_APPLY_ALL);
    EXPECT_EQ(LastMessage(), wxS("The selected photos could not be geotagged. Please make sure that the photo is "
                                 "either on My Computer or a that is a writable JPG file."));
    // What was written before the failure stays; the run is not rolled back.
    EXPECT_EQ(Exiv2(first, wxS("Exif.GPSInfo.GPSLatitudeRef")), wxS("N"));
    EXPECT_EQ(Fingerprint(third), before);
    EXPECT_EQ(Row(wxS("Latitude || ' ' || Longitude"), third), row);
}

TEST_F(SetGPSLocationGui, ThePagesReportAsItLoadsServesApplyOne)
{
    // The script clicks the link while the page loads, so the report comes through the browser's
    // own navigation and not from a direct call to OnBeforeNavigate.
    WritePage(wxS("<p id=\"map\">map</p><a id=\"pick\" href=\"#vdgeochanged(10.5, 20.25)\">here</a>"
                  "<script>document.getElementById('pick').click();</script>"));
    const wxString path = AddPhoto(wxS("a.jpg"));
    SetGPSLocation* window = Open(Photos());
    // The report arrives through the event loop, hence the wait. 10.5 is exact in binary, so
    // comparing with == is sound.
    ASSERT_TRUE(test::PumpUntil([&] { return window->GetLatitude() == 10.5; }, test::PAGE_TIMEOUT_MS));
    EXPECT_DOUBLE_EQ(window->GetLongitude(), 20.25);
    test::SaveScreenshot(window, wxS("geotag_fixture.png"));
    Press(window, SetGPSLocation::ID_APPLY_ONE);
    EXPECT_EQ(Row(wxS("Latitude || ' ' || Longitude"), path), wxS("10.5 20.25"));
    EXPECT_EQ(Exiv2(path, wxS("Exif.GPSInfo.GPSLongitudeRef")), wxS("E"));
}

// Escape, pressed for real, closes the window as its Close does, from the
// map page as from its buttons, and writes nothing.
TEST_F(SetGPSLocationGui, EscapeClosesTheWindowFromThePageAndFromItsButtons)
{
    WritePage(wxS("<p id=\"map\">map</p>"));
    const wxString path = AddPhoto(wxS("a.jpg"));
    const wxString before = Fingerprint(path);
    // Each pass needs a new window, because Escape destroys the one before.
    for (bool onPage : {true, false}) {
        SCOPED_TRACE(onPage ? "the page" : "Apply One");
        SetGPSLocation* window = Open(Photos());
        window->Raise();
        // A simulated key goes to whatever has the keyboard, so the window must be active first.
        ASSERT_TRUE(test::PumpUntil([window] { return window->IsActive(); }));
        wxWindow* target = onPage ? static_cast<wxWindow*>(window->GetBrowser()->GetView())
                                  : window->FindWindow(SetGPSLocation::ID_APPLY_ONE);
        // Focus is asked for again on every round until the page has finished loading and the
        // target holds the focus at the same moment.
        ASSERT_TRUE(test::PumpUntil([window, target] {
            if (wxWindow::FindFocus() != target)
                target->SetFocus();
            return !window->GetBrowser()->GetView()->IsBusy() && wxWindow::FindFocus() == target;
        }, test::PAGE_TIMEOUT_MS));
        wxUIActionSimulator().Char(WXK_ESCAPE);
        // wxWidgets deletes a closed top-level window in idle time, so idle events must be pumped
        // too. The plain window pointer is not to be used after this.
        ASSERT_TRUE(test::PumpWithIdleUntil([this] { return !m_window; }, 5000));
    }
    EXPECT_EQ(Fingerprint(path), before);
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(SetGPSLocationGui, AMissingPageIsNamed)
{
    AddPhoto(wxS("a.jpg"));
    // No page was written for this test. Open still expects the window to be created, so the
    // missing file costs a message and not the window.
    Open(Photos());
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(LastMessage(), wxS("html file not found ") + m_dir.File(wxS("html")) + wxS("/GeoCode.html"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));
}

TEST_F(SetGPSLocationGui, TheShippedPageShowsTheWorld)
{
    // The shipped page and its map, in the test's graphics folder.
    ASSERT_TRUE(wxFileName::Mkdir(m_dir.File(wxS("html")), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    for (const char* file : {"GeoCode.html", "worldmap.js", "style.css"})
        ASSERT_TRUE(wxCopyFile(test::RuntimeDir() + wxS("/graphics/html/") + file,
                               m_dir.File(wxS("html")) + wxS("/") + file))
            << file;
    AddPhoto(wxS("a.jpg"));
    SetGPSLocation* window = Open(Photos());
    window->SetSize(wxSize(800, 600));
    wxWebView* view = window->GetBrowser()->GetView();
    test::LoadWatcher pages(view);
    // The script below needs the page's fields, which exist only once it has loaded.
    ASSERT_TRUE(pages.WaitFor(wxS("file://") + m_dir.File(wxS("html")) + wxS("/GeoCode.html")));
    // The fields and the save link of the page report the position.
    view->RunScript(wxS("document.getElementById('latitude').value = '51.5';"
                        "document.getElementById('longitude').value = '-0.12';"
                        "document.getElementById('latitude').dispatchEvent(new Event('change')); true;"));
    // Setting a value from script raises no change event, so the script sends one itself. The
    // single event on the latitude field reports both fields.
    ASSERT_TRUE(test::PumpUntil([&] { return window->GetLatitude() == 51.5; }, test::PAGE_TIMEOUT_MS));
    EXPECT_DOUBLE_EQ(window->GetLongitude(), -0.12);
    // The land of the photos' map, drawn the same way.
    wxString shapes;
    // The count is turned into a string in the page, so the result can be compared as text.
    ASSERT_TRUE(view->RunScript(wxS("String(document.querySelectorAll('#world polygon.land').length)"), &shapes));
    EXPECT_EQ(shapes, wxS("15"));
    ASSERT_TRUE(test::RepaintOnScreen(window));
    test::SaveScreenshot(window, wxS("geotag.png"));
}

} // namespace
