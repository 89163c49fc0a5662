// The column chooser over a real grid: the Title column stays checked, a
// changed order rebuilds the columns without their widths, toggled checks
// keep the widths, and moves past either end do nothing.

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/AssertRecorder.h"
#include "tests/ui/SkinFixture.h"
#include "views/ContentListTable.h"
#include "views/SelectColumns.h"
#include "views/VDGridControl.h"

#include <gtest/gtest.h>

#include <wx/checklst.h>
#include <wx/frame.h>

namespace {

// The default column width of 100 is what a column without a stored width gets. It makes the
// grid's smallest width 75, so the narrowest width stored in SetUp, 80, is still kept as it is.
const char* const SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <TestGrid>
    <grid ColumnWidth="100" RowHeight="20"/>
  </TestGrid>
</Skin>
)";

using Types = std::vector<int>;

// Runs the dialog without a modal loop: Toggle and Press send it the events a user's click would,
// and the tests then compare the dialog's entries, the table's records and the grid's columns.
class SelectColumnsGui : public test::SkinFixture
{
protected:
    // The dialog comes last, when the table already has the columns it is to list.
    void SetUp() override
    {
        ASSERT_TRUE(LoadSkin(SKIN));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(m_list.Append(new CIPhoto(wxString::Format(wxS("/photos/%d.jpg"), i)), true));
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("grid"), wxPoint(20, 20), wxSize(600, 300));
        m_grid = new VDGridControl(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS,
                                   wxS("TestGrid"));
        m_table = new ContentListTable(&m_list, true);
        m_grid->SetContentTable(m_table);
        m_table->SetContentList(&m_list, true);
        // Title, Size, Type, Date taken with stored widths (above the
        // grid's smallest, three quarters of its default).
        m_table->SetColumns({1, 3, 4, 5}, {}, {150, 90, 95, 80});
        m_frame->Show();
        m_dialog = new SelectColumns(m_frame, m_table, 10000, wxS("Arrange columns"));
    }

    // wxWidgets puts off deleting a destroyed top-level window, so events are pumped here, while
    // the list and the event loop still exist. The asserts are reported last, to take in those
    // raised while the windows go.
    void TearDown() override
    {
        m_dialog->Destroy();
        m_frame->Destroy();
        test::PumpEventsOnce();
        test::AssertRecorder::ReportFailures();
    }

    // Check() changes the box without sending an event, so the event is sent by hand afterwards.
    // The handler thus finds the new state already set, as after a real click, and the entry's
    // index in the event.
    void Toggle(int entry, bool checked)
    {
        m_dialog->GetColumnList()->Check(entry, checked);
        wxCommandEvent event(wxEVT_CHECKLISTBOX, SelectColumns::ID_COLUMN_LIST);
        event.SetInt(entry);
        event.SetEventObject(m_dialog->GetColumnList());
        m_dialog->GetColumnList()->GetEventHandler()->ProcessEvent(event);
    }

    // ProcessEvent runs the handler before it returns, so a test can check the result on its next
    // line.
    void Press(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        m_dialog->GetEventHandler()->ProcessEvent(click);
    }

    std::vector<wxString> Entries() const
    {
        std::vector<wxString> entries;
        for (unsigned i = 0; i < m_dialog->GetColumnList()->GetCount(); ++i)
            entries.push_back(m_dialog->GetColumnList()->GetString(i));
        return entries;
    }

    // Records include hidden columns, while VisibleTypes has just those the grid shows: with Size
    // hidden, 1, 3, 4, 5 here and 1, 4, 5 there.
    Types RecordTypes() const
    {
        Types types;
        for (const ColumnRecord& record : m_table->GetColumnRecords())
            types.push_back(record.type);
        return types;
    }

    Types VisibleTypes() const
    {
        Types types;
        for (int col = 0; col < m_table->GetNumberCols(); ++col)
            types.push_back(m_table->GetColumnType(col));
        return types;
    }

    test::ActiveEventLoop m_loop;
    test::AssertRecorder m_asserts;
    ContentList m_list;
    wxFrame* m_frame = nullptr;
    VDGridControl* m_grid = nullptr;
    ContentListTable* m_table = nullptr;
    SelectColumns* m_dialog = nullptr;
};

TEST_F(SelectColumnsGui, ListsEveryRecordWithItsVisibility)
{
    // The 2 is a position, not a type: it hides Type, whose type number is 4. A second dialog is
    // needed because the fixture's own was made before this change.
    m_table->ToggleColumnVisible(2);
    SelectColumns dialog(m_frame, m_table, 10000, wxS("Arrange columns"));
    wxCheckListBox* list = dialog.GetColumnList();
    ASSERT_EQ(4u, list->GetCount());
    EXPECT_EQ((std::vector<wxString>{wxS("Title"), wxS("Size"), wxS("Type"), wxS("Date taken")}),
              (std::vector<wxString>{list->GetString(0), list->GetString(1), list->GetString(2), list->GetString(3)}));
    EXPECT_TRUE(list->IsChecked(1));
    EXPECT_FALSE(list->IsChecked(2));
    EXPECT_EQ(wxSize(450, 430), dialog.GetSize());
}

TEST_F(SelectColumnsGui, UncheckingTitleChecksItAgainAtOnce)
{
    Toggle(0, false);
    EXPECT_TRUE(m_dialog->GetColumnList()->IsChecked(0));
    Toggle(1, false);
    EXPECT_FALSE(m_dialog->GetColumnList()->IsChecked(1)) << "other columns can be hidden";
}

TEST_F(SelectColumnsGui, MoveUpThenOkRebuildsTheColumnsInTheNewOrderWithoutWidths)
{
    // Type at entry 2 changes places with Size at entry 1, so the types 1, 3, 4, 5 become 1, 4, 3,
    // 5.
    m_dialog->GetColumnList()->SetSelection(2);
    Press(SelectColumns::ID_MOVE_UP);
    EXPECT_EQ((std::vector<wxString>{wxS("Title"), wxS("Type"), wxS("Size"), wxS("Date taken")}), Entries());
    EXPECT_EQ(1, m_dialog->GetColumnList()->GetSelection()) << "the selection follows the entry";
    // Date taken was not part of the move and is still entry 3. Hidden, it must stay in the
    // records and be absent from the grid.
    Toggle(3, false);
    Press(wxID_OK);

    EXPECT_EQ((Types{1, 4, 3, 5}), RecordTypes());
    EXPECT_EQ((Types{1, 4, 3}), VisibleTypes());
    for (const ColumnRecord& record : m_table->GetColumnRecords())
        EXPECT_EQ(-1, record.width) << record.title;
    EXPECT_EQ(3, m_grid->GetNumberCols());
    // Title had a stored width of 150, so 100 here shows that the width was really dropped.
    EXPECT_EQ(100, m_grid->GetColSize(0)) << "the default width";
    EXPECT_EQ(100, m_grid->GetColSize(1));
    EXPECT_TRUE(m_table->AreColumnsChanged());
    EXPECT_FALSE(m_dialog->IsShown());
}

TEST_F(SelectColumnsGui, TogglingChecksOnlyKeepsOrderAndWidths)
{
    Toggle(1, false);
    Press(wxID_OK);

    EXPECT_EQ((Types{1, 3, 4, 5}), RecordTypes());
    EXPECT_EQ((Types{1, 4, 5}), VisibleTypes());
    EXPECT_EQ(3, m_grid->GetNumberCols());
    EXPECT_EQ(150, m_grid->GetColSize(0));
    // With Size hidden, Type moves into grid column 1 and brings its own 95, not the 90 of Size.
    EXPECT_EQ(95, m_grid->GetColSize(1));
    EXPECT_EQ(150, m_table->GetColumnRecords()[0].width);
    EXPECT_TRUE(m_table->AreColumnsChanged());
}

TEST_F(SelectColumnsGui, MovesPastEitherEndOrWithoutSelectionDoNothing)
{
    const std::vector<wxString> before = Entries();
    // A new dialog has no entry selected, so these first two presses cover that case.
    Press(SelectColumns::ID_MOVE_UP);
    Press(SelectColumns::ID_MOVE_DOWN);
    EXPECT_EQ(before, Entries()) << "no selection";
    m_dialog->GetColumnList()->SetSelection(0);
    Press(SelectColumns::ID_MOVE_UP);
    EXPECT_EQ(before, Entries());
    m_dialog->GetColumnList()->SetSelection(3);
    Press(SelectColumns::ID_MOVE_DOWN);
    EXPECT_EQ(before, Entries());

    // Nothing moved, so OK keeps the widths.
    Press(wxID_OK);
    EXPECT_EQ(150, m_table->GetColumnRecords()[0].width);
    EXPECT_EQ(150, m_grid->GetColSize(0));
}

TEST_F(SelectColumnsGui, CancelChangesNothing)
{
    m_dialog->GetColumnList()->SetSelection(2);
    Press(SelectColumns::ID_MOVE_UP);
    Press(wxID_CANCEL);
    EXPECT_EQ((Types{1, 3, 4, 5}), RecordTypes());
    // This also needs SetColumns in SetUp to leave the flag unset; otherwise the check could not
    // tell a cancelled dialog from an accepted one.
    EXPECT_FALSE(m_table->AreColumnsChanged());
}

} // namespace
