/*
 * Builds the whole dialog in its constructor: a version label at its natural height above a
 * browser that takes the remaining space. The dialog hands itself to the browser as its
 * BrowserEvents and, as window parent, owns both children.
 */
#include "app/AboutDialog.h"

#include "core/GraphicsFolder.h"
#include "core/Version.h"
#include "ui/BrowserWindowKeys.h"
#include "ui/VDTrnspStaticText.h"

#include <wx/filename.h>
#include <wx/sizer.h>

AboutDialog::AboutDialog(wxWindow* parent, const wxString& title, const wxSize& size)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, size,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER | wxSTAY_ON_TOP,
               wxS("dialog"))
{
    m_versionText = CreateVersionText(GetVersionLine());
    m_browser = new WebBrowser(this, wxID_ANY, this);
    m_browser->SetBackgroundColour(*wxWHITE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_versionText, 0, wxLEFT | wxTOP | wxBOTTOM, 20);
    sizer->Add(m_browser, 1, wxEXPAND);
    SetSizer(sizer);
    // Both children exist and are laid out by now, and the page is loaded last.
    HookBrowserWindowKeys(this, m_browser);
    // A skin without credits shows the version alone.
    const GraphicsFolder* folder = GetGraphicsFolderInstance();
    // Without a graphics folder the path stays empty, so a missing folder and a missing page both
    // end at the same test below.
    const wxString credits = folder ? folder->FindGraphicsFile(wxS("credits.html"), wxS("html")) : wxString();
    if (!credits.empty() && wxFileName::FileExists(credits))
        m_browser->LoadUrl(wxS("file://") + credits);
}

VDTrnspStaticText* AboutDialog::CreateVersionText(const wxString& label)
{
    auto* text = new VDTrnspStaticText(this, ID_VERSION_TEXT, label, label, wxDefaultPosition, wxDefaultSize, 0,
                                       wxS("staticText"));
    text->SetTextFont(wxS("Arial"), 10, true, false, wxColour(70, 70, 70));
    text->SetLabel(label);
    return text;
}
