#pragma once
// The local file an upload sends: the item's own file when its owner keeps
// files on this computer (the disk kind bit: disks, drives, the library),
// else a copy read through the owner into a new temporary file named from
// "ZMI", which goes when the holder does.

#include <wx/string.h>

class ContentItem;
class ZoltNode;

class UploadFile
{
public:
    // target copies the item (its transfer stop breaks the copy off).
    UploadFile(ZoltNode* target, ContentItem* item);
    ~UploadFile();
    UploadFile(const UploadFile&) = delete;
    UploadFile& operator=(const UploadFile&) = delete;

    bool IsOk() const { return !m_path.empty(); }
    const wxString& GetPath() const { return m_path; }
    bool IsTemporary() const { return m_temporary; }
    // The file's type by the item's own name (a temporary copy has none).
    const wxString& GetMimeType() const { return m_mimeType; }
    // The item's file name, without folder.
    const wxString& GetName() const { return m_name; }

private:
    wxString m_path;
    wxString m_mimeType;
    wxString m_name;
    bool m_temporary = false;
};
