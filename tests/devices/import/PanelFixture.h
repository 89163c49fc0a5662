#pragma once
// A skin with the progress frame, the busy animation, the stop button and the
// dialog buttons, a shown top frame to hold the panels, and helpers that find
// the panels' texts on screen.

#include "tests/common/TestSupport.h"
#include "tests/ui/SkinFixture.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <algorithm>
#include <vector>

namespace test {

class PanelFixture : public SkinFixture
{
protected:
    PanelFixture()
    {
        WritePicture(wxS("animation_progress_16.png"), 16, 16 * 16,
                     [](int, int y) { return wxColour(16 * (y / 16), 90, 200); });
        WritePicture(wxS("treeprogr_btn_stop.png"), 5 * 22, 22, wxColour(200, 40, 40));
        WritePicture(wxS("dlg_btn_bottom.png"), 5 * 70, 24, wxColour(120, 120, 120));
        EXPECT_TRUE(LoadSkin(wxS(R"(<Skin>
            <ProgressWindow><BackgroundColor Red="235" Green="240" Blue="250"/>
                <BitmapFrame><MARGINS Left="2" Top="2" Right="2" Bottom="2"/></BitmapFrame></ProgressWindow>
            <Dialogs><BackgroundColor Red="250" Green="250" Blue="250"/></Dialogs>
            <PhotoWizard><BackgroundColor Red="230" Green="230" Blue="230"/></PhotoWizard>
        </Skin>)")));
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("tree"), wxPoint(0, 0), wxSize(320, 400));
        wxTheApp->SetTopWindow(m_frame);
        m_frame->Show();
    }

    ~PanelFixture() override
    {
        wxTheApp->SetTopWindow(nullptr);
        m_frame->Destroy();
        PumpUntil([] { return false; }, 50);
    }

public:
    // The shown texts of the window, top to bottom and left to right.
    static std::vector<wxTrnspStaticText*> ShownTexts(wxWindow* window)
    {
        std::vector<wxTrnspStaticText*> texts;
        for (wxWindow* child : window->GetChildren()) {
            auto* text = dynamic_cast<wxTrnspStaticText*>(child);
            if (text && text->IsShown())
                texts.push_back(text);
        }
        std::sort(texts.begin(), texts.end(), [](wxWindow* a, wxWindow* b) {
            const wxPoint pa = a->GetPosition();
            const wxPoint pb = b->GetPosition();
            return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
        });
        return texts;
    }

protected:
    // Sends the click of the window's child with that id, as the skinned
    // button does.
    static void Click(wxWindow* window, int id)
    {
        wxWindow* button = window->FindWindow(id);
        ASSERT_TRUE(button) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        button->GetEventHandler()->ProcessEvent(click);
    }

    ActiveEventLoop m_loop;
    wxFrame* m_frame = nullptr;
};

} // namespace test
