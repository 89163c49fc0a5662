#include "views/GoogleMapControl.h"

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "core/PictureSizing.h"
#include "core/ProgramFolders.h"
#include "core/ReplacingFileStream.h"
#include "core/TextEncoding.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "ui/ControlsDocument.h"
#include "ui/SkinGraphics.h"
#include "views/ViewFunctions.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/xml/xml.h>

#include <vector>

namespace {

// Pixel box the photo of an information window is fitted into.
const int INFO_PHOTO_SIZE = 350;

bool IsLocated(const CIPhoto* photo)
{
    return photo && photo->GetLatitude() != CIPhoto::NO_POSITION && photo->GetLongitude() != CIPhoto::NO_POSITION;
}

// The conversions of a template in order, one letter each ("s", "d"), "%%"
// left out; "?" for anything else, flags and widths included.
wxString Conversions(const wxString& text)
{
    wxString found;
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] != '%')
            continue;
        const wxUniChar next = i + 1 < text.length() ? text[i + 1] : wxUniChar('?');
        ++i;
        if (next == '%')
            continue;
        found += next == 's' || next == 'd' ? next : wxUniChar('?');
    }
    return found;
}

// The template with its conversions replaced by the values in order; it was
// checked at load to hold exactly as many.
wxString Fill(const wxString& text, const std::vector<wxString>& values)
{
    wxString out;
    size_t next = 0;
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] != '%' || i + 1 >= text.length()) {
            out += text[i];
            continue;
        }
        ++i;
        if (text[i] == '%')
            out += wxUniChar('%');
        else if (next < values.size())
            out += values[next++];
    }
    return out;
}

wxString Number(int value)
{
    return wxString::Format(wxS("%d"), value);
}

// The text of the container's element (its first text or CDATA child) into
// text when the element exists and the text holds exactly the conversions
// given; false otherwise, text left empty.
bool ReadTemplate(const wxString& container, const wxString& element, const wxString& conversions,
                  wxString& text)
{
    text.clear();
    const ControlsDocument* skin = GetControlsDocument();
    const wxXmlNode* node = skin ? skin->FindContainer(container, element) : nullptr;
    if (!node)
        return false;
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_TEXT_NODE && child->GetType() != wxXML_CDATA_SECTION_NODE)
            continue;
        if (Conversions(child->GetContent()) != conversions)
            return false;
        text = child->GetContent();
        return true;
    }
    return false;
}

// The set's templates in order, each only while the one before was there;
// true when all four are.
bool ReadTemplates(const wxString& container, const wxString& infoConversions, wxString& info, wxString& next,
                   wxString& prev, wxString& total)
{
    return ReadTemplate(container, wxS("InfoTemplateBase"), infoConversions, info) &&
           ReadTemplate(container, wxS("InfoNext"), wxS("ds"), next) &&
           ReadTemplate(container, wxS("InfoPrev"), wxS("ds"), prev) &&
           ReadTemplate(container, wxS("InfoTotalCount"), wxS("ds"), total);
}

} // namespace

wxIMPLEMENT_CLASS(GoogleMapControl, WebBrowser);

GoogleMapControl::GoogleMapControl(wxWindow* parent, wxWindowID id, const wxString& name, const wxPoint& position,
                                   const wxSize& size, long style)
    : WebBrowser(parent, id, this)
{
    SetName(name);
    if (position != wxDefaultPosition || size != wxDefaultSize)
        SetSize(wxRect(position, size));
    if (style)
        SetWindowStyleFlag(GetWindowStyleFlag() | style);
    // The page reads the marker file from its own file address.
    AllowFileAccessFromFileUrls();
    Reset();
    LoadTemplates();
    Attach(this);
}

void GoogleMapControl::LoadTemplates()
{
    m_loaded = Templates();
    m_unloaded = Templates();
    // Photos of known size fill in their path, width and height; the others
    // their path alone.
    if (ReadTemplates(wxS("Map"), wxS("sdd"), m_loaded.info, m_loaded.next, m_loaded.prev, m_loaded.total))
        ReadTemplates(wxS("MapForUnloaded"), wxS("s"), m_unloaded.info, m_unloaded.next, m_unloaded.prev,
                      m_unloaded.total);
    m_locatedCount = 0;
}

void GoogleMapControl::CountLocated()
{
    m_locatedCount = 0;
    const int count = m_contentList ? m_contentList->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        if (IsLocated(dynamic_cast<const CIPhoto*>(m_contentList->GetItem(i))))
            ++m_locatedCount;
    }
}

void GoogleMapControl::Refresh()
{
    if (!m_active)
        return;
    CountLocated();
    ShowMap();
    UpdateStatusText();
}

void GoogleMapControl::Activate()
{
    if (!IsInternetAvailable())
        ShowMessageBox(_("No internet connection!  You must be connected to the internet to use this feature, "
                         "please connect and try again"),
                       _("Message"), wxOK, this);
    ControlBase::Activate();
}

bool GoogleMapControl::UpdateMenus()
{
    ShowMap();
    return false;
}

wxString GoogleMapControl::GetMarkersFilePath()
{
    return wxFileName(GetUserDataFolder(), wxS("info.xml")).GetFullPath();
}

wxString GoogleMapControl::MakePageUrl(const wxString& pagePath, const wxString& markersPath)
{
    const wxScopedCharBuffer utf8 = markersPath.utf8_str();
    return wxFileName::FileNameToURL(wxFileName(pagePath)) + wxS("?f=") +
           wxString::FromUTF8(UrlEncodeStd(std::string(utf8.data(), utf8.length())));
}

void GoogleMapControl::ShowMap()
{
    const bool map = IsInternetAvailable() && WriteMarkersFile();
    const wxString name = map ? wxS("ShowMap.html") : wxS("ShowMapEmpty.html");
    const GraphicsFolder* folder = GetGraphicsFolderInstance();
    const wxString page = folder ? folder->FindGraphicsFile(name, wxS("html"))
                                 : wxFileName(GetGraphicsFolder() + wxS("html"), name).GetFullPath();
    LoadUrl(MakePageUrl(page, GetMarkersFilePath()));
}

bool GoogleMapControl::WriteMarkersFile()
{
    const int count = m_contentList ? m_contentList->GetCount() : 0;
    if (count == 0)
        return false;
    m_markerIndex = -1;
    wxXmlDocument document;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("markers"));
    document.SetRoot(root);
    wxXmlNode* last = nullptr;
    const int current = m_contentList->GetCurrent();
    for (int i = 0; i < count; ++i) {
        const auto* photo = dynamic_cast<const CIPhoto*>(m_contentList->GetItem(i));
        if (!IsLocated(photo))
            continue;
        ++m_markerIndex;
        const bool sizeKnown = photo->GetWidth() != 0 || photo->GetHeight() != 0;
        // A file name must never become markup of the page.
        std::vector<wxString> values{EscapeHtml(photo->GetPath())};
        if (sizeKnown) {
            const wxSize fitted =
                FitSizeToBox(photo->GetWidth(), photo->GetHeight(), INFO_PHOTO_SIZE, INFO_PHOTO_SIZE, true);
            values.push_back(Number(fitted.x));
            values.push_back(Number(fitted.y));
        }
        auto* marker = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("marker"));
        marker->AddAttribute(wxS("lat"), wxString::FromCDouble(photo->GetLatitude(), 6));
        marker->AddAttribute(wxS("lng"), wxString::FromCDouble(photo->GetLongitude(), 6));
        marker->AddAttribute(wxS("html"), BuildInfoHtml(sizeKnown, values));
        marker->AddAttribute(wxS("focused"), i == current ? wxS("1") : wxS("0"));
        // Appended in list order without walking the children each time.
        if (last)
            last->SetNext(marker);
        else
            root->AddChild(marker);
        marker->SetParent(root);
        last = marker;
    }
    if (m_markerIndex < 0)
        return false;
    ReplacingFileStream out(GetMarkersFilePath());
    return out.IsOk() && document.Save(out, 2) && out.Commit();
}

wxString GoogleMapControl::BuildInfoHtml(bool sizeKnown, const std::vector<wxString>& infoValues)
{
    const Templates& set = sizeKnown ? m_loaded : m_unloaded;
    if (set.info.empty()) {
        ShowMessageBox(_("HTML template not found"), _("Message"), wxOK, this);
        return wxString();
    }
    // Each template is filled on its own, so a value is never read as a
    // template.
    wxString html = Fill(set.info, infoValues);
    const int k = m_markerIndex;
    if (k > 0) {
        html += wxS("<br>");
        html += Fill(set.prev, {Number(k - 1), EscapeHtml(FindSkinGraphic(wxS("zm_btn_prev.png")))});
    }
    if (k + 1 < m_locatedCount) {
        if (k <= 0)
            html += wxS("<br>");
        html += Fill(set.next, {Number(k + 1), EscapeHtml(FindSkinGraphic(wxS("zm_btn_next.png")))});
    }
    if (!m_loaded.total.empty())
        html += Fill(set.total, {Number(m_locatedCount), EscapeHtml(_("photos"))});
    return html;
}

void GoogleMapControl::UpdateStatusText()
{
    ZoltNode* node = m_contentList ? m_contentList->GetOwner() : nullptr;
    if (!node)
        return;
    // An album is named before its node, as in the thumbnails.
    SetStatusText(wxString::Format(wxS("%s%s, %d %s"), FormatAlbumLead(m_contentList),
                                   wxGetTranslation(node->GetName()), m_locatedCount, _("located photos")));
}
