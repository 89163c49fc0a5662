/*
 * Filters one level of a skin's XML tree by element name and translates skin keys; the nodes
 * returned still belong to their parent.
 */
#include "ui/SkinElements.h"

#include <wx/intl.h>
#include <wx/xml/xml.h>

std::vector<wxXmlNode*> GetChildElements(const wxXmlNode* parent, const wxString& name)
{
    std::vector<wxXmlNode*> elements;
    for (wxXmlNode* child = parent ? parent->GetChildren() : nullptr; child; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name)
            elements.push_back(child);
    }
    return elements;
}

wxString TranslateSkinKey(const wxString& key)
{
    return key.empty() ? key : wxGetTranslation(key);
}
