// Functions the views share: finding tool windows in the two tool lists and
// turning the selected photos.

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "tests/common/TestSupport.h"
#include "tests/core/TestNode.h"
#include "views/ViewFunctions.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>

namespace {

// The two lists overlap on purpose: id 1 occurs twice in the first, id 2 is a spacer there and a
// window in the second, and id 3 is only in the second.
TEST(ViewFunctionsGui, ToolWindowsAreFoundInTheFirstListThenTheSecond)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("tools"));
    auto* a = new wxWindow(frame, wxID_ANY);
    auto* b = new wxWindow(frame, wxID_ANY);
    auto* c = new wxWindow(frame, wxID_ANY);
    ToolItemList first, second;
    first.push_back(std::make_unique<ToolItem>(a, 1, 0, 0, 0));
    first.push_back(std::make_unique<ToolItem>(nullptr, 2, 0, 0, 0));  // a spacer
    first.push_back(std::make_unique<ToolItem>(c, 1, 0, 0, 0));
    second.push_back(std::make_unique<ToolItem>(b, 2, 0, 0, 0));
    second.push_back(std::make_unique<ToolItem>(c, 3, 0, 0, 0));

    struct Case
    {
        int id;
        wxWindow* inFirst;
        wxWindow* inEither;
    };
    const Case cases[] = {
        {1, a, a},        // the first record wins
        {2, nullptr, b},  // a record without a window sends the search on
        {3, nullptr, c},
        {4, nullptr, nullptr},
    };
    // This c hides the window c from here on; the table above was filled while the name still
    // meant the window.
    for (const Case& c : cases) {
        // For id 2 the single search yields null, as the spacer has no window, while the double
        // search passes over it and yields b.
        EXPECT_EQ(c.inFirst, FindToolWindow(first, c.id)) << c.id;
        EXPECT_EQ(c.inEither, FindToolWindowInEither(first, second, c.id)) << c.id;
    }
    // The three windows are children of the frame and go with it, so they are not deleted one by
    // one.
    frame->Destroy();
}

// A JPEG whose left half is red and right half blue.
wxString WriteHalves(const test::TempDir& dir, const wxString& name)
{
    // Twice as wide as high, so a quarter turn shows in the size alone. The colours meet at x =
    // 16, on a JPEG block boundary, which keeps them from bleeding into each other.
    wxImage image(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            image.SetRGB(x, y, x < 16 ? 255 : 0, 0, x < 16 ? 0 : 255);
    const wxString path = dir.File(name);
    EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_JPEG));
    return path;
}

// JPEG is lossy, so red is tested by ranges and not as exactly 255, 0, 0. The blue half fails both
// conditions.
bool IsRed(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 200 && image.GetBlue(x, y) < 60;
}

TEST(ViewFunctionsGui, OnlySelectedPhotosAreTurnedAndSaved)
{
    wxInitAllImageHandlers();
    // Each direction starts from fresh files: turning an already turned picture again would bring
    // it back to 32 by 16.
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        test::TempDir dir;
        TestNode node;
        ContentList list(&node);
        const wxString turned = WriteHalves(dir, wxS("turned.jpg"));
        const wxString kept = WriteHalves(dir, wxS("kept.jpg"));
        const wxString paths[] = {turned, kept, dir.File(wxS("missing.jpg"))};
        for (const wxString& path : paths) {
            auto* photo = new CIPhoto(path);
            // Selects the picture to turn and the missing one, and leaves only the kept one out.
            photo->SetSelected(path != kept);
            list.Append(photo, true);
        }

        {
            wxLogNull quiet;  // the missing file
            // True is expected although one selected file cannot be read, so the result does not
            // promise that every photo was turned.
            EXPECT_TRUE(RotateSelectedPhotos(&list, clockwise));
        }

        // Read again from disk, which shows that the turned picture was saved and not just changed
        // in memory. The size is asserted because the pixel checks below reach down to y = 28.
        wxImage image(turned);
        ASSERT_EQ(wxSize(16, 32), image.GetSize());
        // Turning clockwise brings the left half to the top.
        EXPECT_EQ(clockwise, IsRed(image, 8, 4));
        // Clockwise, a red pixel at x = 4 lands at y = 4; counter-clockwise, one at x = 3 lands at
        // y = 31 - 3 = 28. So exactly one of the two checked spots is red.
        EXPECT_EQ(!clockwise, IsRed(image, 8, 28));
        EXPECT_EQ(wxSize(32, 16), wxImage(kept).GetSize());
    }
}

// A node whose loading and completeness the test sets.
class StatusNode : public TestNode
{
public:
    bool IsLoading() override { return loading; }
    bool IsContentIncomplete() override { return incomplete; }
    wxString GetIncompleteReason() override { return reason; }

    bool loading = false;
    bool incomplete = false;
    wxString reason;
};

// Loading takes precedence: a node that is both loading and incomplete shows only the loading
// note. The reason follows a colon when there is one, and otherwise the note is the bare word.
TEST(ViewFunctions, TheNodeStatusSaysWhileItLoadsAndWhenItsContentIsIncomplete)
{
    const struct
    {
        bool loading;
        bool incomplete;
        const char* reason;
        const char* status;
    } cases[] = {
        {false, false, "", "Server, 3 photos"},
        {true, false, "", "Server (Loading..), 3 photos"},
        {true, true, "it stopped", "Server (Loading..), 3 photos"},
        {false, true, "it stopped", "Server (incomplete: it stopped), 3 photos"},
        {false, true, "", "Server (incomplete), 3 photos"},
    };
    for (const auto& one : cases) {
        StatusNode node;
        node.SetName(wxS("Server"));
        node.loading = one.loading;
        node.incomplete = one.incomplete;
        node.reason = wxString::FromUTF8(one.reason);
        // Declared after the node it points to, so the list is destroyed first.
        ContentList list(&node);
        // The list is empty, yet the text says 3 photos: the count comes from the argument and not
        // from the list.
        EXPECT_EQ(FormatNodeStatus(&list, wxString(), 3, wxS("photos")), wxString::FromUTF8(one.status));
    }
}

// A title replaces the path only for http and https items. A local file keeps its path even when
// it has a title, and a web item without one falls back to its full address.
TEST(ViewFunctions, StatusBarsNameAWebItemByItsTitle)
{
    const struct
    {
        const char* path;
        const char* title;
        const char* name;
    } cases[] = {
        {"/photos/harbour.jpg", "", "/photos/harbour.jpg"},
        {"/photos/harbour.jpg", "Harbour", "/photos/harbour.jpg"},
        {"http://192.0.2.1:49494/content/media/object_id/50/res_id/0/ext/file.jpg", "Ørestad café.jpg",
         "Ørestad café.jpg"},
        {"https://pictures.example/p/7", "meadow", "meadow"},
        {"http://192.0.2.1:8200/MediaItems/21.jpg", "", "http://192.0.2.1:8200/MediaItems/21.jpg"},
    };
    for (const auto& one : cases) {
        // Converting from UTF-8 explicitly keeps the accented title independent of the locale the
        // test runs in.
        CIPhoto photo(wxString::FromUTF8(one.path));
        photo.SetTitle(wxString::FromUTF8(one.title));
        EXPECT_EQ(GetItemStatusName(photo), wxString::FromUTF8(one.name)) << one.path;
    }
}

} // namespace
