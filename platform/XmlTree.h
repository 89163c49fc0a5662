#pragma once
// An XML file read with expat into a tree that keeps everything it held, so
// that a program can change a few elements of another program's file and
// write it back without losing the rest.
//
// Callers may rely on: Write after Read without change gives a file equal to
// the one read in canonical form (elements, attribute values, text with its
// white space, comments and processing instructions, in their order;
// attribute order, entity and character references, CDATA sections and
// empty-element tags may be written differently). Write never leaves a
// half-written file: it writes a temporary file beside the target and renames
// it over it. Text is UTF-8; control characters that XML cannot hold are
// dropped from the values a caller sets. A document type declaration is not
// kept. Not thread-safe: the owner locks.

#include <string>
#include <utility>
#include <vector>

namespace platform {

struct XmlElement
{
    // Comments are named "#comment", processing instructions "?target";
    // their content is their text.
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    // The text before the first child.
    std::string text;
    // The text after this element, up to its next sibling or its parent's end.
    std::string tail;
    std::vector<XmlElement> children;

    bool IsElement() const { return !name.empty() && name[0] != '#' && name[0] != '?'; }
    // The first child element of that name, or null.
    const XmlElement* Find(const std::string& childName) const;
    XmlElement* Find(const std::string& childName);
    // The text of the first child of that name; empty when there is none.
    std::string ChildText(const std::string& childName) const;
    // Sets the first child's text, adding the child at the end (indented as
    // its last sibling) when there is none.
    void SetChildText(const std::string& childName, const std::string& value);
    // Null when the attribute is missing.
    const std::string* Attribute(const std::string& attributeName) const;
    void SetAttribute(const std::string& attributeName, const std::string& value);
    // Appends a child element, indented as the children before it.
    XmlElement& AppendChild(const std::string& childName);
    // Removes the child at index, with the white space before it.
    void RemoveChild(size_t index);
};

class XmlTree
{
public:
    // False, with a message in error, for a file that cannot be read or is no
    // well-formed XML; the tree is then left as it was.
    bool Read(const std::string& path, std::string& error);
    // Starts a document with an empty root element of that name.
    void Reset(const std::string& rootName);
    bool Write(const std::string& path, std::string& error) const;

    // The root element; null before a Read or Reset.
    XmlElement* Root();
    const XmlElement* Root() const;

    // Text without the characters XML 1.0 cannot hold.
    static std::string CleanText(const std::string& text);

private:
    // The document's top-level nodes (root, comments, instructions) as children.
    XmlElement m_document;
    std::string m_version = "1.0";
    std::string m_encoding;
    int m_standalone = -1;
};

} // namespace platform
