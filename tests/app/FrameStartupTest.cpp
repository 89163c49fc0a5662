/*
 * Checks two decisions taken at program start without opening a window: where the main frame goes,
 * and which media types the startup scan covers. The geometry tests store keys through a scoped
 * config and read them back through wxConfigBase::Get(), so both must reach the same config
 * object. The scan tests parse a small skin fragment and look at the return value of
 * ReadStartupScan together with the import data it fills in.
 */
#include "app/FrameGeometry.h"
#include "app/StartupScan.h"
#include "core/MediaImportData.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

namespace {

TEST(FrameGeometry, WithoutStoredGeometryTheFrameIsMaximisedAndNothingIsRead)
{
    test::ScopedConfig config;
    // An unrelated key keeps the config from being empty, so the missing group alone decides.
    config->Write(wxS("/Other/x"), 5);
    const FrameGeometry geometry = FrameGeometry::Read(*wxConfigBase::Get());
    EXPECT_TRUE(geometry.IsMaximized());
    // A group left behind by reading would count as stored geometry at the next read, which then
    // gives a frame that is not maximised.
    EXPECT_FALSE(config->HasGroup(wxS("/FramePosition")));
}

TEST(FrameGeometry, MissingKeysTakeAndWriteBackTheirDefaults)
{
    test::ScopedConfig config;
    // With this on, wxConfig stores the default of each missing key as it is read.
    config->SetRecordDefaults(true);
    config->Write(wxS("/FramePosition/x"), 120);
    const FrameGeometry geometry = FrameGeometry::Read(*wxConfigBase::Get());
    EXPECT_EQ(geometry.m_x, 120);
    EXPECT_EQ(geometry.m_y, 50);
    EXPECT_EQ(geometry.GetClientSize(), wxSize(900, 600));
    EXPECT_FALSE(geometry.IsMaximized());
    // The -1 would come back if the key had not been written.
    EXPECT_EQ(config->ReadLong(wxS("/FramePosition/y"), -1), 50);
    EXPECT_EQ(config->ReadLong(wxS("/FramePosition/w"), -1), 900);
    EXPECT_EQ(config->ReadLong(wxS("/FramePosition/Maximized"), -1), 0);
}

TEST(FrameGeometry, ClientSizesUnder201FallBackToTheDefault)
{
    struct Case
    {
        int width, height;
        wxSize expected;
    };
    // One short side drops both: 700 x 200 gives wxDefaultSize, not a width of 700.
    const Case cases[] = {{200, 700, wxDefaultSize},
                          {700, 200, wxDefaultSize},
                          {201, 201, wxSize(201, 201)},
                          {1000, 700, wxSize(1000, 700)}};
    for (const Case& c : cases) {
        FrameGeometry geometry;
        geometry.m_width = c.width;
        geometry.m_height = c.height;
        EXPECT_EQ(geometry.GetClientSize(), c.expected) << c.width << " x " << c.height;
    }
}

TEST(FrameGeometry, WrittenGeometryReadsBackTheSame)
{
    test::ScopedConfig config;
    FrameGeometry written;
    written.m_x = 120;
    written.m_y = 80;
    written.m_width = 1000;
    written.m_height = 700;
    written.m_maximized = false;
    written.Write(*wxConfigBase::Get());
    const FrameGeometry read = FrameGeometry::Read(*wxConfigBase::Get());
    EXPECT_EQ(read.m_x, 120);
    EXPECT_EQ(read.m_y, 80);
    EXPECT_EQ(read.GetClientSize(), wxSize(1000, 700));
    EXPECT_FALSE(read.IsMaximized());
    // The default is the opposite of the stored value, so a missing key fails here.
    EXPECT_FALSE(config->ReadBool(wxS("/FramePosition/Maximized"), true));
}

// The "ImportMedia" container of a skin holding the given items.
class ImportMediaSkin
{
public:
    explicit ImportMediaSkin(const wxString& items)
    {
        wxStringInputStream stream(wxS("<ImportMedia>") + items + wxS("</ImportMedia>"));
        EXPECT_TRUE(m_document.Load(stream));
    }
    // The document owns the node, so the skin must outlive its use.
    wxXmlNode* Container() const { return m_document.GetRoot(); }

private:
    wxXmlDocument m_document;
};

TEST(StartupScan, TheImportItemDecidesTheMediaTypes)
{
    struct Case
    {
        const char* items;
        int mask;
    };
    // Photos add 1, videos 2 and music 4, so photos with music give 5. Without item 126 or its
    // MediaTypes the mask is 7, but a MediaTypes element counts absent attributes and values such
    // as "yes" as off. Of two such items the first wins.
    const Case cases[] = {
        {"", 7},
        {"<Item Id=\"184\"><MediaTypes Photos=\"1\"/></Item>", 7},
        {"<Item Id=\"126\"/>", 7},
        {"<Item Id=\"126\"><MediaTypes Photos=\"1\" Music=\"1\" Videos=\"0\"/></Item>", 5},
        {"<Item Id=\"126\"><MediaTypes Videos=\"1\"/></Item>", 2},
        {"<Item Id=\"126\"><MediaTypes Photos=\"yes\" Music=\"1\"/></Item>", 4},
        {"<Item Id=\"126\"><MediaTypes/></Item>", 0},
        {"<Item Id=\"126\"><MediaTypes Music=\"1\"/></Item><Item Id=\"126\"><MediaTypes Photos=\"1\"/></Item>", 4},
    };
    for (const Case& c : cases) {
        ImportMediaSkin skin(wxString::FromUTF8(c.items));
        MediaImportData data;
        ASSERT_TRUE(ReadStartupScan(skin.Container(), data)) << c.items;
        EXPECT_EQ(data.m_mediaTypes, c.mask) << c.items;
        EXPECT_EQ(data.m_scanMode, MediaImportData::SCAN_STANDARD_FOLDERS);
        EXPECT_EQ(data.m_albumPerFolder, 1);
    }
}

TEST(StartupScan, WithoutASkinEveryMediaTypeIsScanned)
{
    MediaImportData data;
    ASSERT_TRUE(ReadStartupScan(nullptr, data));
    EXPECT_EQ(data.m_mediaTypes, 7);
}

TEST(StartupScan, TheDialogItemAsksForTheDialogAndScansNothing)
{
    ImportMediaSkin skin(wxS("<Item Id=\"126\"><StartupScanWithDlg/><MediaTypes Photos=\"1\"/></Item>"));
    MediaImportData data;
    // The three types cannot add up to 9, so finding it afterwards shows the mask was left alone.
    data.m_mediaTypes = 9;
    EXPECT_FALSE(ReadStartupScan(skin.Container(), data));
    EXPECT_EQ(data.m_mediaTypes, 9);
    EXPECT_EQ(data.m_scanMode, 0);
}

} // namespace
