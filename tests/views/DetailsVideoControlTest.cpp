// The video details view: its columns and values, one table for every list,
// activation of a row but not of the header, the status text and Delete
// going to the envelope.

#include "core/AppEvents.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "tests/common/TestSupport.h"
#include "tests/core/NodeFakes.h"
#include "tests/views/DetailsGridFixture.h"
#include "views/DetailsVideoControl.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

namespace {

// No ThumbnailBackGraphics is given here, so the picture column takes its width from the 24 pixel
// icons that SetUp writes; the frame test loads a second skin that names one.
const char* const SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <DetailsVideoControl>
    <grid ColumnWidth="100" RowHeight="30"/>
  </DetailsVideoControl>
</Skin>
)";

class LoadedNode : public test::KindNode
{
public:
    using KindNode::KindNode;
    bool IsLoading() override { return false; }
};

class DetailsVideoGui : public test::DetailsGridFixture
{
protected:
    // The skin and its icons are in place before the view is constructed. The frame is the view's
    // parent, so TearDown's Destroy takes both down.
    void SetUp() override
    {
        ASSERT_TRUE(LoadSkin(SKIN));
        WritePicture(wxS("icon_video.png"), 24, 24, *wxBLUE);
        WritePicture(wxS("icon_photo.png"), 24, 24, *wxGREEN);
        m_node.SetName(wxS("My Computer"));
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("videos"), wxPoint(20, 20), wxSize(700, 300));
        m_view = new DetailsVideoControl(m_frame, 6205);
        // Command events climb from a window to its parent, so the frame hears the activation
        // where an envelope would; GetInt carries the row.
        m_frame->Bind(wxEVT_CONTENT_ITEM_ACTIVATED, [this](wxCommandEvent& event) {
            m_activated.push_back(event.GetInt());
            EXPECT_EQ(event.GetEventObject(), m_view);
        });
        // Counts the command and removes nothing, which is why the list still holds 3 items after
        // the delete below.
        m_frame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++m_deletes; }, 6141);
        m_frame->Show();
    }

    // The index names both path and title, so a count of 3 gives clip0 to clip2 in rows 0 to 2. A
    // failed ASSERT leaves this helper, not the test that called it.
    void AddVideos(ContentList& list, int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* video = new CIVideo(wxString::Format(wxS("/videos/clip%d.mp4"), i));
            video->SetTitle(wxString::Format(wxS("Clip %d"), i));
            video->SetDateAdded(wxDateTime(7, wxDateTime::Jun, 2023));
            ASSERT_TRUE(list.Append(video, false));
        }
    }

    void DoubleClick(int row)
    {
        // Row -1 goes with column -1 and stands for the header; other rows use column 1.
        // ProcessEvent runs the handlers before it returns, so a caller can check the result
        // without pumping.
        wxGridEvent click(m_view->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, m_view, row, row < 0 ? -1 : 1);
        m_view->GetEventHandler()->ProcessEvent(click);
    }

    LoadedNode m_node{ZoltNode::KIND_LIBRARY};
    DetailsVideoControl* m_view = nullptr;
    std::vector<int> m_activated;
    int m_deletes = 0;
};

TEST_F(DetailsVideoGui, ListsTheVideosInOneTableForEveryList)
{
    ContentList first(&m_node);
    AddVideos(first, 3);
    m_view->Activate();
    m_view->SetContentList(&first);
    // Compared after the second list is set, to show that one table object serves both.
    const wxGridTableBase* table = m_view->GetTable();
    ASSERT_EQ(3, m_view->GetNumberRows());
    ASSERT_EQ(6, m_view->GetNumberCols());
    EXPECT_EQ(wxS("Date taken"), m_view->GetColLabelValue(4));
    EXPECT_EQ(wxS("Jun 07, 2023"), m_view->GetCellValue(0, 4));
    EXPECT_EQ(wxS("mp4"), m_view->GetCellValue(1, 3));
    EXPECT_EQ(wxS("/videos/clip2.mp4"), m_view->GetCellValue(2, 5));
    EXPECT_EQ(26, m_view->GetColSize(0)) << "the icon's width and 2";
    EXPECT_EQ(wxS("My Computer, 3 videos"), m_view->GetStatusText());

    ContentList second(&m_node);
    AddVideos(second, 1);
    m_view->SetContentList(&second);
    EXPECT_EQ(table, m_view->GetTable());
    EXPECT_EQ(1, m_view->GetNumberRows());
    EXPECT_EQ(wxS("My Computer, 1 video"), m_view->GetStatusText());
    // The lists are locals and the view lives until TearDown, so it has to let go of them before
    // they are destroyed.
    m_view->SetContentList(nullptr);
    EXPECT_EQ(0, m_view->GetNumberRows());
    EXPECT_EQ(wxString(), m_view->GetStatusText());
}

TEST_F(DetailsVideoGui, ThePictureColumnHoldsTheSkinsThumbnailFrame)
{
    ASSERT_TRUE(LoadSkin(wxS("<Skin><DetailsVideoControl><grid ColumnWidth=\"100\" RowHeight=\"48\" "
                             "ThumbnailBackGraphics=\"frame.png\"/></DetailsVideoControl></Skin>")));
    WritePicture(wxS("frame.png"), 60, 44, *wxLIGHT_GREY);
    // m_view was built under the first skin, so a new view takes up this one: 60 + 2 = 62 pixels,
    // where the 24 pixel icon gave 26.
    auto* view = new DetailsVideoControl(m_frame, wxID_ANY);
    ContentList list(&m_node);
    AddVideos(list, 1);
    view->SetContentList(&list);
    EXPECT_EQ(62, view->GetColSize(0)) << "the frame's width and 2, above the icon's";
    view->SetContentList(nullptr);
}

TEST_F(DetailsVideoGui, ADoubleClickOnARowActivatesItButNotOnTheHeader)
{
    ContentList list(&m_node);
    AddVideos(list, 3);
    m_view->SetContentList(&list);
    DoubleClick(-1);
    EXPECT_TRUE(m_activated.empty());
    DoubleClick(2);
    EXPECT_EQ(std::vector<int>{2}, m_activated) << "processed at once";
    EXPECT_EQ(2, list.GetCurrent());

    EXPECT_TRUE(m_view->DeleteSelectedRows());
    // DeleteSelectedRows answers true at once, but its command waits in the event queue until
    // PumpUntil runs the loop.
    EXPECT_EQ(0, m_deletes) << "queued";
    ASSERT_TRUE(test::PumpUntil([&] { return m_deletes == 1; }));
    EXPECT_EQ(3, list.GetCount());
    m_view->SetContentList(nullptr);
}

} // namespace
