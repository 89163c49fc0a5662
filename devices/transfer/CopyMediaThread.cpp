#include "devices/transfer/CopyMediaThread.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/ImportCounts.h"
#include "core/NodeRegistry.h"
#include "core/ZoltNode.h"

#include <wx/filefn.h>

#include <memory>

namespace {

const int kPhotoBit = 1;
const int kVideoBit = 2;
const int kMusicBit = 4;

// How often a walk waiting for the library's list looks again.
const int kFillPollMs = 20;

} // namespace

CopyMediaThread::CopyMediaThread(ZoltNode* target, int mediaMask)
    : m_library(GetNodeRegistry() ? GetNodeRegistry()->GetLibraryNode() : nullptr),
      m_target(target),
      m_mediaMask(mediaMask)
{
}

wxThread::ExitCode CopyMediaThread::Entry()
{
    if (!m_library || !m_target)
        return 0;
    const struct
    {
        int bit;
        int mediaType;
    } passes[] = {{kPhotoBit, ContentItem::MEDIA_PHOTO},
                  {kMusicBit, ContentItem::MEDIA_MUSIC},
                  {kVideoBit, ContentItem::MEDIA_VIDEO}};
    for (const auto& pass : passes) {
        // Every type is loaded, chosen or not: the library keeps its lists
        // once loaded, so this costs nothing for lists already shown.
        ContentList* list = m_library->LoadMedia(pass.mediaType, nullptr, true);
        if ((m_mediaMask & pass.bit) && list)
            CopyList(*list, pass.mediaType, pass.bit);
        PostRefresh();
    }
    // Also after a stop: the view shows what was copied until then.
    Post(wxEVT_REFRESH_CURRENT_VIEW);
    return 0;
}

void CopyMediaThread::CopyList(ContentList& list, int mediaType, int mediaBit)
{
    while (m_library->IsListFilling(mediaType) && !TestDestroy())
        wxMilliSleep(kFillPollMs);
    for (int i = 0; i < list.GetCount() && !TestDestroy(); ++i) {
        ContentItem* shown = list.GetItem(i);
        if (!shown)
            break;
        // The GUI may drop the row meanwhile; the copy works on its own item.
        std::unique_ptr<ContentItem> item(shown->Clone());
        if (CopyItem(item.get()))
            CountCopied(mediaBit);
    }
}

void CopyMediaThread::OnExit()
{
    LeaveRegistry();
    Post(wxEVT_COPY_TO_DEVICE_DONE);
}

bool CopyMediaThread::ConfirmExit()
{
    std::lock_guard<std::mutex> wait(m_copyLock);
    return true;
}

bool CopyMediaThread::CopyItem(ContentItem* item)
{
    std::lock_guard<std::mutex> hold(m_copyLock);
    const wxString path = m_target->GetTargetPath(item);
    // Never over a file that is already there.
    if (path.empty() || wxFileExists(path) || wxDirExists(path))
        return false;
    return m_target->TransferItem(item);
}

void CopyMediaThread::CountCopied(int mediaBit)
{
    if (TestDestroy())
        return;
    if (mediaBit == kPhotoBit)
        ++m_photos;
    else if (mediaBit == kVideoBit)
        ++m_videos;
    else
        ++m_songs;
    ++m_copied;
    if (!m_sink)
        return;
    auto* counts = new ImportCounts;
    counts->m_photos = m_photos;
    counts->m_videos = m_videos;
    counts->m_songs = m_songs;
    Post(wxEVT_IMPORT_COUNTS, counts);
}

void CopyMediaThread::PostRefresh()
{
    if (m_copied >= 1 && !TestDestroy())
        Post(wxEVT_REFRESH_CURRENT_VIEW);
}

void CopyMediaThread::Post(const wxEventType& type, void* clientData)
{
    PostMediaRunEvent(m_sink, type, clientData);
}
