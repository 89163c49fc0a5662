#include "core/XmlFunctions.h"

#include <wx/crt.h>
#include <wx/xml/xml.h>

#include <climits>
#include <cwchar>
#include <iomanip>
#include <locale>
#include <sstream>

wxXmlNode* FindXmlChild(wxXmlNode* parent, const wxString& name)
{
    return parent ? FindChildElement(parent->GetChildren(), name) : nullptr;
}

wxXmlNode* FindChildElement(wxXmlNode* node, const wxString& name)
{
    while (node && node->GetName() != name)
        node = node->GetNext();
    return node;
}

wxXmlNode* FindXmlNodeRecursive(wxXmlNode* node, const wxString& name)
{
    // Walked without recursion: service replies may nest deeper than the stack allows.
    wxXmlNode* current = node;
    while (current) {
        if (current->GetName() == name)
            return current;
        if (current->GetChildren()) {
            current = current->GetChildren();
            continue;
        }
        while (current != node && !current->GetNext())
            current = current->GetParent();
        if (current == node)
            return nullptr;
        current = current->GetNext();
    }
    return nullptr;
}

wxXmlNode* FindPreviousXmlSibling(wxXmlNode* parent, wxXmlNode* node)
{
    if (!parent || !node)
        return nullptr;
    for (wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext()) {
        if (child->GetNext() == node)
            return child;
    }
    return nullptr;
}

int GetXmlAttrInt(wxXmlNode* node, const wxString& name)
{
    const wxString text = node ? node->GetAttribute(name, wxS("0")) : wxString(wxS("0"));
    const long value = std::wcstol(text.wc_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool ReadXmlAttrInt(const wxXmlNode* node, const wxString& name, int& value)
{
    wxString text;
    if (!node || !node->GetAttribute(name, &text))
        return false;
    size_t i = 0;
    while (i < text.length() && wxIsspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.length() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.length())
        return false;
    long long magnitude = 0;
    for (; i < text.length(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        magnitude = magnitude * 10 + (text[i].GetValue() - '0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    const long long result = negative ? -magnitude : magnitude;
    if (result > INT_MAX)
        return false;
    value = static_cast<int>(result);
    return true;
}

double GetXmlAttrDouble(wxXmlNode* node, const wxString& name)
{
    wxString text = node ? node->GetAttribute(name, wxS("0.0")) : wxString(wxS("0.0"));
    // Files written under a locale with a decimal comma still read.
    text.Replace(wxS(","), wxS("."));
    std::istringstream in(text.ToStdString());
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    return in.fail() ? 0.0 : value;
}

void AddXmlAttrInt(wxXmlNode* node, const wxString& name, int value)
{
    if (node)
        node->AddAttribute(name, wxString::Format(wxS("%d"), value));
}

void AddXmlAttrDouble(wxXmlNode* node, const wxString& name, double value)
{
    if (!node)
        return;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(6) << value;
    node->AddAttribute(name, wxString(out.str()));
}

wxXmlNode* AddXmlTextChild(wxXmlNode* parent, const wxString& name, const wxString& text)
{
    if (!parent)
        return nullptr;
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), text));
    // Before the first child; appended when there is none.
    parent->InsertChild(element, parent->GetChildren());
    return element;
}

wxXmlNode* AddXmlIntChild(wxXmlNode* parent, const wxString& name, int value)
{
    return AddXmlTextChild(parent, name, wxString::Format(wxS("%d"), value));
}
