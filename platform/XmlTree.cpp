/*
 * Reads an XML file into a tree of elements, lets callers edit it, and writes it back with its
 * comments, instructions and spacing. Expat's callbacks fill a ReadState, which replaces the
 * tree's members only once the whole document has parsed, so a failed parse leaves the old tree.
 * Text is split between an element's own text, up to its first child, and the tail of each child,
 * up to the next tag; reading, editing and writing all depend on that split. Writing goes through
 * a temporary file that is renamed over the target.
 */
#include "platform/XmlTree.h"

#include "platform/XmlDepth.h"

#include <expat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// What expat hands over while it reads one document.
struct ReadState
{
    // Stands above the root, so that the root and the comments and instructions beside it are
    // children like any others.
    XmlElement document;
    // The path from the document down to the element being read. Growing a children list may move
    // the siblings in it, but a list grows only while its owner is last here, when none of its
    // children is open, so these pointers hold.
    std::vector<XmlElement*> open;
    std::string version;
    std::string encoding;
    // Expat's values: -1 when the declaration does not say, 0 for "no", 1 for "yes".
    int standalone = -1;

    XmlElement& Current() { return *open.back(); }
    // Where text read now belongs: after the last child, or before the first.
    std::string& TextSlot()
    {
        // In "<a>x<b/>y</a>" the x goes to the text of a and the y to the tail of b.
        XmlElement& current = Current();
        return current.children.empty() ? current.text : current.children.back().tail;
    }
};

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto* state = static_cast<ReadState*>(data);
    XmlElement& parent = state->Current();
    parent.children.emplace_back();
    XmlElement& element = parent.children.back();
    element.name = name;
    for (const XML_Char** attribute = attributes; attribute[0]; attribute += 2)
        element.attributes.emplace_back(attribute[0], attribute[1]);
    state->open.push_back(&element);
}

void OnEnd(void* data, const XML_Char*)
{
    static_cast<ReadState*>(data)->open.pop_back();
}

// Expat may hand over one run of text in several calls, so each piece is appended.
void OnText(void* data, const XML_Char* text, int length)
{
    auto* state = static_cast<ReadState*>(data);
    // Outside the root only white space can stand, which is not kept.
    if (state->open.size() > 1)
        state->TextSlot().append(text, length);
}

void OnComment(void* data, const XML_Char* text)
{
    auto* state = static_cast<ReadState*>(data);
    state->Current().children.emplace_back();
    // No element name can start with "#" or "?", so these nodes cannot be taken for elements. They
    // are not pushed on open, as no end callback follows to pop them.
    state->Current().children.back().name = "#comment";
    state->Current().children.back().text = text;
}

void OnInstruction(void* data, const XML_Char* target, const XML_Char* content)
{
    auto* state = static_cast<ReadState*>(data);
    state->Current().children.emplace_back();
    state->Current().children.back().name = std::string("?") + target;
    state->Current().children.back().text = content;
}

void OnDeclaration(void* data, const XML_Char* version, const XML_Char* encoding, int standalone)
{
    auto* state = static_cast<ReadState*>(data);
    state->version = version ? version : "1.0";
    state->encoding = encoding ? encoding : "";
    state->standalone = standalone;
}

// A parser turns a bare carriage return into a line feed, and a bare line feed or tab in an
// attribute into a space, so these are written as character references where they would not
// survive reading.
void Escape(std::string& out, const std::string& text, bool attribute)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += attribute ? ">" : "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        case '\r': out += "&#13;"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        default: out += c;
        }
    }
}

void WriteNode(std::string& out, const XmlElement& node)
{
    if (node.name == "#comment") {
        // Comments and instructions are written unescaped, since references mean nothing inside
        // them.
        out += "<!--" + node.text + "-->";
    } else if (node.name[0] == '?') {
        out += "<" + node.name + (node.text.empty() ? "" : " " + node.text) + "?>";
    } else {
        out += "<" + node.name;
        for (const auto& attribute : node.attributes) {
            out += " " + attribute.first + "=\"";
            Escape(out, attribute.second, true);
            out += "\"";
        }
        // An element read as "<a></a>" is written as "<a/>"; the tree holds no difference between
        // them.
        if (node.text.empty() && node.children.empty()) {
            out += "/>";
        } else {
            out += ">";
            Escape(out, node.text, false);
            for (const XmlElement& child : node.children)
                WriteNode(out, child);
            out += "</" + node.name + ">";
        }
    }
    Escape(out, node.tail, false);
}

} // namespace

const XmlElement* XmlElement::Find(const std::string& childName) const
{
    for (const XmlElement& child : children)
        if (child.name == childName)
            return &child;
    return nullptr;
}

XmlElement* XmlElement::Find(const std::string& childName)
{
    return const_cast<XmlElement*>(static_cast<const XmlElement*>(this)->Find(childName));
}

// A missing child and an empty one both give an empty string; use Find to tell them apart. Text
// after a nested child is not included.
std::string XmlElement::ChildText(const std::string& childName) const
{
    const XmlElement* child = Find(childName);
    return child ? child->text : std::string();
}

void XmlElement::SetChildText(const std::string& childName, const std::string& value)
{
    XmlElement* child = Find(childName);
    if (!child)
        child = &AppendChild(childName);
    child->text = XmlTree::CleanText(value);
    // The text ends at the first child, so the rest of the old content goes with the children:
    // "<n>a<!--c-->b</n>" set to "x" becomes "<n>x</n>". Attributes and the tail stay.
    child->children.clear();
}

const std::string* XmlElement::Attribute(const std::string& attributeName) const
{
    for (const auto& attribute : attributes)
        if (attribute.first == attributeName)
            return &attribute.second;
    return nullptr;
}

// An attribute already there keeps its place in the order; a new one goes last.
void XmlElement::SetAttribute(const std::string& attributeName, const std::string& value)
{
    for (auto& attribute : attributes)
        if (attribute.first == attributeName) {
            attribute.second = XmlTree::CleanText(value);
            return;
        }
    attributes.emplace_back(attributeName, XmlTree::CleanText(value));
}

XmlElement& XmlElement::AppendChild(const std::string& childName)
{
    XmlElement added;
    added.name = childName;
    if (!children.empty()) {
        // The new child takes the last one's place before the closing tag,
        // and the last one is followed by the space that stands between children.
        XmlElement& last = children.back();
        // With text "\n  " and one child whose tail is "\n", that child's tail becomes "\n  " and
        // the new child gets "\n", so both stand indented and the closing tag stays where it was.
        const std::string& between = children.size() > 1 ? children[children.size() - 2].tail : text;
        added.tail = last.tail;
        last.tail = IsBlank(between) ? between : std::string();
    }
    // This may move the siblings, so pointers and references to them taken earlier no longer hold.
    children.push_back(std::move(added));
    return children.back();
}

void XmlElement::RemoveChild(size_t index)
{
    if (index >= children.size())
        return;
    // The removed child's tail passes to whatever stood before it. Blank space is replaced, so
    // removing the last child leaves the closing tag its own indentation; real text is kept and
    // the tail joined to it.
    std::string& before = index == 0 ? text : children[index - 1].tail;
    const std::string after = children[index].tail;
    if (IsBlank(before))
        before = after;
    else
        before += after;
    children.erase(children.begin() + index);
}

bool XmlTree::Read(const std::string& path, std::string& error)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const size_t length = std::fread(buffer, 1, sizeof buffer, file.get());
        if (std::ferror(file.get())) {
            error = std::strerror(errno);
            return false;
        }
        bytes.append(buffer, length);
        // A short read without an error is the end of the file.
        if (length < sizeof buffer)
            break;
    }
    // Checked before the tree is built, because WriteNode and the tree's destruction recurse once
    // per level.
    if (!IsXmlDepthWithin(bytes.data(), bytes.size())) {
        error = "elements nested deeper than " + std::to_string(kMaxXmlDepth) + " levels";
        return false;
    }
    ReadState state;
    state.open.push_back(&state.document);
    // The encoding given here overrides the declared one, which is only kept for Write to repeat.
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"), &XML_ParserFree);
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), &OnStart, &OnEnd);
    XML_SetCharacterDataHandler(parser.get(), &OnText);
    XML_SetCommentHandler(parser.get(), &OnComment);
    XML_SetProcessingInstructionHandler(parser.get(), &OnInstruction);
    XML_SetXmlDeclHandler(parser.get(), &OnDeclaration);
    if (bytes.size() > size_t(INT_MAX)) {
        error = "file too large";
        return false;
    }
    // XML_TRUE marks the end of the input, so a document cut off in the middle is an error.
    if (XML_Parse(parser.get(), bytes.data(), int(bytes.size()), XML_TRUE) != XML_STATUS_OK) {
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser.get()));
        return false;
    }
    m_document = std::move(state.document);
    m_version = state.version.empty() ? "1.0" : state.version;
    m_encoding = state.encoding;
    m_standalone = state.standalone;
    return Root() != nullptr;
}

// Writing straight after Reset("a") gives the declaration with version 1.0 alone, then "<a/>".
void XmlTree::Reset(const std::string& rootName)
{
    m_document = XmlElement();
    m_document.children.emplace_back();
    m_document.children.back().name = rootName;
    m_version = "1.0";
    m_encoding.clear();
    m_standalone = -1;
}

XmlElement* XmlTree::Root()
{
    // Comments and instructions before the root sit in the same list and are passed over.
    for (XmlElement& node : m_document.children)
        if (node.IsElement())
            return &node;
    return nullptr;
}

const XmlElement* XmlTree::Root() const
{
    return const_cast<XmlTree*>(this)->Root();
}

bool XmlTree::Write(const std::string& path, std::string& error) const
{
    std::string out = "<?xml version=\"" + m_version + "\"";
    if (!m_encoding.empty())
        out += " encoding=\"" + m_encoding + "\"";
    if (m_standalone >= 0)
        out += m_standalone ? " standalone=\"yes\"" : " standalone=\"no\"";
    out += "?>\n";
    for (const XmlElement& node : m_document.children) {
        WriteNode(out, node);
        // White space outside the root is dropped on reading, so each top-level node gets a line
        // of its own here.
        out += "\n";
    }

    // Beside the target, so that both are on one file system and the rename replaces the old file
    // in a single step.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(&temporary[0]);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat existing;
    // mkstemp creates the file for its owner alone; it takes the permissions of the file it
    // replaces, or 0644 when there is none.
    fchmod(descriptor, stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644);
    size_t written = 0;
    while (written < out.size()) {
        const ssize_t step = ::write(descriptor, out.data() + written, out.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            break;
        written += size_t(step);
    }
    // Synced before the rename, so that a crash does not leave the target's name on data that
    // never reached the disk.
    const bool complete = written == out.size() && fsync(descriptor) == 0;
    // Saved now because close may change errno.
    const int writeError = errno;
    // close comes first so that it runs in every case; the rename is reached only when all the
    // bytes were written and synced.
    if (close(descriptor) != 0 || !complete || std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(complete ? errno : writeError);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Drops the control characters that XML 1.0 cannot hold even as references: "a", byte 0x01, "b"
// becomes "ab". The unsigned comparison keeps UTF-8 bytes from 0x80 up, which a signed char would
// make negative.
std::string XmlTree::CleanText(const std::string& text)
{
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
            clean += c;
    return clean;
}

} // namespace platform
