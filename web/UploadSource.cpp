/*
 * Finds or makes a local file for an item while constructing, then hands out its path or its
 * bytes; an empty path stands for failure, and ReadAll then returns false.
 */
#include "web/UploadSource.h"

#include "core/ContentItem.h"
#include "core/MediaFileTypes.h"
#include "core/ZoltNode.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

UploadSource::UploadSource(ZoltNode* uploader, ContentItem* item)
{
    if (!item)
        return;
    const wxString path = item->GetPath();
    // A web item's path is an address: its name is what follows the last "/".
    m_name = path.AfterLast('/').AfterLast(wxFileName::GetPathSeparator());
    m_mimeType = GetFileMimeType(m_name);
    if (m_mimeType.empty())
        m_mimeType = item->GetMimeType();
    const ZoltNode* owner = item->GetOwner();
    if (owner && (owner->GetKindBits() & ZoltNode::KIND_DISK)) {
        m_path = path;
        return;
    }
    wxLogNull quiet;
    wxString copy = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + wxFileName::GetPathSeparator() +
                                                   wxS("ZMI"));
    if (copy.empty())
        return;
    if (!uploader || !uploader->CopyItemToFile(item, copy)) {
        wxRemoveFile(copy);
        return;
    }
    m_path = copy;
    // Set only after a successful copy, so the destructor does not delete the item's own file.
    m_copy = true;
}

UploadSource::~UploadSource()
{
    if (m_copy) {
        wxLogNull quiet;
        wxRemoveFile(m_path);
    }
}

// The read must fill the length taken beforehand exactly; an empty file succeeds without one.
// After a short read bytes keeps its full size, so its content counts only when the result is
// true.
bool UploadSource::ReadAll(std::string& bytes) const
{
    bytes.clear();
    wxFFile file(m_path, "rb");
    if (m_path.empty() || !file.IsOpened())
        return false;
    const wxFileOffset length = file.Length();
    if (length < 0)
        return false;
    bytes.resize(static_cast<size_t>(length));
    return length == 0 || file.Read(&bytes[0], bytes.size()) == bytes.size();
}
