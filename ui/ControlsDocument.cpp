/*
 * Reads the skin's Controls.xml into an XML tree and answers lookups on it. Load sets the flag
 * that FindContainer checks, so until a load succeeds the lookups by name find nothing and fall
 * back to a default such as the key or a zero size. The most recently constructed document is the
 * one GetControlsDocument returns, until that document is destroyed.
 */
#include "ui/ControlsDocument.h"

#include "core/GraphicsFolder.h"
#include "core/XmlFunctions.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/window.h>

namespace {

ControlsDocument* g_instance = nullptr;

bool IsElement(const wxXmlNode* node)
{
    return node->GetType() == wxXML_ELEMENT_NODE;
}

} // namespace

ControlsDocument::ControlsDocument()
{
    g_instance = this;
}

ControlsDocument::~ControlsDocument()
{
    if (g_instance == this)
        g_instance = nullptr;
}

wxString ControlsDocument::GetPath()
{
    return GetGraphicsFolder() + wxS("Controls.xml");
}

bool ControlsDocument::Load()
{
    const wxString path = GetPath();
    // Without a skin the program still runs; only a broken one is worth an error.
    if (!wxFileName::FileExists(path)) {
        wxLogVerbose(wxS("No skin at %s; windows keep the toolkit's look."), path);
        // Matters when an earlier load succeeded: lookups must not go on answering from that tree
        // once the file is gone.
        m_loaded = false;
        return false;
    }
    m_loaded = LoadXmlDocument(*this, path);
    return m_loaded;
}

wxXmlNode* ControlsDocument::FindContainer(const wxString& name, const wxString& subName) const
{
    if (!m_loaded)
        return nullptr;
    wxXmlNode* container = FindXmlChild(GetRoot(), name);
    if (!container || subName.empty())
        return container;
    return FindXmlChild(container, subName);
}

wxString ControlsDocument::GetString(const wxString& key) const
{
    const wxXmlNode* strings = FindContainer(wxS("StringResources"));
    for (const wxXmlNode* entry = strings ? strings->GetChildren() : nullptr; entry; entry = entry->GetNext()) {
        // The first entry with the key wins; one without a Name attribute yields the key, just as
        // a missing entry does.
        if (IsElement(entry) && entry->GetName() == wxS("String") && entry->GetAttribute(wxS("Key")) == key)
            return entry->GetAttribute(wxS("Name"), key);
    }
    return key;
}

int ControlsDocument::GetValue(const wxString& container, const wxString& element) const
{
    return GetXmlAttrInt(FindContainer(container, element), wxS("Value"));
}

wxSize ControlsDocument::GetMinSize(wxWindow* window, const wxString& container) const
{
    wxXmlNode* minSize = FindContainer(container, wxS("MinSize"));
    // The window keeps whatever minimum it had when the skin gives none.
    if (!minSize)
        return wxSize(0, 0);
    const wxSize size(GetXmlAttrInt(minSize, wxS("Width")), GetXmlAttrInt(minSize, wxS("Height")));
    if (window)
        window->SetMinSize(size);
    return size;
}

bool ControlsDocument::HasSwitch(const wxString& name) const
{
    // Presence alone turns a switch on; its attributes are not read, so one with Value="0" still
    // counts.
    return FindContainer(name) != nullptr;
}

bool ControlsDocument::SupportsDLNA() const
{
    return HasSwitch(wxS("SupportsDLNA"));
}

bool ControlsDocument::DontCreatePlaylists() const
{
    return HasSwitch(wxS("DontCreatePlaylists"));
}

bool ControlsDocument::IgnoreBlankCD() const
{
    return HasSwitch(wxS("IgnoreBlankCD"));
}

// Appends to effects without clearing it. True means the list element exists, even if no name was
// added.
bool ControlsDocument::GetEditEffects(wxArrayString& effects) const
{
    const wxXmlNode* list = FindContainer(wxS("EditEffects"));
    if (!list)
        return false;
    for (const wxXmlNode* effect = list->GetChildren(); effect; effect = effect->GetNext()) {
        if (!IsElement(effect) || effect->GetName() != wxS("Effect"))
            continue;
        const wxString name = effect->GetAttribute(wxS("Name"));
        if (!name.empty())
            effects.Add(name);
    }
    return true;
}

wxXmlNode* ControlsDocument::GetMediaTypeToolId(int& id) const
{
    return FindItemId(FindContainer(wxS("Frame"), wxS("MediaTypeTool")), id);
}

wxXmlNode* ControlsDocument::FindItemId(wxXmlNode* element, int& id)
{
    // Set before the search so id is defined even when null is returned. An ID of 0 gives this
    // same number, so only the returned node tells the two apart; an ID of 5 gives SKIN_ID_OFFSET
    // + 5.
    id = SKIN_ID_OFFSET;
    for (wxXmlNode* child = element ? element->GetChildren() : nullptr; child; child = child->GetNext()) {
        if (IsElement(child) && child->HasAttribute(wxS("ID"))) {
            id = GetXmlAttrInt(child, wxS("ID")) + SKIN_ID_OFFSET;
            return child;
        }
    }
    return nullptr;
}

ControlsDocument* GetControlsDocument()
{
    return g_instance;
}
