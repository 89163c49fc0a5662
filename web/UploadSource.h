#pragma once
// The file an upload reads an item from: the item's own path when it lies on
// a local node (a disk, a drive or the library), else a temporary "ZMI" copy
// in the system's temporary folder, made through the uploading node (so that
// stopping its transfer stops the copy) and deleted with this object. The
// name and type are the item's own, since a temporary copy has neither.

#include <wx/string.h>

#include <string>

class ContentItem;
class ZoltNode;

class UploadSource
{
public:
    UploadSource(ZoltNode* uploader, ContentItem* item);
    ~UploadSource();
    UploadSource(const UploadSource&) = delete;
    UploadSource& operator=(const UploadSource&) = delete;

    // False when the copy could not be made.
    bool IsOk() const { return !m_path.empty(); }
    const wxString& GetPath() const { return m_path; }
    // The item's file name, without folder.
    const wxString& GetName() const { return m_name; }
    // The file's type by that name, else the item's own.
    const wxString& GetMimeType() const { return m_mimeType; }
    // The whole file; false when it cannot be read completely.
    bool ReadAll(std::string& bytes) const;

private:
    wxString m_path;
    wxString m_name;
    wxString m_mimeType;
    bool m_copy = false;
};
