/*
 * Loads a local map page into an embedded browser and turns the page's navigations into positions
 * for photos. OnBeforeNavigate has ReadCallback parse the address, keeps the result in m_latitude
 * and m_longitude, and for a save word goes straight on to ApplyToCurrent or ApplyToAll. The two
 * Apply buttons call the same methods with the position last kept. Geotag reads that shared
 * position, so it must be stored before either method runs.
 */
#include "phototools/SetGPSLocation.h"

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "core/UserInterface.h"
#include "ui/BrowserWindowKeys.h"
#include "ui/CentreWhenShown.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/uri.h>

#include <cmath>
#include <cstring>

namespace {

const wxString CAPTION = wxS("Message");

void Tell(const wxString& text)
{
    ShowMessageBox(text, CAPTION, wxOK);
}

// The decimal number that starts at from, blanks skipped, up to the first
// character that cannot continue it; 0 when there is none.
double ReadNumber(const wxString& text, size_t from)
{
    size_t at = from;
    while (at < text.length() && text[at] == ' ')
        ++at;
    const size_t start = at;
    if (at < text.length() && (text[at] == '-' || text[at] == '+'))
        ++at;
    // A sign or a point alone is no number, so at least one digit is required before converting.
    bool digits = false;
    bool point = false;
    // Reading "48.85, 2.35)" stops at the comma and gives 48.85. An exponent is not accepted:
    // "1e5" reads as 1.
    for (; at < text.length(); ++at) {
        const wxUniChar c = text[at];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    double value = 0;
    // ToCDouble expects a point as the decimal sign whatever the user's locale, as the page writes
    // it.
    if (!digits || !text.Mid(start, at - start).ToCDouble(&value))
        return 0;
    return value;
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(SetGPSLocation, PhotoWizardBase)
    EVT_BUTTON(SetGPSLocation::ID_APPLY_ONE, SetGPSLocation::OnApplyOne)
    EVT_BUTTON(SetGPSLocation::ID_APPLY_ALL, SetGPSLocation::OnApplyAll)
    EVT_BUTTON(wxID_CANCEL, SetGPSLocation::OnCloseButton)
wxEND_EVENT_TABLE()
// clang-format on

SetGPSLocation::SetGPSLocation(ContentList* items, wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxString& translatedTitle, const wxPoint& position, const wxSize& size,
                               long style, const wxString& name)
{
    SetItems(items, 1, true);
    // Leaves m_browser null and the window without controls; the caller recognises this by
    // IsCreated().
    if (!Create(parent, id, title, translatedTitle, position, size, style, name))
        return;
    CreateControls();
    CentreWhenShown(this, wxBOTH);
    PushBitmapSizerHandlers(this);
    const GraphicsFolder* folder = GetGraphicsFolderInstance();
    // Without a graphics folder the path is empty, which ends in the message below just as a
    // missing file does.
    const wxString page = folder ? folder->FindGraphicsFile(wxS("GeoCode.html"), wxS("html")) : wxString();
    if (!page.empty() && wxFileName::FileExists(page)) {
        // Stored before loading, because OnBeforeNavigate compares addresses with it and an empty
        // path matches no address.
        m_pagePath = page;
        m_browser->LoadUrl(wxS("file://") + page);
    } else {
        Tell(wxString::Format(_("html file not found %s"), page));
    }
}

void SetGPSLocation::CreateControls()
{
    auto* frame = new VDBitmapSizer(wxVERTICAL, this, wxS("GeoTag"));
    m_sizer->Add(frame, 1, wxEXPAND);
    m_browser = new WebBrowser(this, ID_BROWSER, this);
    frame->Add(m_browser, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, const char*> captions[] = {
        {ID_APPLY_ONE, "Apply One"}, {ID_APPLY_ALL, "Apply All"}, {wxID_CANCEL, "Close"}};
    for (const auto& caption : captions)
        buttons->Add(new XMLBitmapButton(this, caption.first, wxS("dlg_btn_bottom.png"), caption.second,
                                         wxGetTranslation(caption.second), wxS("Dialogs")),
                     0, wxTOP | wxRIGHT, 5);
    frame->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    // The map takes the keys, and Escape closes the window as Close does.
    HookBrowserWindowKeys(this, m_browser);
}

bool SetGPSLocation::IsPageAddress(const wxString& url, const wxString& pagePath)
{
    // The fragment is cut off first, or it would become part of the file name.
    const wxString address = url.BeforeFirst('#');
    if (pagePath.empty() || !address.Lower().StartsWith(wxS("file:")))
        return false;
    wxFileName page = wxFileSystem::URLToFileName(address);
    // Both paths are made absolute and freed of "." and ".." parts, so different spellings of one
    // location compare equal. Letter case is left alone and must match.
    page.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    wxFileName shown(pagePath);
    shown.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return page.GetFullPath() == shown.GetFullPath();
}

SetGPSLocation::Callback SetGPSLocation::ReadCallback(const wxString& url, const wxString& pagePath)
{
    Callback callback;
    if (!url.Contains(wxS("#")) || !IsPageAddress(url, pagePath))
        return callback;
    // Escapes are decoded and case is dropped before matching, so "#VDGeoSave(48.85,%202.35)" is
    // read as "vdgeosave(48.85, 2.35)".
    const wxString fragment = wxURI::Unescape(url.AfterFirst('#')).Lower();
    // "vdgeosaveall" holds "vdgeosave": it is asked first.
    const std::pair<const char*, Callback::Action> words[] = {
        {"vdgeochanged", Callback::CHANGED}, {"vdgeosaveall", Callback::SAVE_ALL}, {"vdgeosave", Callback::SAVE}};
    for (const auto& word : words) {
        const size_t length = strlen(word.first);
        // The bracket must follow the word directly. In "vdgeosaveall(" the shorter word is
        // followed by "a", so it does not match. The length test keeps the index inside the text.
        if (!fragment.StartsWith(word.first) || fragment.length() <= length || fragment[length] != '(')
            continue;
        // In "vdgeosave(48.85, 2.35)" the word has 9 characters, so the latitude is read from
        // index 10. The comma is at 15, and the longitude is read from 16 with the blank skipped.
        // Without a comma the longitude is 0.
        const double latitude = ReadNumber(fragment, length + 1);
        const size_t comma = fragment.find(',', length);
        const double longitude = comma == wxString::npos ? 0 : ReadNumber(fragment, comma + 1);
        // The limits themselves are accepted. Beyond them the callback stays NONE with both values
        // at 361, so the stored position is not touched.
        if (std::fabs(latitude) > 90 || std::fabs(longitude) > 180)
            return callback;
        callback.action = word.second;
        callback.latitude = latitude;
        callback.longitude = longitude;
        return callback;
    }
    return callback;
}

// Returning false refuses the navigation, true lets it go on. An address of the page without a
// callback passes, so the page itself can load.
bool SetGPSLocation::OnBeforeNavigate(const wxString& url)
{
    if (!IsPageAddress(url, m_pagePath))
        return false;
    const Callback callback = ReadCallback(url, m_pagePath);
    if (callback.action == Callback::NONE)
        return true;
    // Kept for the save words too, so the buttons can write the same position again later.
    m_latitude = callback.latitude;
    m_longitude = callback.longitude;
    // A save that succeeded cancels the navigation; a failed one, like a mere change of position,
    // lets it proceed.
    switch (callback.action) {
    case Callback::SAVE:
        return !ApplyToCurrent();
    case Callback::SAVE_ALL:
        return !ApplyToAll();
    default:
        return true;
    }
}

bool SetGPSLocation::IsTiffPhoto(const ContentItem* photo, bool quiet)
{
    // Upper-casing and searching for a part covers both "tif" and "tiff" in any case.
    if (!wxFileName(photo->GetPath()).GetExt().Upper().Contains(wxS("TIF")))
        return false;
    if (!quiet)
        Tell(_("Tiff files cannot be geotagged"));
    return true;
}

bool SetGPSLocation::Geotag(ContentItem* item)
{
    // An item that is not a CIPhoto counts as a failure, which the callers report to the user.
    auto* photo = dynamic_cast<CIPhoto*>(item);
    if (!photo)
        return false;
    photo->SetLatitude(m_latitude);
    photo->SetLongitude(m_longitude);
    return photo->SaveDetails();
}

bool SetGPSLocation::ApplyToCurrent()
{
    // A negative current index means that no photo is selected.
    if (!m_items || m_items->GetCurrent() < 0) {
        Tell(_("Please select a photo and try again"));
        return false;
    }
    ContentItem* photo = m_items->GetItem(m_items->GetCurrent());
    if (!photo || IsTiffPhoto(photo, false))
        return false;
    if (!Geotag(photo)) {
        Tell(_("The selected photo could not be geotagged. Please make sure that the photo is either on My "
               "Computer or a that is a writable JPG file."));
        return false;
    }
    Tell(_("The selected photo has been geotagged to the current location"));
    return true;
}

bool SetGPSLocation::ApplyToAll()
{
    // Stops at the first photo that cannot be written; the ones before it are already saved and
    // stay so. TIFF photos are passed over without a message and do not count as failures.
    for (int index = 0; m_items && index < m_items->GetCount(); ++index) {
        ContentItem* photo = m_items->GetItem(index);
        if (!photo)
            return false;
        if (IsTiffPhoto(photo, true))
            continue;
        if (!Geotag(photo)) {
            Tell(_("The selected photos could not be geotagged. Please make sure that the photo is either on My "
                   "Computer or a that is a writable JPG file."));
            return false;
        }
    }
    Tell(_("The selected photos have been geotagged to the current location"));
    return true;
}

bool SetGPSLocation::HasPosition() const
{
    // 361 lies outside both coordinate ranges and marks "no position yet". Exact comparison works
    // because the value is only assigned, never calculated, and ReadCallback lets no such number
    // through.
    return m_longitude != 361.0 && m_latitude != 361.0;
}

// Writes the position the page last reported; the page is not asked again.
void SetGPSLocation::OnApplyOne(wxCommandEvent&)
{
    if (!HasPosition())
        Tell(_("Location error"));
    else
        ApplyToCurrent();
}

void SetGPSLocation::OnApplyAll(wxCommandEvent&)
{
    if (!HasPosition())
        Tell(_("Location error"));
    else
        ApplyToAll();
}

void SetGPSLocation::OnCloseButton(wxCommandEvent&)
{
    Close();
}
