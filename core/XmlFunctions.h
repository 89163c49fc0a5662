#pragma once
// Small helpers over the toolkit's XML tree shared by the program's XML
// readers and writers.
//
// Elements added with AddXmlTextChild and AddXmlIntChild go first among their
// parent's children, so a document lists them in the reverse order of their
// addition: readers find elements by name, never by position.

#include <wx/string.h>

class wxInputStream;
class wxXmlDocument;
class wxXmlNode;

// Every XML document the program reads comes through these: a document whose
// elements nest deeper than platform::kMaxXmlDepth is refused before a tree is
// built, since the toolkit frees its trees by recursion. False, with the
// document left empty, for a file or stream that cannot be read, no XML, or
// too deep a document; the toolkit's log says why, as it does for its own
// parse errors. A document without a root element is no document.
bool LoadXmlDocument(wxXmlDocument& document, const wxString& path);
bool LoadXmlDocument(wxXmlDocument& document, wxInputStream& stream);
// The same for a text already in memory (a service's answer), read as UTF-8.
bool LoadXmlText(wxXmlDocument& document, const wxString& text);
// The nesting check alone, for a reader that builds its tree itself (rich
// text); false also when the file cannot be read.
bool IsXmlFileDepthWithin(const wxString& path);

// The first direct child named name (case-sensitive); null when there is none.
wxXmlNode* FindXmlChild(wxXmlNode* parent, const wxString& name);
// The first of node and its following siblings named name (case-sensitive);
// null when there is none or node is null. Children are never entered.
wxXmlNode* FindChildElement(wxXmlNode* node, const wxString& name);
// The node itself when it is named name, else the first match of a depth-first
// search in document order; null when there is none.
wxXmlNode* FindXmlNodeRecursive(wxXmlNode* node, const wxString& name);
// The child of parent just before node; null when node is the first child or
// not a child of parent.
wxXmlNode* FindPreviousXmlSibling(wxXmlNode* parent, wxXmlNode* node);

// The leading decimal number of the attribute's text ("12px" gives 12); 0
// when the attribute is missing or does not start with a number.
int GetXmlAttrInt(wxXmlNode* node, const wxString& name);
// The same for a floating-point number, with a decimal point or comma; 0.0
// when missing or not a number.
double GetXmlAttrDouble(wxXmlNode* node, const wxString& name);
// Strictly: true, with value set, only when the attribute is present and
// holds blanks, an optional sign and digits with nothing after them, within
// the range of int; otherwise value is left as it was.
bool ReadXmlAttrInt(const wxXmlNode* node, const wxString& name, int& value);

// Adds the attribute after the node's others; an attribute of the same name
// is not replaced.
void AddXmlAttrInt(wxXmlNode* node, const wxString& name, int value);
// Written "%f" in the C locale: six decimals after a point, whatever the
// user's locale.
void AddXmlAttrDouble(wxXmlNode* node, const wxString& name, double value);

// Puts a new element holding the text before parent's other children and
// returns it; the parent owns it.
wxXmlNode* AddXmlTextChild(wxXmlNode* parent, const wxString& name, const wxString& text);
wxXmlNode* AddXmlIntChild(wxXmlNode* parent, const wxString& name, int value);
