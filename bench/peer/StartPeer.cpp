// The floor of the program's resident memory at start: a bare program of the
// same toolkit, a frame of the program's size with the same embedded browser
// on a blank page, and nothing else. run_bench.py measures it as it measures
// the program.

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include <cstdlib>

class StartPeerApp : public wxApp
{
public:
    bool OnInit() override
    {
        // As the program runs its browser on a display without a graphics driver.
        setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Start peer"), wxDefaultPosition, wxSize(1024, 768));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(wxWebView::New(frame, wxID_ANY, wxS("about:blank")), 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(StartPeerApp);
