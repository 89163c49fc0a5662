#pragma once
// The tags of one save of a server's song or video: what the server holds
// (gathered from DlnaBrowseMetadata by the Collect... callbacks, with the
// list as context) beside what the item holds now, and the two tag value
// lists of ContentDirectory's UpdateObject made from the changes.

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

class ContentItem;

struct DlnaTagChange
{
    // "upnp:genre", or "res@duration" for an attribute of the resource.
    wxString name;
    // Empty when the server has none.
    wxString current;
    bool hasNew = false;
    wxString newValue;
    // Both values as they go into the lists.
    wxString escapedCurrent;
    wxString escapedNew;

    // A new value that differs from the current one.
    bool IsChanged() const { return hasNew && newValue != current; }
};

class DlnaTagChangeList
{
public:
    explicit DlnaTagChangeList(ContentItem* item) : m_item(item) {}

    ContentItem* GetItem() const { return m_item; }
    std::vector<DlnaTagChange>& GetChanges() { return m_changes; }
    // The first change of that name, or null.
    DlnaTagChange* Find(const wxString& name);
    DlnaTagChange& Add(const wxString& name, const wxString& current);
    // A change for a tag the server did not report, when the item has a value.
    void AddMissing(const wxString& name, const wxString& value);

    // The CurrentTagValue and NewTagValue arguments: one fragment per changed
    // tag, comma-separated, an empty fragment where the server has no value;
    // false when nothing changed.
    bool BuildArguments(std::string& current, std::string& newValues);

private:
    ContentItem* m_item;
    std::vector<DlnaTagChange> m_changes;
};

// XML-escaped, then a backslash before each '\' and ',' (the separators of a
// tag value list).
wxString EscapeTagValue(const wxString& value);
// "H:MM:SS", as DIDL writes a resource's duration.
wxString FormatDlnaDuration(int seconds);

// DlnaPropertyCallback and DlnaResourceCallback with a DlnaTagChangeList.
void CollectSongTag(const char* name, const char* value, void* list);
void CollectVideoTag(const char* name, const char* value, void* list);
void CollectVideoDuration(int32_t index, const char* url, const char* name, const char* value, void* list);
