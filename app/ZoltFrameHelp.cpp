// The main frame's help, licence, support and tour pages and the user
// manuals of the user's cameras, each in a browser window of its own.

#include "app/HelpPages.h"
#include "app/ZoltFrame.h"
#include "core/CameraList.h"
#include "core/ProgramFolders.h"
#include "core/UserInterface.h"
#include "ui/ShowToolWindow.h"
#include "ui/WebBrowserFrame.h"

#include <wx/config.h>
#include <wx/intl.h>

void ZoltFrame::OpenWebHelp(const wxString& topic, const wxString& title)
{
    // The topic is the last part of the settings key: "Help" reads /WebHelp/Help. A key that is
    // absent reads as empty, and then no window opens.
    const wxString address = wxConfigBase::Get()->Read(wxS("/WebHelp/") + topic, wxString());
    if (!address.empty())
        ResolveHelpPath(address, title);
}

void ZoltFrame::ResolveHelpPath(const wxString& address, const wxString& title)
{
    const HelpAddress page = ResolveHelpAddress(address, CurrentLocaleName(), IsInternetAvailable());
    // Each call makes a new window and keeps no pointer to it. As a child of the frame it is
    // destroyed with the frame at the latest, and the float style keeps it above the frame.
    auto* window = new WebBrowserFrame(this, wxID_ANY, title, wxDefaultPosition,
                                       page.offlinePage ? wxSize(850, 650) : wxSize(800, 600),
                                       wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
    window->LoadUrl(page.url);
    ShowToolWindow(window);
}

void ZoltFrame::OpenCameraManual(int model)
{
    const wxString address = GetCameraManualAddress(model, CurrentLocaleName());
    if (!address.empty())
        ResolveHelpPath(address, _("User Manual"));
}

void ZoltFrame::ChooseCameraManual()
{
    wxArrayString names;
    if (!GetCameraDisplayNames(names) || names.empty())
        return;
    // With a single camera there is nothing to choose, so its manual opens at once as model 1.
    if (names.size() == 1) {
        OpenCameraManual(1);
        return;
    }
    const int chosen = ChooseOne(_("Camera manuals"), _("Camera manuals"), names, 0, nullptr);
    // The list counts from 0 and models from 1: choosing the first row gives 0 and opens model 1.
    // A negative result means nothing was chosen.
    if (chosen >= 0)
        OpenCameraManual(chosen + 1);
}

void ZoltFrame::OnHelpCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_HELP:
        OpenWebHelp(wxS("Help"), _("Help"));
        break;
    case ID_LICENSE:
        OpenWebHelp(wxS("License"), _("License agreement"));
        break;
    case ID_TECH_SUPPORT:
        OpenWebHelp(wxS("TechSupport"), _("Technical support"));
        break;
    case ID_TOUR:
        OpenWebHelp(wxS("Tour"), _("Product Tour"));
        break;
    }
}

void ZoltFrame::OnCameraManual(wxCommandEvent& event)
{
    // The camera menu IDs must be consecutive and in model order. ID_CAMERA_MODEL_FIRST gives
    // model 1, and the ID two above it gives model 3.
    OpenCameraManual(event.GetId() - ID_CAMERA_MODEL_FIRST + 1);
}
