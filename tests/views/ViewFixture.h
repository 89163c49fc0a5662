/*
 * Builds a frame, a skin and counting windows, so that a test can drive envelope and view code and
 * read back what happened. SetUp loads the skin and writes its pictures before the test body makes
 * any window. MakeEnvelope then puts an envelope in the frame, and AddView puts a view in that
 * envelope and enters it in the list through which content lists and tool events' results can be
 * followed. Button and toggle events that climb as far as the frame are noted in its vectors,
 * while envelopes and views keep plain counters.
 */
#pragma once
// A skin of envelopes, a frame to hold them, and an envelope and views that
// do what the real ones do with lists and tools while counting it.

#include "core/AppEvents.h"
#include "core/ContentList.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/AssertRecorder.h"
#include "tests/ui/SkinFixture.h"
#include "views/ControlBase.h"
#include "views/EnvelopeBase.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <vector>

namespace test {

const int ID_VIEW_TOOL = 6300;

// Frame pieces and bar backgrounds of distinct sizes, so that every term of
// the layout shows in the numbers.
const char* const ENVELOPE_SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <PlainEnvelope>
    <MinSize Width="320" Height="240"/>
    <BitmapFrame>
      <ITEM Type="LEFT" Graphic="left.png"/>
      <ITEM Type="RIGHT" Graphic="right.png"/>
      <ITEM Type="TOP" Graphic="top.png"/>
      <ITEM Type="BOTTOM" Graphic="bottom.png"/>
      <ITEM Type="LEFTTOP" Graphic="lefttop.png"/>
      <ITEM Type="LEFTBOTTOM" Graphic="leftbottom.png"/>
      <ITEM Type="RIGHTTOP" Graphic="righttop.png"/>
      <ITEM Type="RIGHTBOTTOM" Graphic="rightbottom.png"/>
    </BitmapFrame>
    <TopToolbarBkgdBitmaps Middle="topbar.png"/>
    <BottomToolbarBkgdBitmaps Middle="bottombar.png"/>
    <StatusBar Graphic="status.png" VerticalMargin="2" LeftMargin="4"/>
  </PlainEnvelope>
  <BareEnvelope/>
  <ToolEnvelope>
    <Tools>
      <Item Type="TEXTCONTROL" Toolbar="TOP" ID="700"/>
      <Item Type="TEXTCONTROL" Toolbar="TOP" ID="701"/>
      <Item Type="TEXTCONTROL" ID="711"/>
    </Tools>
    <StatusBar Graphic="missing.png"/>
  </ToolEnvelope>
  <CapacityEnvelope>
    <Tools>
      <Item Type="TEXTCONTROL" ID="702"/>
      <Item Type="TEXTCONTROL" ID="703"/>
    </Tools>
  </CapacityEnvelope>
  <FirstView>
    <Tools>
      <Item Type="TEXTCONTROL" Toolbar="TOP" ID="402"/>
    </Tools>
    <BackgroundColor Red="10" Green="20" Blue="30"/>
  </FirstView>
  <OtherView>
    <Tools>
      <Item Type="TEXTCONTROL" Toolbar="TOP" ID="402"/>
    </Tools>
  </OtherView>
</Skin>
)";

class TestEnvelope : public EnvelopeBase
{
public:
    // Gives the list to every view first, as the real envelopes do.
    void SetContent(ContentList* list) override
    {
        for (ControlBase* view : views)
            view->SetContentList(list);
        // Every view has been handed the new list by now, so whatever the base call sets off in
        // them does not meet the previous one.
        EnvelopeBase::SetContent(list);
    }
    void SetContentList(ContentList* list) override
    {
        for (ControlBase* view : views)
            view->SetContentList(list);
        // The base is named explicitly: an unqualified call would come back to this override and
        // recurse without end.
        EnvelopeBase::SetContentList(list);
    }
    void RefreshContent() override
    {
        // Counted before the base runs, so a refresh that the base cuts short still counts.
        ++refreshes;
        EnvelopeBase::RefreshContent();
    }

    void AddSearchTools()
    {
        // Both controls are children of this envelope, so it must have been created first; until
        // then the two pointers stay null.
        searchField = new wxTextCtrl(this, 6158);
        clearButton = new wxButton(this, 6159, wxS("x"));
        SetSearchTools(searchField, clearButton);
    }

    // Holds plain pointers and owns nothing: AddView makes each view a child window, which goes
    // with its envelope.
    std::vector<ControlBase*> views;
    int refreshes = 0;
    wxTextCtrl* searchField = nullptr;
    wxButton* clearButton = nullptr;
};

class TestView : public wxWindow, public ControlBase
{
public:
    TestView(wxWindow* parent, const wxString& name, int toolId = ID_VIEW_TOOL)
        : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(60, 40), 0, name)
    {
        Reset();
        AddNotifyItem(toolId, wxEVT_BUTTON, wxCommandEventHandler(TestView::OnTool));
        Attach(this);
    }

    // Replaces the ControlBase method and hides wxWindow::Refresh, so calling it on a TestView
    // counts but repaints nothing.
    void Refresh() override { ++refreshes; }

    int refreshes = 0;
    int toolEvents = 0;
    bool skipTools = false;

private:
    void OnTool(wxCommandEvent& event)
    {
        ++toolEvents;
        // A handled command event goes no further. Skipping it after the count lets wxWidgets look
        // on for a handler, up to m_frameButtons if nothing on the way takes it.
        if (skipTools)
            event.Skip();
    }
};

class EnvelopeFixture : public SkinFixture
{
protected:
    EnvelopeFixture() : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("envelopes"), wxDefaultPosition, wxSize(600, 500)))
    {
        m_frame->Bind(wxEVT_FULL_VIEW_TOGGLED, [this](wxCommandEvent& event) { m_toggles.push_back(event.GetInt()); });
        m_frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { m_frameButtons.push_back(event.GetId()); });
    }
    // The windows go before the lists they show, which the derived fixtures
    // own and free after this: a paint while the frame goes reads its list.
    void TearDown() override
    {
        // Destroying a frame only schedules its deletion; ProcessIdle then deletes what is
        // pending.
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        PumpEventsOnce();
        // Comes last, so that an assert raised while the windows go is reported too.
        AssertRecorder::ReportFailures();
    }

    void SetUp() override
    {
        // On failure SetUp returns here and the test body is skipped, but TearDown still runs and
        // destroys the frame.
        ASSERT_TRUE(LoadSkin(ENVELOPE_SKIN));
        const std::pair<const char*, int> pictures[] = {
            {"left.png", 3},     {"right.png", 5},      {"top.png", 4},       {"bottom.png", 6},
            {"lefttop.png", 7},  {"leftbottom.png", 8}, {"righttop.png", 9},  {"rightbottom.png", 10},
        };
        for (const auto& [name, size] : pictures)
            WritePicture(name, size, size, *wxBLUE);
        WritePicture(wxS("topbar.png"), 12, 26, *wxGREEN);
        WritePicture(wxS("bottombar.png"), 12, 22, *wxGREEN);
        WritePicture(wxS("status.png"), 8, 18, *wxRED);
    }

    TestEnvelope* MakeEnvelope(const wxString& name, const wxSize& size = wxSize(400, 300))
    {
        auto* envelope = new TestEnvelope;
        // ASSERT_TRUE needs a function returning void, so a failed Create is reported and the
        // pointer is returned all the same.
        EXPECT_TRUE(envelope->Create(m_frame, wxID_ANY, wxDefaultPosition, size, 0, name));
        return envelope;
    }

    // A view of the envelope with its tools from the skin.
    TestView* AddView(TestEnvelope* envelope, const wxString& name, int toolId = ID_VIEW_TOOL)
    {
        auto* view = new TestView(envelope, name, toolId);
        view->SetTools(envelope->GetTopToolbar(), envelope->GetBottomToolbar(), envelope,
                       wxEventHandler(EnvelopeBase::ForwardToView));
        // A view gets a list only from calls made after this, so add views before handing the
        // envelope its content.
        envelope->views.push_back(view);
        return view;
    }

    // Queued events, and what handling them queued in turn.
    static void PumpAll()
    {
        // Five rounds bound the wait: a longer chain of events queuing events would be left
        // unfinished.
        for (int i = 0; i < 5; ++i)
            PumpEventsOnce();
    }

    // Members are built in this order, so the loop is active and asserts are recorded before the
    // frame is created.
    ActiveEventLoop m_loop;
    AssertRecorder m_asserts;
    wxFrame* m_frame;
    std::vector<int> m_toggles;
    std::vector<int> m_frameButtons;
};

} // namespace test
