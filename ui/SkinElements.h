#pragma once
// Walking the skin's lists (the menus, entries and tool items of a
// container) and translating the keys they hold.

#include <wx/string.h>

#include <vector>

class wxXmlNode;

// The child elements of that exact name, in document order; none for a null
// parent. Text and comment nodes are never returned.
std::vector<wxXmlNode*> GetChildElements(const wxXmlNode* parent, const wxString& name);

// The key's translation in the current catalog; an empty key stays empty,
// since the catalog's header hides behind it.
wxString TranslateSkinKey(const wxString& key);
