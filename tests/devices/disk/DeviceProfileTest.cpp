// Device profiles from the skin's "Devices" folder, and what they change on
// the disk node that loads one.

#include "core/GraphicsFolder.h"
#include "core/ProgramFolders.h"
#include "devices/disk/DeviceProfile.h"
#include "devices/disk/NodeDisk.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

namespace {

// Writes small XML profiles into a temporary graphics folder and loads them by USB vendor and
// product id, either straight into a DeviceProfile or through a NodeDisk rooted at a second
// temporary folder. SetUp points the configuration at the temporary folder and installs the test's
// GraphicsFolder as the global instance, which the lookup depends on. A test must therefore write
// its profile before it loads, and TearDown puts the earlier instance back.
class DeviceProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxFileName graphics = wxFileName::DirName(m_dir.Path() + wxS("/graphics"));
        // The configured path is written relative to the program folder, so the absolute temporary
        // path is converted first.
        graphics.MakeRelativeTo(GetProgramFolderPath());
        m_config->Write(wxS("/Paths/Graphics"), graphics.GetPath());
        m_previous = GetGraphicsFolderInstance();
        SetGraphicsFolderInstance(&m_folder);
        m_node.SetRootPath(m_drive.Path());
        m_node.SetName(wxS("Removable Drive"));
    }
    // m_folder dies with the fixture, so the global pointer must stop referring to it before then.
    void TearDown() override { SetGraphicsFolderInstance(m_previous); }

    void PutProfile(const wxString& name, const wxString& xml)
    {
        ASSERT_TRUE(test::WriteTextFile(m_dir.Path() + wxS("/graphics/Devices/") + name, xml));
    }

    // Members are built in this order and destroyed in reverse, so the home sandbox and both
    // folders outlive the configuration and the node that use them.
    test::HomeSandbox m_home;
    test::TempDir m_dir;
    test::TempDir m_drive;
    test::ScopedConfig m_config;
    GraphicsFolder m_folder;
    GraphicsFolder* m_previous = nullptr;
    NodeDisk m_node;
};

TEST_F(DeviceProfileTest, AProfileNamesTheNodeAndItsPhotoFolder)
{
    // The file name is the two ids joined by "-". The profile also holds an element the loader
    // does not know, which must not make the load fail.
    PutProfile(wxS("0781-5567.xml"),
               wxS("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data><DeviceName>Sandy</DeviceName>"
                   "<PhotoFolder>DCIM</PhotoFolder><Icon></Icon><Unknown>x</Unknown></Data>"));
    ASSERT_TRUE(m_node.LoadDeviceProfile(wxS("0781"), wxS("5567")));

    EXPECT_EQ(m_node.GetName(), wxS("Sandy"));
    EXPECT_EQ(m_node.GetIconName(), wxS("icon_usb.png"));  // an empty icon changes nothing
    EXPECT_FALSE(m_node.IsImportMediaDevice());
    const wxString photos = m_drive.Path() + wxS("/DCIM");
    EXPECT_FALSE(wxFileName::DirExists(photos));
    // Asking for the folder is what creates it: it is missing on the line before and there on the
    // line after.
    EXPECT_EQ(m_node.GetDefaultPhotoFolder(), photos);
    EXPECT_TRUE(wxFileName::DirExists(photos));
    // Folders the profile leaves out keep their default names.
    EXPECT_EQ(m_node.GetDefaultVideoFolder(), m_drive.Path() + wxS("/Videos"));
    EXPECT_EQ(m_node.GetDefaultMusicFolder(), m_drive.Path() + wxS("/Music"));
}

TEST_F(DeviceProfileTest, FlagsByPresenceAndTheLaterElementWins)
{
    // DeviceName stands twice, and RunGetPhotos holds "no" to show that the text of a flag does
    // not count, only that the element is there.
    PutProfile(wxS("04e8-6860.xml"),
               wxS("<Data><DeviceName>First</DeviceName><ImportMedia/><RunGetPhotos>no</RunGetPhotos>"
                   "<Icon>icon_phone.png</Icon><MusicFolder>Sounds</MusicFolder><DeviceName>Phone</DeviceName>"
                   "<VideoFolder>Clips</VideoFolder></Data>"));
    DeviceProfile profile;
    ASSERT_TRUE(profile.Load(wxS("04e8"), wxS("6860")));
    EXPECT_EQ(profile.GetDeviceName(), wxS("Phone"));
    EXPECT_TRUE(profile.GetImportMedia());
    EXPECT_TRUE(profile.GetRunGetPhotos());
    EXPECT_EQ(profile.GetMusicFolder(), wxS("Sounds"));
    EXPECT_EQ(profile.GetVideoFolder(), wxS("Clips"));
    // The profile itself reports a folder it lacks as empty; the default "Photos" comes from the
    // node below.
    EXPECT_TRUE(profile.GetPhotoFolder().empty());

    ASSERT_TRUE(m_node.LoadDeviceProfile(wxS("04e8"), wxS("6860")));
    EXPECT_EQ(m_node.GetIconName(), wxS("icon_phone.png"));
    EXPECT_TRUE(m_node.IsImportMediaDevice());
    EXPECT_EQ(m_node.GetDefaultMusicFolder(), m_drive.Path() + wxS("/Sounds"));
    EXPECT_EQ(m_node.GetDefaultPhotoFolder(), m_drive.Path() + wxS("/Photos"));
}

TEST_F(DeviceProfileTest, ProfilesThatDoNotLoadChangeNothing)
{
    PutProfile(wxS("0781-5567.xml"), wxS("<Device><DeviceName>Sandy</DeviceName></Device>"));
    // The closing Data tag is left out on purpose, which makes the whole file unreadable as XML.
    PutProfile(wxS("0781-5568.xml"), wxS("<Data><DeviceName>Sandy</DeviceName>"));
    struct Case
    {
        const char* vendor;
        const char* product;
        const char* why;
    };
    const Case cases[] = {
        {"0781", "5567", "wrong root element"},
        {"0781", "5568", "not well-formed"},
        {"0781", "5569", "no such file"},
        {"..", "x", "ids that are no USB ids"},
        {"0781/", "5567", "a separator in an id"},
        {"", "", "no ids"},
        {"0g81", "5567", "not hexadecimal"},
    };
    // Each case goes through both ways of loading. A failed load must leave the profile empty and
    // the node without a profile, with its earlier name and icon, and since m_node is shared by
    // the cases, a change made by one would show in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DeviceProfile profile;
        EXPECT_FALSE(profile.Load(c.vendor, c.product));
        EXPECT_TRUE(profile.GetDeviceName().empty());
        EXPECT_FALSE(m_node.LoadDeviceProfile(c.vendor, c.product));
        EXPECT_EQ(m_node.GetDeviceProfile(), nullptr);
        EXPECT_EQ(m_node.GetName(), wxS("Removable Drive"));
        EXPECT_EQ(m_node.GetIconName(), wxS("icon_usb.png"));
    }
}

TEST_F(DeviceProfileTest, NothingLoadsWithoutTheGraphicsFolder)
{
    PutProfile(wxS("0781-5567.xml"), wxS("<Data><DeviceName>Sandy</DeviceName></Data>"));
    // The profile exists on disk, so the missing instance alone makes the load fail.
    SetGraphicsFolderInstance(nullptr);
    EXPECT_FALSE(m_node.LoadDeviceProfile(wxS("0781"), wxS("5567")));
    EXPECT_EQ(m_node.GetName(), wxS("Removable Drive"));
}

TEST_F(DeviceProfileTest, TheFileIsFoundWhateverTheLetterCaseOfTheIds)
{
    // The drive watcher gives the ids in upper case.
    PutProfile(wxS("04e8-6860.xml"), wxS("<Data><DeviceName>Phone</DeviceName></Data>"));
    // Here the file is in upper case, extension included, and the ids are asked for in lower case,
    // the reverse of the case above.
    PutProfile(wxS("0BDA-0129.XML"), wxS("<Data><DeviceName>Reader</DeviceName></Data>"));
    DeviceProfile phone;
    ASSERT_TRUE(phone.Load(wxS("04E8"), wxS("6860")));
    EXPECT_EQ(phone.GetDeviceName(), wxS("Phone"));
    DeviceProfile reader;
    ASSERT_TRUE(reader.Load(wxS("0bda"), wxS("0129")));
    EXPECT_EQ(reader.GetDeviceName(), wxS("Reader"));
    DeviceProfile none;
    // Ignoring case does not loosen the match: one different digit in the product id finds
    // nothing.
    EXPECT_FALSE(none.Load(wxS("04E8"), wxS("6861")));
}

} // namespace
