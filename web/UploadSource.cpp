#include "web/UploadSource.h"

#include "core/ContentItem.h"
#include "core/ZoltNode.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

UploadSource::UploadSource(ZoltNode* uploader, ContentItem* item)
{
    if (!item)
        return;
    const ZoltNode* owner = item->GetOwner();
    if (owner && (owner->GetKindBits() & ZoltNode::KIND_DISK)) {
        m_path = item->GetPath();
        return;
    }
    wxString copy = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + wxFileName::GetPathSeparator() +
                                                   wxS("ZMI"));
    if (copy.empty())
        return;
    if (!uploader || !uploader->CopyItemToFile(item, copy)) {
        wxRemoveFile(copy);
        return;
    }
    m_path = copy;
    m_copy = true;
}

UploadSource::~UploadSource()
{
    if (m_copy)
        wxRemoveFile(m_path);
}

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
