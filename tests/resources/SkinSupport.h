#pragma once
// The reference skin as it is installed beside the executable, read the way
// the program reads it: the first element of a name, decimal attributes.

#include <wx/image.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

#include <vector>

namespace skin {

// The graphics folder of the installed program, ending in a separator.
wxString GraphicsFolder();

// Controls.xml, loaded once; the test stops when it does not load.
const wxXmlDocument& Document();

// The first child element of that name, or null.
wxXmlNode* Child(const wxXmlNode* parent, const wxString& name);
// Every child element of that name, in document order.
std::vector<wxXmlNode*> Children(const wxXmlNode* parent, const wxString& name);
// "Container/Element/..." from the root, first element of each name; null
// when a step is missing.
wxXmlNode* Find(const wxString& path);

// An attribute read as the skin readers read numbers: leading digits, 0
// when it is not a number.
long Number(const wxXmlNode* node, const wxString& attribute);
// The command id a tool or menu "ID" stands for.
inline long CommandId(const wxXmlNode* node) { return Number(node, "ID") + 5999; }

// A file of the graphics folder, loaded in any format; not ok when missing.
wxImage LoadGraphic(const wxString& name);

// Where an element sits, for messages: "Frame/ModeTool/Item[2]".
wxString Where(const wxXmlNode* node);

} // namespace skin
