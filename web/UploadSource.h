#pragma once
// The file an upload reads an item from: the item's own path when it lies on
// a local node (a disk, a drive or the library), else a temporary "ZMI" copy
// in the system's temporary folder, made through the uploading node (so that
// stopping its transfer stops the copy) and deleted with this object.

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
    // The whole file; false when it cannot be read completely.
    bool ReadAll(std::string& bytes) const;

private:
    wxString m_path;
    bool m_copy = false;
};
