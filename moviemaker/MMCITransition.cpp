/*
 * Keeps a transition's length and type, saving and reading them as two XML attributes. One that is
 * missing or not a number leaves the value as it was, which for a new item is 5 seconds and type
 * 0.
 */
#include "moviemaker/MMCITransition.h"

#include "core/XmlFunctions.h"

#include <wx/xml/xml.h>

MMCITransition::MMCITransition() : MMContentItemBase(TYPE_TRANSITION), m_thumbnail(50, 50, true)
{
}

MMCITransition::MMCITransition(const wxString& properties) : MMCITransition()
{
    SetProperties(properties);
}

wxString MMCITransition::GetProperties() const
{
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("transition"));
    AddXmlAttrInt(root, wxS("Duration"), m_duration);
    AddXmlAttrInt(root, wxS("TType"), m_transitionType);
    return WriteProperties(root);
}

void MMCITransition::ReadProperties(const wxXmlNode& root)
{
    ReadXmlAttrInt(&root, wxS("Duration"), m_duration);
    ReadXmlAttrInt(&root, wxS("TType"), m_transitionType);
}
