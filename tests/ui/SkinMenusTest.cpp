// Menus built from the skin: entries and sub-menus, the menu bar, the menus a
// view merges into it, context menus and the node menus.

#include "core/MenuManager.h"
#include "core/ProgramFolders.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/SkinFixture.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/translation.h>

#include <memory>
#include <vector>

namespace {

// Frame feeds the menu bar tests, Entries the entry test, PhotoView the view merging and
// NodeRightClick the node menus. The tab in a Name is written as &#9; because an XML parser turns
// a literal tab inside an attribute into a space, which would lose the split between label and
// accelerator. The tests expect an item's ID plus 5999 as its toolkit id, so ID 2 becomes 6001;
// changing an ID here means changing the expected number below.
const char* const SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <Frame>
    <Menu Name="File">
      <Item Name="Before the title" ID="90"/>
      <Title>File</Title>
      <Item Name="Open&#9;Ctrl+O" ID="2" Tooltip="Open a file"/>
    </Menu>
    <Menu Name="Context">
      <Title>Context</Title>
      <Item Name="Never on the bar" ID="3"/>
    </Menu>
    <Menu Name="Untitled">
      <Item Name="No title, no menu" ID="4"/>
    </Menu>
    <Menu Name="Help">
      <Title>Help</Title>
      <Item Name="About" ID="5"/>
    </Menu>
  </Frame>
  <Entries>
    <Menu Name="All">
      <Item Name="Open&#9;Ctrl+O" ID="10" Tooltip="Open a file"/>
      <Item Name="Shown" ID="1" CheckItem="yes"/>
      <Item Text="From Text" ID="11"/>
      <Item Name="Not a number" ID="x"/>
      <Item ID="5"/>
      <Item Name="Line" ID="-1"/>
      <Item Name="First sub" ID="-2" Tooltip="Open a file"/>
      <Item Name="In first" ID="12"/>
      <Item Name="Second sub" ID="-2"/>
      <Item Name="In second" ID="13"/>
      <Item ID="-7"/>
      <Item ID="-3"/>
      <Item Name="Cameras" ID="-4"/>
      <Item Name="After" ID="14"/>
    </Menu>
  </Entries>
  <PhotoView>
    <Menu Name="Photo">
      <Title>Photo</Title>
      <Item Name="Rotate" ID="20"/>
    </Menu>
    <Menu Name="Edit" Type="Fixed">
      <Title>Edit</Title>
      <Item Name="Select all" ID="21"/>
    </Menu>
    <Menu Name="Context">
      <Item Name="Open" ID="22"/>
    </Menu>
  </PhotoView>
  <NodeRightClick>
    <PhotoEnvelope>
      <Node><Item Name="Refresh" ID="30"/></Node>
      <Album><Item Name="Rename" ID="31"/><Item ID="-1"/></Album>
    </PhotoEnvelope>
  </NodeRightClick>
</Skin>
)";

// A French catalog for the test's lifetime, made with msgfmt.
class ScopedFrenchCatalog
{
public:
    // Entries are the msgid and msgstr pairs of a .po file in UTF-8. A failure is only recorded,
    // so a test has to check IsMade() before it relies on translated text.
    explicit ScopedFrenchCatalog(const char* entries)
    {
        m_made = test::WriteCatalog(m_dir.Path(), wxS("fr"), wxS("ZoltMenus"), wxString::FromUTF8(entries));
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(m_dir.Path());
        auto* translations = new wxTranslations;
        // The toolkit takes ownership of the object here, so it is never deleted by hand. The
        // language is set before AddCatalog because the catalog is looked up for the language in
        // force.
        wxTranslations::Set(translations);
        translations->SetLanguage(wxS("fr"));
        m_made = m_made && translations->AddCatalog(wxS("ZoltMenus"));
    }
    // Setting null deletes the installed translations, so later tests see untranslated labels.
    // This body runs before m_dir is destroyed, so the catalog is dropped while its folder still
    // exists.
    ~ScopedFrenchCatalog() { wxTranslations::Set(nullptr); }
    bool IsMade() const { return m_made; }

private:
    test::TempDir m_dir;
    bool m_made = false;
};

// One expected entry of the outer menu. Entries inside a sub-menu take no position here and are
// checked separately.
struct EntryCase
{
    int position;
    int id;  // 0: not checked
    wxItemKind kind;
    const char* label;
    const char* help;
};

// The frame whose handler the menu manager connects the menu items to.
class MenuFrame : public wxFrame
{
public:
    MenuFrame() : wxFrame(nullptr, wxID_ANY, wxS("menus")) {}
    void OnMenu(wxCommandEvent&) {}
};

using Titles = std::vector<wxString>;

// Loads SKIN and owns the menu manager that merging works through. A test that needs the manager
// calls InstallMenuBar() first; the others build menus straight from the document.
class SkinMenusGui : public test::SkinFixture
{
protected:
    // The base constructor has already pointed the configuration at the temporary folder, so the
    // skin can be loaded here. EXPECT is used because ASSERT returns from the function, which a
    // constructor does not allow.
    SkinMenusGui() : m_frame(new MenuFrame)
    {
        EXPECT_TRUE(LoadSkin(SKIN));
    }
    ~SkinMenusGui() override
    {
        // The global pointer refers to m_manager, a member that is destroyed right after this
        // body, so it has to be cleared first.
        SetMenuManagerInstance(nullptr);
        m_frame->Destroy();
    }

    // The frame's bar, with its own "File" menu first, as the frame builds it.
    wxMenuBar* InstallMenuBar()
    {
        auto* bar = new wxMenuBar;
        bar->Append(new wxMenu, wxS("Frame"));
        // The frame owns the bar from here on, and the bar owns its menus, so tests keep plain
        // pointers and delete nothing.
        m_frame->SetMenuBar(bar);
        // The manager is initialised before it is published, so code that fetches the global
        // instance finds it already tied to this bar and frame.
        m_manager.Init(bar, 1, m_frame, wxCommandEventHandler(MenuFrame::OnMenu));
        SetMenuManagerInstance(&m_manager);
        return bar;
    }

    // A menu of the frame's own with one entry.
    static wxMenu* AppendMenu(wxMenuBar* bar, const wxString& title, int id)
    {
        auto* menu = new wxMenu;
        menu->Append(id, wxS("Frame's own"));
        bar->Append(menu, title);
        return menu;
    }

    static Titles TitlesOf(const wxMenuBar* bar)
    {
        // GetMenuLabelText leaves out mnemonic markers, so the titles compare as plain words.
        Titles titles;
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            titles.push_back(bar->GetMenuLabelText(i));
        return titles;
    }

    // Not owned through this pointer: a top-level window is released with Destroy(), which the
    // destructor calls.
    MenuFrame* m_frame;
    MenuManager m_manager;
};

// Builds one menu holding each kind of item, compares the outer entries with a table, then looks
// into the sub-menus and repeats the build with no usable camera list.
TEST_F(SkinMenusGui, EntriesAreTranslatedTypedAndGroupedIntoSubMenus)
{
    ScopedFrenchCatalog catalog("msgid \"Open\"\nmsgstr \"Ouvrir\"\n\n"
                                "msgid \"Open a file\"\nmsgstr \"Ouvrir un fichier\"\n\n"
                                "msgid \"Cameras\"\nmsgstr \"Appareils\"\n");
    ASSERT_TRUE(catalog.IsMade());
    test::HomeSandbox home;
    ASSERT_TRUE(test::WriteTextFile(JoinPath(GetUserDataFolder(), wxS("camera.txt")),
                                    wxS("[Model1]\nCameraDisplayName=Cam One\n[Model2]\nCameraDisplayName=Cam Two\n")));

    wxMenu menu;
    wxString title = wxS("unchanged");
    ASSERT_TRUE(m_document.BuildMenuByName(&menu, title, wxS("Entries"), wxS("All")));
    // The "All" menu has no Title element, and the caller's old text is cleared, not kept.
    EXPECT_EQ(wxString(), title);

    // Only the part before the tab is looked up in the catalog: the msgid is "Open", and "Ctrl+O"
    // is put back after "Ouvrir". The ID "x" counts as 0 and gives 5999. An item with neither Name
    // nor Text becomes a separator even with a positive ID, as ID 5 does at position 4, and so
    // does ID -1 despite its name.
    const EntryCase cases[] = {
        {0, 6009, wxITEM_NORMAL, "Ouvrir\tCtrl+O", "Ouvrir un fichier"},
        {1, 6000, wxITEM_CHECK, "Shown", ""},
        {2, 6010, wxITEM_NORMAL, "From Text", ""},
        {3, 5999, wxITEM_NORMAL, "Not a number", ""},
        {4, 0, wxITEM_SEPARATOR, "", ""},
        {5, 0, wxITEM_SEPARATOR, "", ""},
        {6, 0, wxITEM_NORMAL, "First sub", "Ouvrir un fichier"},
        {7, 0, wxITEM_NORMAL, "Second sub", ""},
        {8, 0, wxITEM_NORMAL, "Appareils", ""},
        {9, 6013, wxITEM_NORMAL, "After", ""},
    };
    ASSERT_EQ(std::size(cases), menu.GetMenuItemCount());
    for (const EntryCase& c : cases) {
        const wxMenuItem* item = menu.FindItemByPosition(c.position);
        SCOPED_TRACE(c.position);
        EXPECT_EQ(c.kind, item->GetKind());
        // Separators and sub-menu entries carry 0 in the table, as their ids are not part of what
        // is tested.
        if (c.id) {
            EXPECT_EQ(c.id, item->GetId());
        }
        if (!item->IsSeparator()) {
            EXPECT_EQ(wxString::FromUTF8(c.label), item->GetItemLabel());
        }
        EXPECT_EQ(wxString::FromUTF8(c.help), item->GetHelp());
    }
    // The accelerator after the tab reaches the toolkit as written.
    std::unique_ptr<wxAcceleratorEntry> accelerator(menu.FindItemByPosition(0)->GetAccel());
    // GetAccel returns a new object that the caller must delete, hence the unique_ptr above. The
    // assertion guards the dereferences that follow.
    ASSERT_TRUE(accelerator);
    EXPECT_EQ(wxACCEL_CTRL, accelerator->GetFlags());
    EXPECT_EQ('O', accelerator->GetKeyCode());

    // A second -2 opens another sub-menu of the outer menu; -3 closes it, so
    // a separator before the close lands inside it.
    const wxMenu* first = menu.FindItemByPosition(6)->GetSubMenu();
    const wxMenu* second = menu.FindItemByPosition(7)->GetSubMenu();
    ASSERT_TRUE(first && second);
    // "In first" has ID 12 and so becomes 6011. The second -2 closed this sub-menu, so nothing
    // later ended up in it.
    ASSERT_EQ(1u, first->GetMenuItemCount());
    EXPECT_EQ(6011, first->FindItemByPosition(0)->GetId());
    ASSERT_EQ(2u, second->GetMenuItemCount());
    EXPECT_EQ(6012, second->FindItemByPosition(0)->GetId());
    // This is the unnamed item with ID -7, which stands before the closing -3.
    EXPECT_TRUE(second->FindItemByPosition(1)->IsSeparator());

    const wxMenu* cameras = menu.FindItemByPosition(8)->GetSubMenu();
    ASSERT_TRUE(cameras);
    // There is one entry for each section with a CameraDisplayName, in the order of the file.
    ASSERT_EQ(2u, cameras->GetMenuItemCount());
    EXPECT_EQ(wxS("Cam Two"), cameras->FindItemByPosition(1)->GetItemLabel());
    EXPECT_EQ(6300, cameras->FindItemByPosition(1)->GetId());
    EXPECT_TRUE(menu.FindItemByPosition(8)->IsEnabled());

    // Without a camera list, or with none in it, the entry is there but
    // disabled: it opens no empty menu.
    for (const wxChar* list : {static_cast<const wxChar*>(nullptr), wxS("[Model1]\nCameraModel=X\n")}) {
        // The first pass removes the two-camera list and leaves no file. The second writes a
        // section without a CameraDisplayName, which yields no entry.
        wxRemoveFile(JoinPath(GetUserDataFolder(), wxS("camera.txt")));
        if (list) {
            ASSERT_TRUE(test::WriteTextFile(JoinPath(GetUserDataFolder(), wxS("camera.txt")), list));
        }
        // A fresh menu for each pass, because building appends and position 8 would otherwise
        // still be the entry of an earlier build.
        wxMenu bare;
        ASSERT_TRUE(m_document.BuildMenuByName(&bare, title, wxS("Entries"), wxS("All")));
        const wxMenuItem* entry = bare.FindItemByPosition(8);
        ASSERT_TRUE(entry->GetSubMenu());
        EXPECT_EQ(0u, entry->GetSubMenu()->GetMenuItemCount());
        EXPECT_FALSE(entry->IsEnabled()) << (list ? "empty list" : "no list");
    }
}

// The Frame branch holds four menus, of which two reach the bar: "Untitled" has no title, and
// "Context" is left out although it has one.
TEST_F(SkinMenusGui, MenuBarTakesTitledMenusButNeverTheContextMenu)
{
    auto* bar = new wxMenuBar;
    m_frame->SetMenuBar(bar);
    wxString title;
    ASSERT_TRUE(m_document.BuildMenuBar(bar, title, wxS("Frame")));
    // The title handed back is that of the last menu put on the bar.
    EXPECT_EQ(wxS("Help"), title);
    EXPECT_EQ(Titles({wxS("File"), wxS("Help")}), TitlesOf(bar));
    // Entries before the title belong to no menu.
    const wxMenu* file = bar->GetMenu(0);
    // Only ID 2 is left, as 6001; ID 90 stands before the Title element and is dropped.
    ASSERT_EQ(1u, file->GetMenuItemCount());
    EXPECT_EQ(6001, file->FindItemByPosition(0)->GetId());
    EXPECT_EQ(wxNOT_FOUND, bar->FindMenuItem(wxS("Context"), wxS("Never on the bar")));

    // Asked for by name, the context menu can be built, and its own title is returned.
    wxMenu context;
    ASSERT_TRUE(m_document.BuildMenuByName(&context, title, wxS("Frame"), wxS("Context")));
    EXPECT_EQ(wxS("Context"), title);
    EXPECT_EQ(6002, context.FindItemByPosition(0)->GetId());

    EXPECT_FALSE(m_document.BuildMenuBar(bar, title, wxS("NoSuchWindow")));
    EXPECT_FALSE(m_document.BuildMenuByName(&context, title, wxS("Frame"), wxS("NoSuchMenu")));
    // The failed lookups above added nothing to the bar.
    EXPECT_EQ(2u, bar->GetMenuCount());
}

// The bar already has a "Help" with entry 6500 when the skin brings its own. The old menu goes
// with its entry, and the new one holds 6004, from ID 5, so the title appears once.
TEST_F(SkinMenusGui, MenuBarReplacesAMenuOfTheSameTitle)
{
    wxMenuBar* bar = InstallMenuBar();
    AppendMenu(bar, wxS("Help"), 6500);

    wxString title;
    ASSERT_TRUE(m_document.BuildMenuBar(bar, title, wxS("Frame")));
    EXPECT_EQ(Titles({wxS("Frame"), wxS("File"), wxS("Help")}), TitlesOf(bar));
    EXPECT_EQ(nullptr, bar->FindItem(6500));
    EXPECT_NE(nullptr, bar->FindItem(6004));
}

// Merges a view's menus into the bar and takes them away again with the same call and a false
// flag.
TEST_F(SkinMenusGui, ViewMenusMergeIntoTheBarAndFixedMenusStayWhenTakenAway)
{
    wxMenuBar* bar = InstallMenuBar();
    const wxMenu* edit = AppendMenu(bar, wxS("Edit"), 6600);
    // The manager keeps this handler's address. Taking the menus away below clears it again before
    // the local object ends.
    wxEvtHandler view;

    ASSERT_TRUE(m_document.MergeViewMenus(&view, wxS("PhotoView"), true));
    // "Photo" is new to the bar and goes in before the existing "Edit", not at the end.
    EXPECT_EQ(Titles({wxS("Frame"), wxS("Photo"), wxS("Edit")}), TitlesOf(bar));
    // The existing "Edit" took the view's entry after its own.
    EXPECT_EQ(edit, bar->GetMenu(2));
    // The same menu object is still in place: the frame's 6600 comes first, then 6020 from ID 21.
    ASSERT_EQ(2u, edit->GetMenuItemCount());
    EXPECT_EQ(6020, edit->FindItemByPosition(1)->GetId());
    EXPECT_EQ(&view, m_manager.GetHandler(6019));
    EXPECT_EQ(&view, m_manager.GetHandler(6020));
    EXPECT_EQ(nullptr, m_manager.GetHandler(6021));  // the context menu's entry

    ASSERT_TRUE(m_document.MergeViewMenus(&view, wxS("PhotoView"), false));
    EXPECT_EQ(Titles({wxS("Frame"), wxS("Edit")}), TitlesOf(bar));
    // With "Photo" gone, index 1 is "Edit". The Fixed menu keeps its place on the bar but is
    // emptied, the frame's own 6600 included.
    EXPECT_EQ(0u, bar->GetMenu(1)->GetMenuItemCount());
    EXPECT_EQ(nullptr, m_manager.GetHandler(6019));
    EXPECT_EQ(nullptr, m_manager.GetHandler(6020));

    EXPECT_FALSE(m_document.MergeViewMenus(&view, wxS("NoSuchView"), true));
}

// A node menu is found by envelope name and then by node kind. If either is missing, the result is
// false and the menu stays empty.
TEST_F(SkinMenusGui, NodeMenusComeFromTheCurrentEnvelopesBranch)
{
    struct Case
    {
        const char* envelope;
        const char* kind;
        bool found;
        size_t entries;
    };
    // "Album" counts 2 because its separator is an entry too.
    const Case cases[] = {
        {"PhotoEnvelope", "Node", true, 1},
        {"PhotoEnvelope", "Album", true, 2},
        {"PhotoEnvelope", "Other", false, 0},
        {"MusicEnvelope", "Node", false, 0},
    };
    for (const Case& c : cases) {
        wxMenu menu;
        EXPECT_EQ(c.found, m_document.BuildNodeMenu(&menu, c.envelope, c.kind)) << c.envelope << " " << c.kind;
        EXPECT_EQ(c.entries, menu.GetMenuItemCount()) << c.envelope << " " << c.kind;
    }
    wxMenu album;
    m_document.BuildNodeMenu(&album, wxS("PhotoEnvelope"), wxS("Album"));
    EXPECT_EQ(6030, album.FindItemByPosition(0)->GetId());
    EXPECT_TRUE(album.FindItemByPosition(1)->IsSeparator());
}

} // namespace
