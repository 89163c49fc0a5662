// The windows the skin's tool lists make: one per type, the search group, the
// blank disc's capacity panel and the stand-alone slider; and the reference
// skin's lists, menus and tool bars built without a toolkit complaint.

#include "core/MenuManager.h"
#include "core/ProgramFolders.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/AssertRecorder.h"
#include "tests/ui/SkinFixture.h"
#include "ui/Toolbar.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDProgressSlider.h"
#include "ui/VDSlider.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

namespace {

// List entries accept a Type in mixed or upper case, as BitmapButton and BITMAPBUTTON show. Frame
// names the top-level element whose BitmapFrame pieces size the search field. Photo and Bare are
// for CreateSlider; there Zoom and Upper differ in the case of the Type word, which decides
// whether a slider is made.
const char* const SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <Search>
    <BitmapFrame>
      <ITEM Type="LEFT" Graphic="left.png"/>
      <ITEM Type="LEFTTOP" Graphic="lefttop.png"/>
      <ITEM Type="LEFTBOTTOM" Graphic="leftbottom.png"/>
    </BitmapFrame>
  </Search>
  <Envelope>
    <Tools>
      <Item Type="BitmapButton" ID="0" Graphic="button.png" Tooltip="Rotate"/>
      <Item Type="BITMAPBUTTON" ID="4" Toolbar="TOP" Graphic="button.png" Text="Share"/>
      <Item Type="BITMAPBUTTON" ID="5" Toolbar="TOP" Graphic="button.png" Text="Print" Font="Envelope"/>
      <Item Type="TEXTLABEL" ID="0" Text="Zoom"/>
      <Item Type="TEXTLABEL" ID="7" Text="Size" Container="Envelope"/>
      <Item Type="CHOICE" ID="3"/>
      <Item Type="TEXTCONTROL" ID="8"/>
      <Item Type="XMLTEXTCONTROL" ID="9" Container="Envelope"/>
      <Item Type="SLIDER" ID="129" Graphic="track.png" ThumbGraphic="thumb.png" Min="96" Max="320"
            LeftMargin="20" RightMargin="20" Tooltip="Thumbnail size"/>
      <Item Type="PROGRESSSLIDER" ID="12" Width="160" Min="0" Max="100" ThumbGraphic="thumb.png"/>
      <Item Type="SEARCHGROUP" ID="165" Toolbar="TOP" Alignment="RIGHT" Frame="Search" Container="Envelope"
            TextID="159" TextWidth="150" CancelBtnID="160" CancelGraphic="button.png"/>
      <Item Type="BLANKCDCAPACITY" ID="702" Frame="Search">
        <SubItem Type="TEXTLABEL" ID="703" Text="Capacity"/>
        <SubItem Type="NONE" ID="706"/>
        <SubItem Type="PROGRESSSLIDER" ID="704" Width="160" Min="0" Max="100" ThumbGraphic="thumb.png"/>
        <SubItem Type="TEXTLABEL" ID="705" Text="Free"/>
      </Item>
    </Tools>
  </Envelope>
  <Photo>
    <Zoom Type="Slider" ID="129" Graphic="track.png" ThumbGraphic="thumb.png" Min="10" Max="90"/>
    <Upper Type="SLIDER" ID="129" Graphic="track.png"/>
  </Photo>
  <Bare Type="Slider" ID="2" Min="1" Max="5"/>
</Skin>
)";

// Gives each test a hidden frame with one panel per bar, so a tool's parent tells which bar it was
// made for. Under wxWidgets' parent rule the frame owns the panels and, through them, the tools
// built there.
class ToolWindowsGui : public test::SkinFixture
{
protected:
    ToolWindowsGui()
        : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("tools"))),
          m_top(new wxPanel(m_frame)),
          m_bottom(new wxPanel(m_frame))
    {
    }
    ~ToolWindowsGui() override
    {
        // The manager registered by a test is a local of its body and is gone by now, so the
        // pointer is dropped before the frame is torn down. The recorded asserts are reported
        // last, so those raised by Destroy count too.
        SetMenuManagerInstance(nullptr);
        m_frame->Destroy();
        test::AssertRecorder::ReportFailures();
    }

    // The heights 30, 4 and 6 of the left pieces decide the search field's height, and the search
    // test counts 20 of button.png's 100 pixels as the clear button's width.
    void WriteSkinPictures()
    {
        WritePicture(wxS("left.png"), 6, 30, *wxRED);
        WritePicture(wxS("lefttop.png"), 6, 4, *wxRED);
        WritePicture(wxS("leftbottom.png"), 6, 6, *wxRED);
        WritePicture(wxS("button.png"), 100, 20, *wxBLUE);
        WritePicture(wxS("track.png"), 120, 10, *wxGREEN);
        WritePicture(wxS("thumb.png"), 10, 10, *wxWHITE);
    }

    // The test skin's "Envelope" tools on the two panels.
    bool BuildEnvelopeTools()
    {
        // The pictures must be on disk before the tools that name them are built, and the && keeps
        // BuildToolbars from running on a skin that did not load.
        WriteSkinPictures();
        return LoadSkin(SKIN) &&
               m_document.BuildToolbars(m_top, m_bottom, m_topItems, m_bottomItems, wxS("Envelope"), wxS("Tools"));
    }

    test::AssertRecorder m_asserts;
    wxFrame* m_frame;
    wxPanel* m_top;
    wxPanel* m_bottom;
    ToolItemList m_topItems, m_bottomItems;
};

template <typename T>
T* As(const ToolItem& item)
{
    // Null when the record has no window or a window of another class.
    return dynamic_cast<T*>(item.GetWindow());
}

TEST_F(ToolWindowsGui, EachTypeMakesItsWindowOnItsBarsParent)
{
    ASSERT_TRUE(BuildEnvelopeTools());
    const ToolItemList& top = m_topItems;
    const ToolItemList& bottom = m_bottomItems;
    // The list has twelve entries: the three with Toolbar="TOP" go to the top bar and the other
    // nine to the bottom.
    ASSERT_EQ(3u, top.size());
    ASSERT_EQ(9u, bottom.size());

    struct Case
    {
        const ToolItem* item;
        const wxWindow* parent;
        const char* className;
        int windowId;  // 0: any automatic id
        bool shown;
        const char* name;
    };
    // Explicit ids are 5999 plus the ID attribute, so 129 becomes 6128. ID 0 differs by type: the
    // bitmap button gets 5999, the label an automatic id. Bitmap buttons and the plain slider
    // start hidden; Toolbar::AddItems is what shows such tools.
    const Case cases[] = {
        {bottom[0].get(), m_bottom, "VDBitmapButton", 5999, false, nullptr},
        {top[0].get(), m_top, "XMLBitmapButton", 6003, false, nullptr},
        {bottom[1].get(), m_bottom, "wxTrnspStaticText", 0, true, "staticText"},
        {bottom[2].get(), m_bottom, "wxTrnspStaticText", 6006, true, "staticText"},
        {bottom[3].get(), m_bottom, "wxChoice", 6002, true, "choice"},
        {bottom[4].get(), m_bottom, "wxTextCtrl", 6007, true, "text"},
        {bottom[5].get(), m_bottom, "XMLTextCtrl", 6008, true, "text"},
        {bottom[6].get(), m_bottom, "VDSlider", 6128, false, nullptr},
        {bottom[7].get(), m_bottom, "VDProgressSlider", 6011, true, nullptr},
        {top[2].get(), m_top, "wxPanel", 0, true, "panel"},
        {bottom[8].get(), m_bottom, "wxPanel", 0, true, "panel"},
    };
    for (const Case& c : cases) {
        const wxWindow* window = c.item->GetWindow();
        ASSERT_NE(nullptr, window) << c.className;
        SCOPED_TRACE(::testing::Message() << c.className << " " << window->GetId());
        EXPECT_EQ(wxString(c.className), window->GetClassInfo()->GetClassName());
        if (c.windowId) {
            EXPECT_EQ(c.windowId, window->GetId());
        } else {
            // wxWidgets takes its automatic ids from the negative numbers, so the sign is all that
            // can be checked.
            EXPECT_LT(window->GetId(), 0);
        }
        EXPECT_EQ(c.shown, window->IsShown());
        if (c.name) {
            EXPECT_EQ(wxString(c.name), window->GetName());
        }
        EXPECT_EQ(c.parent, window->GetParent());
    }
    // The record keeps the command id even where the window's id is automatic.
    EXPECT_EQ(5999, bottom[1]->GetId());

    EXPECT_EQ(wxS("Rotate"), bottom[0]->GetWindow()->GetToolTipText());
    // Buttons take this name from Font, labels and text fields from Container. The button and the
    // label without the attribute get Dialogs.
    EXPECT_EQ(wxS("Dialogs"), As<XMLBitmapButton>(*top[0])->GetContainer());
    EXPECT_EQ(wxS("Envelope"), As<XMLBitmapButton>(*top[1])->GetContainer());
    EXPECT_EQ(wxS("Print"), As<XMLBitmapButton>(*top[1])->GetText());
    EXPECT_EQ(wxS("Dialogs"), As<wxTrnspStaticText>(*bottom[1])->GetContainer());
    EXPECT_EQ(wxS("Envelope"), As<wxTrnspStaticText>(*bottom[2])->GetContainer());
    EXPECT_EQ(wxS("Envelope"), As<XMLTextCtrl>(*bottom[5])->GetContainer());
    const VDSlider* slider = As<VDSlider>(*bottom[6]);
    EXPECT_EQ(96, slider->GetMinimum());
    EXPECT_EQ(320, slider->GetMaximum());
    EXPECT_EQ(wxS("Thumbnail size"), slider->GetToolTipText());
}

TEST_F(ToolWindowsGui, SearchGroupIsAFramedFieldWithItsClearButton)
{
    ASSERT_TRUE(BuildEnvelopeTools());
    const ToolItemList& top = m_topItems;
    wxWindow* panel = top[2]->GetWindow();
    // 165 + 5999 = 6164; the panel's two children get their ids the same way, 159 giving 6158 and
    // 160 giving 6159.
    EXPECT_EQ(6164, top[2]->GetId());
    EXPECT_EQ(0x200, top[2]->GetFlags());

    auto* field = dynamic_cast<XMLTextCtrl*>(panel->FindWindow(6158));
    auto* clear = dynamic_cast<VDBitmapButton*>(panel->FindWindow(6159));
    ASSERT_TRUE(field && clear);
    EXPECT_EQ(wxS("Envelope"), field->GetContainer());
    // LEFT 30 high, less LEFTTOP 4, plus LEFTBOTTOM 6.
    EXPECT_EQ(wxSize(150, 32), field->GetMinSize());
    EXPECT_TRUE(field->HasFlag(wxNO_BORDER));

    wxSizer* sizer = panel->GetSizer();
    ASSERT_NE(nullptr, sizer);
    const wxSizerItem* fieldItem = sizer->GetItem(field);
    const wxSizerItem* clearItem = sizer->GetItem(clear);
    ASSERT_TRUE(fieldItem && clearItem);
    // Proportion 1 against 0 gives all spare width to the field, while the button keeps its own
    // size. The button's 3-pixel border is on its left side only.
    EXPECT_EQ(1, fieldItem->GetProportion());
    EXPECT_EQ(0, clearItem->GetProportion());
    EXPECT_EQ(3, clearItem->GetBorder());
    EXPECT_EQ(wxLEFT | wxALIGN_CENTER_VERTICAL, clearItem->GetFlag());
    // The panel is big enough for both.
    EXPECT_GE(panel->GetSize().x, 150 + 3 + 20);
}

TEST_F(ToolWindowsGui, CapacityPanelStacksItsSubItemsWithADisplayOnlyMeter)
{
    ASSERT_TRUE(BuildEnvelopeTools());
    const ToolItemList& bottom = m_bottomItems;
    wxWindow* panel = bottom[8]->GetWindow();
    wxSizer* sizer = panel->GetSizer();
    ASSERT_NE(nullptr, sizer);
    // Four SubItems give three entries because Type NONE makes no window and leaves no gap.
    ASSERT_EQ(3u, sizer->GetItemCount());

    struct Case
    {
        int id;
        const char* className;
        int border;
    };
    // The rows follow the SubItem order; 703 + 5999 = 6702, and only the first label has a border.
    const Case cases[] = {{6702, "wxTrnspStaticText", 5}, {6703, "VDProgressSlider", 0}, {6704, "wxTrnspStaticText", 0}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const wxWindow* window = sizer->GetItem(i)->GetWindow();
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(cases[i].id, window->GetId()) << i;
        EXPECT_EQ(wxString(cases[i].className), window->GetClassInfo()->GetClassName()) << i;
        EXPECT_EQ(cases[i].border, sizer->GetItem(i)->GetBorder()) << i;
        EXPECT_TRUE(sizer->GetItem(i)->GetFlag() & wxEXPAND) << i;
    }
    EXPECT_FALSE(dynamic_cast<VDProgressSlider*>(sizer->GetItem(size_t(1))->GetWindow())->m_clickable);
    EXPECT_EQ(wxS("Capacity"), sizer->GetItem(size_t(0))->GetWindow()->GetLabel());
}

TEST_F(ToolWindowsGui, StandAloneSlidersComeOnlyFromSliderElements)
{
    WriteSkinPictures();
    ASSERT_TRUE(LoadSkin(SKIN));
    // The arguments are the container, the element in it and the parent. Unlike a slider in a tool
    // list, this one is shown at once.
    VDSlider* zoom = m_document.CreateSlider(wxS("Photo"), wxS("Zoom"), m_frame);
    ASSERT_NE(nullptr, zoom);
    EXPECT_EQ(6128, zoom->GetId());
    EXPECT_EQ(10, zoom->GetMinimum());
    EXPECT_EQ(90, zoom->GetMaximum());
    EXPECT_TRUE(zoom->IsShown());

    // An empty element name makes the container itself the slider element. Bare names no graphics,
    // and the slider is still made, with id 2 + 5999 = 6001.
    VDSlider* bare = m_document.CreateSlider(wxS("Bare"), wxString(), m_frame);
    ASSERT_NE(nullptr, bare);
    EXPECT_EQ(6001, bare->GetId());

    EXPECT_EQ(nullptr, m_document.CreateSlider(wxS("Photo"), wxS("Upper"), m_frame));  // "SLIDER" is not "Slider"
    EXPECT_EQ(nullptr, m_document.CreateSlider(wxS("Photo"), wxS("Missing"), m_frame));
    EXPECT_EQ(nullptr, m_document.CreateSlider(wxS("Nowhere"), wxString(), m_frame));
}

// The shipped skin, from the program's installed graphics folder.
class ReferenceSkinToolsGui : public ToolWindowsGui
{
protected:
    ReferenceSkinToolsGui()
    {
        // The graphics path is stored relative to the program folder, and it has to be in the
        // configuration before Load runs.
        wxFileName graphics = wxFileName::DirName(test::RuntimeDir() + wxS("/graphics"));
        graphics.MakeRelativeTo(GetProgramFolderPath());
        m_config->Write(wxS("/Paths/Graphics"), graphics.GetPath());
        // The result is kept because a fatal gtest assertion cannot be used in a constructor; each
        // test asserts it first.
        m_loaded = m_document.Load();
    }

    bool m_loaded = false;
};

// Tool lists are the elements whose entries have a "Type".
bool IsToolList(const wxXmlNode* element)
{
    // One match is enough. The names are compared with case, so a BitmapFrame with ITEM children
    // is not a tool list.
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetName() == wxS("Item") && child->HasAttribute(wxS("Type")))
            return true;
    }
    return false;
}

TEST_F(ReferenceSkinToolsGui, EveryListMenuAndBarBuildsWithoutAToolkitComplaint)
{
    ASSERT_TRUE(m_loaded);
    auto* bar = new wxMenuBar;
    m_frame->SetMenuBar(bar);
    MenuManager manager;
    // The manager is tied to the bar and registered before any menu is built. It is a local, so
    // the fixture's destructor takes the registration back.
    manager.Init(bar, 1, m_frame, nullptr);
    SetMenuManagerInstance(&manager);
    wxString title;
    ASSERT_TRUE(m_document.BuildMenuBar(bar, title, wxS("Frame")));
    EXPECT_GE(bar->GetMenuCount(), 3u);

    int lists = 0;
    for (wxXmlNode* container = m_document.GetRoot()->GetChildren(); container; container = container->GetNext()) {
        if (container->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString name = container->GetName();
        wxEvtHandler view;
        // The handler lives for one pass, so the call with false follows the call with true before
        // the handler is destroyed. The results of the menu calls are ignored: a container need
        // not define each menu, and what counts here is that no assert is raised.
        m_document.MergeViewMenus(&view, name, true);
        wxMenu context;
        m_document.BuildMenuByName(&context, title, name, wxS("Context"));
        m_document.MergeViewMenus(&view, name, false);
        for (const wxChar* kind : {wxS("Node"), wxS("Album")}) {
            wxMenu nodeMenu;
            m_document.BuildNodeMenu(&nodeMenu, name, kind);
        }

        for (wxXmlNode* list = container->GetChildren(); list; list = list->GetNext()) {
            if (list->GetType() != wxXML_ELEMENT_NODE || !IsToolList(list))
                continue;
            auto* topBar = new Toolbar(m_frame, wxID_ANY);
            auto* bottomBar = new Toolbar(m_frame, wxID_ANY);
            m_document.LoadToolbarBackground(topBar, wxS("Top"), name);
            m_document.LoadToolbarBackground(bottomBar, wxS("Bottom"), name);
            ToolItemList top, bottom;
            ASSERT_TRUE(m_document.BuildToolbars(topBar, bottomBar, top, bottom, name, list->GetName()));
            topBar->AddItems(top);
            bottomBar->AddItems(bottom);
            topBar->SetSize(800, topBar->GetBestSize().y);
            bottomBar->SetSize(800, bottomBar->GetBestSize().y);
            wxBoxSizer column(wxVERTICAL);
            ToolItemList placed;
            m_document.BuildToolSizer(m_top, placed, &column, name, list->GetName());
            // The sizer is on the stack and its tools belong to m_top, so the items are taken out
            // without deleting the windows.
            column.Clear(false);
            ++lists;
        }
    }
    // Without this count a skin with no lists would pass untested.
    EXPECT_GT(lists, 5);
    EXPECT_TRUE(test::AssertRecorder::Failures().empty());
}

TEST_F(ReferenceSkinToolsGui, SearchFieldIsAsHighAsTheFramesLeftSide)
{
    ASSERT_TRUE(m_loaded);
    ToolItemList top, bottom;
    ASSERT_TRUE(m_document.BuildToolbars(m_top, m_bottom, top, bottom, wxS("ThumbnailControl"), wxS("Tools")));
    wxWindow* field = nullptr;
    wxWindow* clear = nullptr;
    for (const auto& item : top) {
        // Spacers have no window and are passed over; the first match for each id is kept.
        if (wxWindow* window = item->GetWindow()) {
            field = field ? field : window->FindWindow(6158);
            clear = clear ? clear : window->FindWindow(6159);
        }
    }
    ASSERT_TRUE(field && clear);
    const wxString folder = test::RuntimeDir() + wxS("/graphics/");
    // The heights are read from the skin's own pictures, so the check follows the artwork: left
    // side less upper corner plus lower corner, the sum that gives 30 - 4 + 6 = 32 in the test
    // skin.
    auto height = [&folder](const char* name) { return wxImage(folder + name).GetHeight(); };
    EXPECT_EQ(height("search_l.png") - height("search_lt.png") + height("search_lb.png"), field->GetMinSize().y);
    EXPECT_EQ(150, field->GetMinSize().x);
    EXPECT_TRUE(dynamic_cast<VDBitmapButton*>(clear));
}

} // namespace
