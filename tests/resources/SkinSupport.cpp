/*
 * Answers lookups against one parsed copy of Controls.xml that is loaded on first use and kept
 * until the process ends. Find walks down from its root through Child, and the node pointers
 * handed out belong to that document, so callers must not delete them. A null node is accepted
 * throughout and gives null, an empty list, 0 or an empty string, so lookups can be chained
 * without checks.
 */
#include "tests/resources/SkinSupport.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/log.h>

#include <cstdlib>

namespace skin {

wxString GraphicsFolder()
{
    return wxFileName::DirName(test::RuntimeDir() + "/graphics").GetPath(wxPATH_GET_SEPARATOR);
}

const wxXmlDocument& Document()
{
    static wxXmlDocument* document = [] {
        auto* doc = new wxXmlDocument;
        wxLogNull quiet;
        if (!doc->Load(GraphicsFolder() + "Controls.xml", "UTF-8")) {
            ADD_FAILURE() << "Controls.xml does not load from " << GraphicsFolder();
            // A reference has to be returned, so without a document the whole test process ends,
            // not just the current test.
            std::abort();
        }
        return doc;
    }();
    return *document;
}

wxXmlNode* Child(const wxXmlNode* parent, const wxString& name)
{
    for (wxXmlNode* n = parent ? parent->GetChildren() : nullptr; n; n = n->GetNext())
        if (n->GetType() == wxXML_ELEMENT_NODE && n->GetName() == name)
            return n;
    return nullptr;
}

std::vector<wxXmlNode*> Children(const wxXmlNode* parent, const wxString& name)
{
    std::vector<wxXmlNode*> found;
    for (wxXmlNode* n = parent ? parent->GetChildren() : nullptr; n; n = n->GetNext())
        if (n->GetType() == wxXML_ELEMENT_NODE && n->GetName() == name)
            found.push_back(n);
    return found;
}

wxXmlNode* Find(const wxString& path)
{
    // The root's own name is not part of the path: "Frame/ModeTool" starts at the root's child
    // Frame.
    wxXmlNode* node = Document().GetRoot();
    for (const wxString& step : wxSplit(path, '/'))
        if (!(node = Child(node, step)))
            return nullptr;
    return node;
}

long Number(const wxXmlNode* node, const wxString& attribute)
{
    const wxString text = node ? node->GetAttribute(attribute) : wxString();
    // "12px" gives 12, while "px" or a missing attribute gives 0.
    return std::strtol(text.utf8_str(), nullptr, 10);
}

wxImage LoadGraphic(const wxString& name)
{
    wxImage image;
    const wxString path = GraphicsFolder() + name;
    if (wxFileName::FileExists(path)) {
        wxLogNull quiet;
        image.LoadFile(path, wxBITMAP_TYPE_ANY);
    }
    return image;
}

wxString Where(const wxXmlNode* node)
{
    wxString path;
    // The root's parent is the document node, not an element, so the walk ends before adding the
    // root's name, matching the paths Find takes.
    for (; node && node->GetParent() && node->GetParent()->GetType() == wxXML_ELEMENT_NODE; node = node->GetParent()) {
        int index = 1;
        for (wxXmlNode* n = node->GetParent()->GetChildren(); n && n != node; n = n->GetNext())
            if (n->GetType() == wxXML_ELEMENT_NODE && n->GetName() == node->GetName())
                ++index;
        const wxString step = index > 1 ? wxString::Format("%s[%d]", node->GetName(), index) : node->GetName();
        path = path.empty() ? step : step + "/" + path;
    }
    return path;
}

} // namespace skin
