// Skin tool lists: the words of "Alignment" and "Padding", the records read
// from the "Item"s and the lists they go to.

#include "tests/ui/SkinFixture.h"
#include "ui/ToolItem.h"

#include <gtest/gtest.h>

#include <wx/sizer.h>

namespace {

// Four of the five entries are named Item; Other is skipped. The word "top" is matched whole and
// in either case, so TOPMOST and a missing Toolbar go to the bottom. A record's id is 5999 plus
// the ID number: 7 gives 6006, while a missing ID and "x" both give 5999.
const char* const SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <Envelope>
    <Tools>
      <Item Type="SPACER" Toolbar="top" Margin="10"/>
      <Item Type="spacer" Margin="8" Alignment="RIGHT" Padding="LEFT ALL" ID="7" Proportion="2"/>
      <Item Type="NOSUCHTYPE" Toolbar="TOPMOST" Margin="4" ID="x"/>
      <Other Type="SPACER" Toolbar="TOP"/>
      <Item Type="SPACER" Toolbar="Top" Alignment="CENTER_VERTICAL" Padding="bottom"/>
    </Tools>
  </Envelope>
</Skin>
)";

using ToolItemsTest = test::SkinFixture;

TEST(ToolItemWords, AlignmentAndPaddingCombineEveryWordFound)
{
    struct Case
    {
        const char* words;
        int alignment;
        int padding;
    };
    // The values are wxWidgets flag bits, or-ed for each word found anywhere in the text, in upper
    // or lower case. BOTTOM RIGHT gives 0x400 | 0x200 for alignment and 0x80 | 0x20 for padding.
    // TOP and LEFT align as 0 because they are the default, and CENTER_HORIZONTAL gets both centre
    // bits because CENTER is found inside it.
    const Case cases[] = {
        {"CENTER_VERTICAL", 0x900, 0},  // holds "CENTER" too
        {"CENTER_HORIZONTAL", 0x900, 0},
        {"center", 0x900, 0},
        {"GROW", 0x2000, 0},
        {"BOTTOM RIGHT", 0x600, 0xA0},
        {"TOP LEFT", 0, 0x50},
        {"LEFT ALL", 0, 0xF0},
        {"all", 0, 0xF0},
        {"LEFT,RIGHT", 0x200, 0x30},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.alignment, ControlsDocument::ReadAlignmentFlags(c.words)) << c.words;
        EXPECT_EQ(c.padding, ControlsDocument::ReadPaddingFlags(c.words)) << c.words;
    }
}

TEST_F(ToolItemsTest, RecordsGoToTheTopOrBottomListWithTheirPlacement)
{
    ASSERT_TRUE(LoadSkin(SKIN));
    ToolItemList top, bottom;
    // Null parents will do here because every record in this skin is a spacer, which makes no
    // window.
    ASSERT_TRUE(m_document.BuildToolbars(nullptr, nullptr, top, bottom, wxS("Envelope"), wxS("Tools")));

    struct Expected
    {
        const ToolItemList* list;
        size_t index;
        int id;
        int proportion;
        int flags;
        int border;
    };
    // Flags are alignment and padding or-ed together. The second Item has RIGHT, 0x200, and LEFT
    // ALL, 0xF0; the last has no Margin, so its border is 0.
    const Expected expected[] = {
        {&top, 0, 5999, 0, 0, 10},
        {&bottom, 0, 6006, 2, 0x200 | 0xF0, 8},
        {&bottom, 1, 5999, 0, 0, 4},  // an unknown type is a spacer too
        {&top, 1, 5999, 0, 0x900 | 0x80, 0},
    };
    ASSERT_EQ(2u, top.size());
    ASSERT_EQ(2u, bottom.size());
    for (const Expected& e : expected) {
        const ToolItem& item = *(*e.list)[e.index];
        SCOPED_TRACE(::testing::Message() << (e.list == &top ? "top " : "bottom ") << e.index);
        EXPECT_EQ(nullptr, item.GetWindow());
        EXPECT_EQ(e.id, item.GetId());
        EXPECT_EQ(e.proportion, item.GetProportion());
        EXPECT_EQ(e.flags, item.GetFlags());
        EXPECT_EQ(e.border, item.GetBorder());
    }
    EXPECT_TRUE(wxString(top[0]->GetClassInfo()->GetClassName()) == wxS("ToolItem"));
}

TEST_F(ToolItemsTest, SpacerRecordsBecomeSquareSpacersInASizer)
{
    ASSERT_TRUE(LoadSkin(SKIN));
    ToolItemList items;
    wxBoxSizer sizer(wxVERTICAL);
    ASSERT_TRUE(m_document.BuildToolSizer(nullptr, items, &sizer, wxS("Envelope"), wxS("Tools")));
    // Only the top entries are made.
    ASSERT_EQ(2u, items.size());
    ASSERT_EQ(2u, sizer.GetItemCount());
    // The cast picks the index overload; a bare 0 could also mean a null window or sizer pointer.
    EXPECT_TRUE(sizer.GetItem(size_t(0))->IsSpacer());
    // A spacer's side is its Margin, 10 for the first top Item and 0 for the one without a Margin.
    EXPECT_EQ(wxSize(10, 10), sizer.GetItem(size_t(0))->GetMinSize());
    EXPECT_EQ(wxSize(0, 0), sizer.GetItem(size_t(1))->GetMinSize());
}

TEST_F(ToolItemsTest, MissingContainerOrListMakesNothing)
{
    ASSERT_TRUE(LoadSkin(SKIN));
    ToolItemList top, bottom;
    wxBoxSizer sizer(wxHORIZONTAL);
    EXPECT_FALSE(m_document.BuildToolbars(nullptr, nullptr, top, bottom, wxS("Nowhere"), wxS("Tools")));
    // Other exists only inside Tools, not as a child of Envelope, so it is not found as a list.
    EXPECT_FALSE(m_document.BuildToolbars(nullptr, nullptr, top, bottom, wxS("Envelope"), wxS("Other")));
    EXPECT_FALSE(m_document.BuildToolSizer(nullptr, top, &sizer, wxS("Envelope"), wxS("Other")));
    EXPECT_TRUE(top.empty());
    EXPECT_TRUE(bottom.empty());
    EXPECT_EQ(0u, sizer.GetItemCount());
}

TEST(ToolItemFlags, AlignmentsABoxIgnoresAreLeftOutWhenPlaced)
{
    struct Case
    {
        int orientation;
        int flags;
        int placed;
    };
    // A box aligns only across its direction: in a horizontal one wxALIGN_CENTER, 0x900, keeps
    // just its vertical bit, 0x800. wxEXPAND already fills that direction, so the alignment beside
    // it is dropped. Border sides such as wxTOP and wxRIGHT pass through.
    const Case cases[] = {
        {wxHORIZONTAL, wxALIGN_RIGHT | wxTOP | wxRIGHT, wxTOP | wxRIGHT},
        {wxHORIZONTAL, wxALIGN_CENTER, wxALIGN_CENTER_VERTICAL},
        {wxHORIZONTAL, wxALIGN_BOTTOM, wxALIGN_BOTTOM},
        {wxHORIZONTAL, wxEXPAND | wxALIGN_CENTER, wxEXPAND},
        {wxVERTICAL, wxALIGN_CENTER, wxALIGN_CENTER_HORIZONTAL},
        {wxVERTICAL, wxALIGN_RIGHT | wxALIGN_BOTTOM, wxALIGN_RIGHT},
        {wxVERTICAL, wxEXPAND | wxALIGN_RIGHT, wxEXPAND},
    };
    for (const Case& c : cases) {
        wxBoxSizer box(c.orientation);
        EXPECT_EQ(c.placed, ToolItem::FitFlagsToSizer(&box, c.flags)) << c.orientation << " " << c.flags;
    }
    // A grid cell can leave room in both directions, so both alignments stay.
    wxGridSizer grid(2, 0, 0);
    EXPECT_EQ(wxALIGN_RIGHT | wxALIGN_BOTTOM, ToolItem::FitFlagsToSizer(&grid, wxALIGN_RIGHT | wxALIGN_BOTTOM));
}

} // namespace
