// The map view over a real library of photos placed by exiv2: the marker
// file read back by Python's XML reader, the shipped page drawing the places
// in the photo envelope's map view, the empty page without located photos or
// without a network (a network namespace without routes), and the skin's
// templates checked for the values they take.

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/ProgramFolders.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/views/PhotoLibraryFixture.h"
#include "core/TextEncoding.h"
#include "ui/SkinGraphics.h"
#include "ui/VDBitmapButton.h"
#include "views/GoogleMapControl.h"
#include "views/PhotoEnvelope.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/webview.h>

#include <cmath>
#include <vector>
#include <unistd.h>

namespace {

// Set in the process that the offline case starts in a network namespace
// without routes.
bool OfflineChild()
{
    return wxGetenv(wxS("ZM_MAP_OFFLINE_CHILD")) != nullptr;
}

// The engine starts its processes at the first page, which a loaded machine
// makes slow.
constexpr int PAGE_TIMEOUT_MS = 60000;

const wxChar* const PAGE_STATUS = wxS("document.getElementById('status').textContent");

struct Photo
{
    const char* name;
    double latitude;   // 361: no place
    double longitude;
};

class GoogleMapGui : public test::PhotoLibraryFixture
{
protected:
    // The program's own skin and pages.
    void SetUp() override
    {
        wxFileName graphics = wxFileName::DirName(test::RuntimeDir() + wxS("/graphics"));
        graphics.MakeRelativeTo(GetProgramFolderPath());
        m_config->Write(wxS("/Paths/Graphics"), graphics.GetPath());
        ASSERT_TRUE(m_document.Load());
        m_frame->SetClientSize(800, 600);
    }

    // The photos in a new library, the located ones placed by exiv2 in
    // degrees, minutes and hundredths of seconds; its photo list.
    ContentList* MakeLibrary(const std::vector<Photo>& photos)
    {
        wxString command = wxS("cd ") + test::ShellQuote(m_media.Path());
        for (const Photo& photo : photos) {
            const wxString name = test::ShellQuote(wxString::FromUTF8(photo.name));
            // Made under a plain name: the converter reads "%" in its output's.
            command += wxS(" && convert -size 64x48 gradient:red-blue made.jpg && mv made.jpg ") + name;
            if (photo.latitude == CIPhoto::NO_POSITION)
                continue;
            command += wxS(" && exiv2") + Place(wxS("Latitude"), photo.latitude, wxS("N"), wxS("S")) +
                       Place(wxS("Longitude"), photo.longitude, wxS("E"), wxS("W")) + wxS(" ") + name;
        }
        EXPECT_EQ(0, test::RunShell(command)) << command;
        return LoadLibrary();
    }
    // Photos learn their sizes from their thumbnails, which a view asks for:
    // loaded here without one, once the scan has listed every photo.
    static bool LoadSizes(ContentList* list)
    {
        list->StartLoader(320, 320, nullptr);
        return test::PumpUntil(
            [&] {
                for (int i = 0; i < list->GetCount(); ++i)
                    if (static_cast<const CIPhoto*>(list->GetItem(i))->GetWidth() == 0)
                        return false;
                return true;
            },
            2 * PAGE_TIMEOUT_MS);
    }
    static wxString Place(const wxString& axis, double value, const wxString& positive, const wxString& negative)
    {
        const double magnitude = std::fabs(value);
        const int degrees = static_cast<int>(magnitude);
        const int minutes = static_cast<int>((magnitude - degrees) * 60);
        const long hundredths = std::lround(((magnitude - degrees) * 60 - minutes) * 6000);
        return wxString::Format(wxS(" -M'set Exif.GPSInfo.GPS%sRef %s' -M'set Exif.GPSInfo.GPS%s %d/1 %d/1 %ld/100'"),
                                axis, value < 0 ? negative : positive, axis, degrees, minutes, hundredths);
    }

    // One line per element of the root, "tag|lat|lng|focused|html", as
    // Python's reader sees the file.
    static wxArrayString ReadMarkers()
    {
        const wxString script =
            wxS("import sys, xml.etree.ElementTree as T\n"
                "root = T.parse(sys.argv[1]).getroot()\n"
                "assert root.tag == 'markers' and not root.attrib and not (root.text or '').strip()\n"
                "for m in root:\n"
                "    print('|'.join([m.tag, m.get('lat'), m.get('lng'), m.get('focused'), m.get('html')]))\n");
        const wxString output = test::CaptureShell(wxS("python3 -c ") + test::ShellQuote(script) + wxS(" ") +
                                                   test::ShellQuote(GoogleMapControl::GetMarkersFilePath()));
        return wxSplit(output.Strip(wxString::both), '\n', 0);
    }

    static wxString RunScript(wxWebView* view, const wxString& script)
    {
        wxString result;
        if (!view || !view->RunScript(script, &result))
            return wxS("<failed>");
        return result;
    }
    static bool WaitForPage(wxWebView* view, const wxString& page)
    {
        return view && test::PumpUntil([&] { return view->GetCurrentURL().Contains(page + wxS("?f=")); },
                                       PAGE_TIMEOUT_MS);
    }
    static bool WaitForStatus(wxWebView* view, const wxString& status)
    {
        return test::PumpUntil([&] { return RunScript(view, PAGE_STATUS) == status; }, PAGE_TIMEOUT_MS);
    }

    // The photo envelope of the program's skin showing the list, switched to
    // the map by its tool.
    GoogleMapControl* ShowMapOf(ContentList* list)
    {
        MakeEnvelope(m_frame->GetClientSize());
        m_frame->Show();
        m_envelope->SetContent(list);
        PumpAll();
        wxCommandEvent map(wxEVT_BUTTON, PhotoEnvelope::ID_SHOW_MAP);
        m_envelope->GetEventHandler()->ProcessEvent(map);
        return m_envelope->GetMapControl();
    }

    // Online whatever the machine (the "base" monitor always answers so),
    // but in the offline case's own process, which reads the routes of its
    // network namespace.
    test::ScopedEnv m_monitor{wxS("GIO_USE_NETWORK_MONITOR"), OfflineChild() ? wxS("netlink") : wxS("base")};
};

TEST_F(GoogleMapGui, TheMapViewDrawsTheLocatedPhotosFromTheMarkerFile)
{
    ContentList* list = MakeLibrary({{"a<b&c.jpg", 48.8584, 2.2945},
                                     {"plain.jpg", CIPhoto::NO_POSITION, CIPhoto::NO_POSITION},
                                     {"third.jpg", -33.8568, 151.2153}});
    ASSERT_EQ(3, list->GetCount());
    ASSERT_TRUE(LoadSizes(list));
    list->SetCurrent(2);
    GoogleMapControl* map = ShowMapOf(list);
    ASSERT_NE(nullptr, map) << "the skin has the map tool";
    EXPECT_TRUE(m_envelope->IsMapViewActive());
    EXPECT_TRUE(map->IsShown());
    EXPECT_TRUE(static_cast<VDBitmapButton*>(m_envelope->FindWindow(PhotoEnvelope::ID_SHOW_MAP))->IsSelected());
    EXPECT_TRUE(m_ui.messages.empty()) << "online: no message";
    EXPECT_EQ(2, map->GetLocatedCount());
    EXPECT_EQ(wxS("My Computer, 2 located photos"), map->GetStatusText());

    const wxArrayString markers = ReadMarkers();
    ASSERT_EQ(2u, markers.size()) << wxJoin(markers, '\n');
    const wxString fields[] = {wxS("marker|48.858400|2.294500|0|"), wxS("marker|-33.856800|151.215300|1|")};
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(markers[i].StartsWith(fields[i])) << markers[i] << " (the current photo's marker is focused)";
    const wxString firstHtml = markers[0].Mid(fields[0].length());
    const wxString secondHtml = markers[1].Mid(fields[1].length());
    // The skin's templates, the name escaped for HTML.
    EXPECT_TRUE(firstHtml.StartsWith(wxS("<div class=\"zm-info\"><img class=\"zm-photo\" data-path=\"") +
                                     m_media.Path() + wxS("/a&lt;b&amp;c.jpg\" width=\"64\" height=\"48\"")))
        << firstHtml;
    EXPECT_FALSE(firstHtml.Contains(wxS("a<b"))) << firstHtml;
    EXPECT_TRUE(firstHtml.Contains(wxS("<br><a class=\"zm-nav\" href=\"#marker-1\">"))) << "a link to the next";
    EXPECT_FALSE(firstHtml.Contains(wxS("Previous"))) << "no link before the first";
    EXPECT_TRUE(firstHtml.EndsWith(wxS("<span class=\"zm-total\">2 photos</span>"))) << firstHtml;
    EXPECT_TRUE(secondHtml.Contains(wxS("<br><a class=\"zm-nav\" href=\"#marker-0\">"))) << "a link to the previous";
    EXPECT_FALSE(secondHtml.Contains(wxS("Next"))) << "no link after the last";

    // The shipped page reads the file and draws both places, the current
    // photo's window open.
    wxWebView* view = map->GetView();
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(WaitForPage(view, wxS("ShowMap.html"))) << view->GetCurrentURL();
    ASSERT_TRUE(WaitForStatus(view, wxS("2 places"))) << RunScript(view, PAGE_STATUS);
    EXPECT_TRUE(RunScript(view, wxS("document.querySelector('#info-body img.zm-photo').src")).EndsWith(wxS("/third.jpg")));
    // Over the geotag window's land, the current photo's window whole in the
    // view and clear of the zoom buttons, its photo loaded.
    EXPECT_EQ(RunScript(view, wxS("String(document.querySelectorAll('#land polygon.land').length)")), wxS("15"));
    const wxString placed = wxS(
        "(function () {"
        "  var i = document.getElementById('info').getBoundingClientRect();"
        "  var c = document.querySelector('.controls').getBoundingClientRect();"
        "  var m = document.getElementById('map');"
        "  var loaded = document.querySelector('#info-body img.zm-photo').complete;"
        "  var inside = i.left >= 0 && i.top >= 0 && i.right <= m.clientWidth && i.bottom <= m.clientHeight;"
        "  var clear = i.right <= c.left || i.left >= c.right || i.bottom <= c.top || i.top >= c.bottom;"
        "  return loaded && inside && clear ? 'placed' : [i.left, i.top, i.right, i.bottom, c.left, c.bottom,"
        "      m.clientWidth, m.clientHeight, loaded].join(' ');"
        "})()");
    EXPECT_TRUE(test::PumpUntil([&] { return RunScript(view, placed) == wxS("placed"); }, PAGE_TIMEOUT_MS))
        << RunScript(view, placed);
    const wxImage image = test::CaptureScreen(m_envelope);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(image.SaveFile(test::ArtefactFolder() + wxS("/photo_map.png"), wxBITMAP_TYPE_PNG));

    // Only the map's browser may read files from its page: another one
    // showing the same page cannot.
    auto* other = new WebBrowser(m_frame, wxID_ANY, nullptr);
    other->SetSize(300, 200);
    other->LoadUrl(view->GetCurrentURL());
    ASSERT_TRUE(WaitForStatus(other->GetView(), wxS("The list of places could not be read.")))
        << RunScript(other->GetView(), PAGE_STATUS);

    // A new list while the map shows brings the thumbnails back.
    m_envelope->SetContent(list);
    PumpAll();
    EXPECT_TRUE(m_envelope->IsThumbnailViewActive());
    EXPECT_FALSE(map->IsShown());
    m_envelope->SetContent(nullptr);
}

TEST_F(GoogleMapGui, TheMapIsMadeWhenFirstShownWithTheListShownThen)
{
    ContentList* list = MakeLibrary({{"placed.jpg", 10.5, 20.25}});
    MakeEnvelope(m_frame->GetClientSize());
    m_frame->Show();
    m_envelope->SetContent(list);
    PumpAll();
    // Each browser runs a web process of its own: none for a map never shown.
    EXPECT_EQ(nullptr, m_envelope->GetMapControl());
    EXPECT_EQ(nullptr, m_envelope->FindWindow(PhotoEnvelope::ID_MAP_VIEW));

    wxCommandEvent show(wxEVT_BUTTON, PhotoEnvelope::ID_SHOW_MAP);
    m_envelope->GetEventHandler()->ProcessEvent(show);
    GoogleMapControl* map = m_envelope->GetMapControl();
    ASSERT_NE(nullptr, map);
    EXPECT_TRUE(map->IsShown());
    EXPECT_GT(map->GetSize().x, 400) << "the view's place";
    EXPECT_EQ(1, map->GetLocatedCount());
    EXPECT_EQ(wxS("My Computer, 1 located photos"), map->GetStatusText());
    ASSERT_TRUE(WaitForPage(map->GetView(), wxS("ShowMap.html"))) << map->GetView()->GetCurrentURL();

    wxCommandEvent thumbnails(wxEVT_BUTTON, PhotoEnvelope::ID_SHOW_THUMBNAILS);
    m_envelope->GetEventHandler()->ProcessEvent(thumbnails);
    EXPECT_FALSE(map->IsShown());
    m_envelope->GetEventHandler()->ProcessEvent(show);
    EXPECT_EQ(map, m_envelope->GetMapControl()) << "one map serves every showing";
    EXPECT_TRUE(map->IsShown());
    m_envelope->SetContent(nullptr);
}

TEST_F(GoogleMapGui, WithoutLocatedPhotosNothingIsWrittenAndTheEmptyPageShows)
{
    ContentList* list = MakeLibrary({{"one.jpg", CIPhoto::NO_POSITION, CIPhoto::NO_POSITION},
                                     {"two.jpg", CIPhoto::NO_POSITION, CIPhoto::NO_POSITION}});
    const wxString markers = GoogleMapControl::GetMarkersFilePath();
    ASSERT_TRUE(test::WriteTextFile(markers, wxS("<markers/>")));
    GoogleMapControl* map = ShowMapOf(list);
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(0, map->GetLocatedCount());
    EXPECT_EQ(wxS("<markers/>"), test::CaptureShell(wxS("cat ") + test::ShellQuote(markers))) << "the old file stays";
    ASSERT_TRUE(WaitForPage(map->GetView(), wxS("ShowMapEmpty.html"))) << map->GetView()->GetCurrentURL();
    EXPECT_TRUE(map->GetView()->GetCurrentURL().EndsWith(wxS("?f=") + wxString::FromUTF8(UrlEncodeStd(
                                                                          std::string(markers.utf8_str())))));
    EXPECT_EQ(wxS("My Computer, 0 located photos"), map->GetStatusText());
    // An album's name comes before its node's.
    list->SetName(wxS("Trip"));
    map->SetContentList(list);
    EXPECT_EQ(wxS("Trip - My Computer, 0 located photos"), map->GetStatusText());
    m_envelope->SetContent(nullptr);
}

TEST_F(GoogleMapGui, TheMarkerFileIsReplacedWholeOrNotAtAll)
{
    ContentList* list = MakeLibrary({{"placed.jpg", 10.5, 20.25}});
    const wxString markers = GoogleMapControl::GetMarkersFilePath();
    ASSERT_TRUE(test::WriteTextFile(markers, wxS("<markers/>")));
    // A second name of the old file keeps what it held: the new file took
    // the name, the old one was not written over.
    const wxString before = markers + wxS(".before");
    ASSERT_EQ(0, link(markers.fn_str(), before.fn_str()));
    auto* map = new GoogleMapControl(m_frame, wxID_ANY);
    map->SetContentList(list);
    EXPECT_TRUE(map->WriteMarkersFile());
    EXPECT_EQ(1u, ReadMarkers().size());
    EXPECT_EQ(wxS("<markers/>"), test::CaptureShell(wxS("cat ") + test::ShellQuote(before)));

    // Where the file cannot take the new one's place, nothing else changes.
    wxRemoveFile(markers);
    ASSERT_TRUE(wxFileName::Mkdir(markers + wxS("/kept"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    EXPECT_FALSE(map->WriteMarkersFile());
    EXPECT_TRUE(wxFileName::DirExists(markers + wxS("/kept")));
    const wxString folder = test::CaptureShell(wxS("ls -A ") + test::ShellQuote(wxFileName(markers).GetPath()));
    EXPECT_FALSE(folder.Contains(wxS(".info.xml"))) << "no new file left behind: " << folder;
}

// A skin of templates of the test's own (one set for photos of known size,
// one for the others), one of them replaced by each case.
wxString TemplateSkin(const wxString& element, const wxString& text)
{
    wxString map = wxS("<Map><InfoTemplateBase>[%s %dx%d 100%%]</InfoTemplateBase><InfoNext>[next %d %s]</InfoNext>"
                       "<InfoPrev>[prev %d %s]</InfoPrev><InfoTotalCount>[%d %s]</InfoTotalCount></Map>"
                       "<MapForUnloaded><InfoTemplateBase>[%s]</InfoTemplateBase><InfoNext>[n%d %s]</InfoNext>"
                       "<InfoPrev>[p%d %s]</InfoPrev><InfoTotalCount>[%d %s]</InfoTotalCount></MapForUnloaded>");
    if (!element.empty()) {
        const int start = map.Find(wxS("<") + element + wxS(">")) + element.length() + 2;
        const int end = map.Find(wxS("</") + element + wxS(">"));
        map = map.Left(start) + text + map.Mid(end);
    }
    return wxS("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Skin>") + map + wxS("</Skin>");
}

TEST_F(GoogleMapGui, TemplatesWithOtherValuesCountAsMissing)
{
    // The skins of the cases, in the fixture's own graphics folder.
    wxFileName graphics = wxFileName::DirName(m_dir.Path());
    graphics.MakeRelativeTo(GetProgramFolderPath());
    m_config->Write(wxS("/Paths/Graphics"), graphics.GetPath());
    // Values are never read as templates: names with conversions.
    ContentList* list =
        MakeLibrary({{"a.jpg", 1, 1}, {"b%s.jpg", 2, 2}, {"c.jpg", CIPhoto::NO_POSITION, CIPhoto::NO_POSITION}});
    ASSERT_TRUE(LoadSizes(list));
    // A photo whose size is not known yet takes the second set.
    auto* unread = new CIPhoto(m_media.File(wxS("unknown%d.jpg")));
    unread->SetLatitude(3);
    unread->SetLongitude(3);
    list->Append(unread, true);
    ASSERT_EQ(4, list->GetCount());
    ASSERT_EQ(0, unread->GetWidth());
    const wxString a = m_media.File(wxS("a.jpg")), b = m_media.File(wxS("b%s.jpg"));
    const wxString unknown = m_media.File(wxS("unknown%d.jpg"));
    const wxString next = FindSkinGraphic(wxS("zm_btn_next.png")), prev = FindSkinGraphic(wxS("zm_btn_prev.png"));
    struct Case
    {
        const wxChar* element;
        const wxChar* text;
        // The markers' windows, and how many times the user is told of a
        // missing template.
        std::vector<wxString> html;
        size_t messages;
    };
    const Case cases[] = {
        {wxS(""), wxS(""),
         {wxS("[") + a + wxS(" 64x48 100%]<br>[next 1 ") + next + wxS("][3 photos]"),
          wxS("[") + b + wxS(" 64x48 100%]<br>[prev 0 ") + prev + wxS("][next 2 ") + next + wxS("][3 photos]"),
          wxS("[") + unknown + wxS("]<br>[p1 ") + prev + wxS("][3 photos]")},
         0},
        // The first set's main template without the size: that set is
        // missing, and so the second, which is read only after it.
        {wxS("InfoTemplateBase"), wxS("[%s]"), {wxString(), wxString(), wxString()}, 3},
        // Values swapped: the link and every template after it are missing,
        // and so is the second set.
        {wxS("InfoNext"), wxS("[next %s %d]"),
         {wxS("[") + a + wxS(" 64x48 100%]<br>"), wxS("[") + b + wxS(" 64x48 100%]<br>"), wxString()}, 1},
        // A width, a third value, a stray percent.
        {wxS("InfoPrev"), wxS("[prev %2d %s]"),
         {wxS("[") + a + wxS(" 64x48 100%]<br>[next 1 ") + next + wxS("]"),
          wxS("[") + b + wxS(" 64x48 100%]<br>[next 2 ") + next + wxS("]"), wxString()},
         1},
        {wxS("InfoTotalCount"), wxS("[%d %s %s]"),
         {wxS("[") + a + wxS(" 64x48 100%]<br>[next 1 ") + next + wxS("]"),
          wxS("[") + b + wxS(" 64x48 100%]<br>[prev 0 ") + prev + wxS("][next 2 ") + next + wxS("]"), wxString()},
         1},
        {wxS("InfoTotalCount"), wxS("[%d %s] 5%"), {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.element) + wxS(" ") + c.text);
        ASSERT_TRUE(LoadSkin(TemplateSkin(c.element, c.text)));
        auto* map = new GoogleMapControl(m_frame, wxID_ANY);
        map->SetContentList(list);
        m_ui.messages.clear();
        map->Activate();
        const wxArrayString markers = ReadMarkers();
        ASSERT_EQ(3u, markers.size()) << "the markers are written whatever the templates";
        if (!c.html.empty()) {
            for (size_t i = 0; i < markers.size(); ++i)
                EXPECT_EQ(c.html[i], markers[i].AfterFirst('|').AfterFirst('|').AfterFirst('|').AfterFirst('|'))
                    << i;
        }
        EXPECT_EQ(c.messages, m_ui.messages.size());
        for (const auto& message : m_ui.messages)
            EXPECT_EQ(wxS("HTML template not found"), message.text);
        map->Destroy();
    }
}

TEST(GoogleMapControl, ThePageAddressIsAFileAddressWithTheMarkerPathEncoded)
{
    EXPECT_EQ(wxS("file:///srv/skin/html/ShowMap.html?f=%2Fhome%2Fu%20v%2F%23x%C3%A9%26%3F%2Finfo.xml"),
              GoogleMapControl::MakePageUrl(wxS("/srv/skin/html/ShowMap.html"),
                                            wxString::FromUTF8("/home/u v/#x\xc3\xa9&?/info.xml")));
}

TEST_F(GoogleMapGui, OfflineActivationTellsTheUserAndShowsTheEmptyPage)
{
    if (!OfflineChild()) {
        if (test::RunShell(wxS("unshare -n true")) != 0)
            GTEST_SKIP() << "network namespaces are not permitted here";
        // The same case again in a network namespace of its own, which has
        // no routes.
        const wxString output = test::CaptureShell(
            wxS("ZM_MAP_OFFLINE_CHILD=1 unshare -n /proc/") + wxString::Format(wxS("%d"), static_cast<int>(getpid())) +
            wxS("/exe --gtest_filter=GoogleMapGui.OfflineActivationTellsTheUserAndShowsTheEmptyPage 2>&1"));
        EXPECT_TRUE(output.Contains(wxS("[  PASSED  ] 1 test"))) << output;
        return;
    }
    ContentList* list = MakeLibrary({{"placed.jpg", 10.5, 20.25}});
    GoogleMapControl* map = ShowMapOf(list);
    ASSERT_NE(nullptr, map);
    ASSERT_EQ(1u, m_ui.messages.size());
    EXPECT_EQ(wxS("No internet connection!  You must be connected to the internet to use this feature, please "
                  "connect and try again"),
              m_ui.messages[0].text);
    EXPECT_EQ(wxS("Message"), m_ui.messages[0].caption);
    EXPECT_TRUE(m_envelope->IsMapViewActive());
    ASSERT_TRUE(WaitForPage(map->GetView(), wxS("ShowMapEmpty.html"))) << map->GetView()->GetCurrentURL();
    EXPECT_FALSE(wxFileName::FileExists(GoogleMapControl::GetMarkersFilePath())) << "nothing written offline";
    m_envelope->SetContent(nullptr);
}

} // namespace
