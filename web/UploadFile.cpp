/*
 * Resolves an item to a path that can be opened locally, all in the constructor; the getters only
 * report the outcome, and an empty path means there is nothing to send.
 */
#include "web/UploadFile.h"

#include "core/ContentItem.h"
#include "core/MediaFileTypes.h"
#include "core/ZoltNode.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

UploadFile::UploadFile(ZoltNode* target, ContentItem* item)
{
    if (!target || !item)
        return;
    const wxString path = item->GetPath();
    // A web item's path is an address: its name is what follows the last "/".
    m_name = path.AfterLast('/');
    // In a path with backslashes the first cut changes nothing: "a\b.mp4" becomes "b.mp4" only
    // here.
    m_name = m_name.AfterLast(wxFileName::GetPathSeparator());
    m_mimeType = GetFileMimeType(m_name);
    if (m_mimeType.empty())
        m_mimeType = item->GetMimeType();
    ZoltNode* owner = item->GetOwner();
    if (owner && (owner->GetKindBits() & ZoltNode::KIND_DISK)) {
        m_path = path;
        return;
    }
    wxLogNull quiet;
    wxString copy = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + wxFileName::GetPathSeparator() + wxS("ZMI"));
    if (copy.empty())
        return;
    m_temporary = true;
    // A failed copy is removed at once, because m_path stays empty and the destructor then skips
    // it.
    if (!target->CopyItemToFile(item, copy)) {
        wxRemoveFile(copy);
        return;
    }
    m_path = copy;
}

UploadFile::~UploadFile()
{
    if (m_temporary && !m_path.empty()) {
        wxLogNull quiet;
        wxRemoveFile(m_path);
    }
}
