/*
 * Reads XML into the toolkit's tree, searches that tree, and converts attributes and text between
 * strings and numbers. Each loader first gathers the whole input as bytes and hands them to
 * LoadXmlBytes, which checks the nesting depth before the toolkit parses anything. The search
 * functions return pointers into the tree, which stay valid only as long as the document keeps
 * those nodes. Numbers are written, and floating-point ones read, independently of the user's
 * locale, so files can move between systems.
 */
#include "core/XmlFunctions.h"

#include "platform/XmlDepth.h"

#include <wx/crt.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <climits>
#include <cwchar>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

namespace {

// The stream's bytes to its end; false when it cannot be read.
bool ReadWhole(wxInputStream& stream, std::string& bytes)
{
    if (!stream.IsOk())
        return false;
    char buffer[65536];
    for (;;) {
        stream.Read(buffer, sizeof buffer);
        const size_t got = stream.LastRead();
        // Appended before the error check, since the last block can arrive together with the
        // end-of-file state.
        bytes.append(buffer, got);
        if (got == 0 || stream.GetLastError() != wxSTREAM_NO_ERROR)
            break;
    }
    // The end of the stream is the normal way out; any other error means the bytes are incomplete.
    return stream.GetLastError() == wxSTREAM_NO_ERROR || stream.GetLastError() == wxSTREAM_EOF;
}

bool IsDepthWithin(const std::string& bytes)
{
    if (platform::IsXmlDepthWithin(bytes.data(), bytes.size()))
        return true;
    wxLogError(_("XML parsing error: elements nested deeper than %d levels"), platform::kMaxXmlDepth);
    return false;
}

bool LoadXmlBytes(wxXmlDocument& document, const std::string& bytes)
{
    // Emptied first, so that a refusal for depth does not leave the previous content behind.
    document = wxXmlDocument();
    if (!IsDepthWithin(bytes))
        return false;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    if (document.Load(stream, wxS("UTF-8")) && document.GetRoot())
        return true;
    // Drops whatever a failed parse, or one that gave no root, may have left.
    document = wxXmlDocument();
    return false;
}

} // namespace

bool LoadXmlDocument(wxXmlDocument& document, const wxString& path)
{
    wxFileInputStream stream(path);
    return LoadXmlDocument(document, stream);
}

bool LoadXmlDocument(wxXmlDocument& document, wxInputStream& stream)
{
    std::string bytes;
    if (!ReadWhole(stream, bytes)) {
        document = wxXmlDocument();
        return false;
    }
    return LoadXmlBytes(document, bytes);
}

bool LoadXmlText(wxXmlDocument& document, const wxString& text)
{
    // The length is passed along explicitly, so a NUL character inside the text does not cut it
    // short.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return LoadXmlBytes(document, std::string(utf8.data(), utf8.length()));
}

bool IsXmlFileDepthWithin(const wxString& path)
{
    wxFileInputStream stream(path);
    std::string bytes;
    return ReadWhole(stream, bytes) && IsDepthWithin(bytes);
}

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
        // Climbs to the nearest ancestor with a following sibling, but never above the start node,
        // whose own siblings are not searched. In a(b(c), d), a search for d from a visits a, b
        // and c, climbs back to b and steps to d.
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
    // A node links only forward to its sibling, so the one before it is found by walking from the
    // first child.
    for (wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext()) {
        if (child->GetNext() == node)
            return child;
    }
    return nullptr;
}

int GetXmlAttrInt(wxXmlNode* node, const wxString& name)
{
    const wxString text = node ? node->GetAttribute(name, wxS("0")) : wxString(wxS("0"));
    // wcstol stops at its own limits when the number is too large, and the checks below narrow a
    // wider long to int: "3000000000" gives 2147483647 instead of a wrapped value.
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
    // Catches empty text, blanks alone and a sign without digits.
    if (i == text.length())
        return false;
    long long magnitude = 0;
    for (; i < text.length(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        magnitude = magnitude * 10 + (text[i].GetValue() - '0');
        // Tested after every digit, so the sum cannot overflow however long the text is. One more
        // than INT_MAX passes here because -2147483648 is a valid int; without the minus sign the
        // check below refuses it.
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    const long long result = negative ? -magnitude : magnitude;
    if (result > INT_MAX)
        return false;
    // The only write to value, reached after all checks, so callers can preset a default.
    value = static_cast<int>(result);
    return true;
}

double GetXmlAttrDouble(wxXmlNode* node, const wxString& name)
{
    wxString text = node ? node->GetAttribute(name, wxS("0.0")) : wxString(wxS("0.0"));
    // Files written under a locale with a decimal comma still read.
    text.Replace(wxS(","), wxS("."));
    std::istringstream in(text.ToStdString());
    // The classic locale expects the point that the replacement above produced: "1,5" is read as
    // 1.5 under any user locale.
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    // A number beyond the range of double also counts as a failure and gives 0.0.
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
    // 0.1 is written as "0.100000"; digits after the sixth decimal are rounded away.
    out << std::fixed << std::setprecision(6) << value;
    node->AddAttribute(name, wxString(out.str()));
}

wxXmlNode* AddXmlTextChild(wxXmlNode* parent, const wxString& name, const wxString& text)
{
    // Checked before anything is allocated, as without a parent nobody would own the element.
    if (!parent)
        return nullptr;
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    // The toolkit keeps an element's text in a text node below it, not in the element itself.
    element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), text));
    // Before the first child; appended when there is none.
    parent->InsertChild(element, parent->GetChildren());
    return element;
}

wxXmlNode* AddXmlIntChild(wxXmlNode* parent, const wxString& name, int value)
{
    return AddXmlTextChild(parent, name, wxString::Format(wxS("%d"), value));
}
