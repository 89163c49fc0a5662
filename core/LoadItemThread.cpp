#include "core/LoadItemThread.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/ThreadRegistry.h"

namespace {

const int kThumbnailSize = 320;
const int kMaxThumbnails = 700;
const int kItemsPerNotice = 5;

} // namespace

LoadItemThread::LoadItemThread(ContentList* list, wxEvtHandler* sink)
    : m_list(list)
    , m_sink(sink)
{
}

wxThread::ExitCode LoadItemThread::Entry()
{
    int held = m_list->CountThumbnails();
    int unannounced = 0;
    for (;;) {
        ContentItem* item = m_list->BeginLoad();
        if (!item)
            break;
        if (TestDestroy()) {
            m_list->EndLoad();
            break;
        }
        // A view asked for it (a cell on screen): it is shown as soon as it is loaded.
        const bool asked = item->GetLoadPriority() >= ContentItem::PRIORITY_RAISED;
        if (!item->HasThumbnail()) {
            if (item->LoadThumbnail(kThumbnailSize, kThumbnailSize)) {
                ++held;
            } else if (!TestDestroy()) {
                // Also flags an item without owner, which would otherwise be
                // picked again forever; a load cut short by the stop is left
                // for the next loader.
                item->SetThumbnailFailed(true);
            }
        }
        const bool enough = held > kMaxThumbnails && item->GetLoadPriority() < ContentItem::PRIORITY_RAISED;
        m_list->EndLoad();
        if (enough)
            break;
        if (asked || ++unannounced == kItemsPerNotice) {
            PostLoaded();
            unannounced = 0;
        }
    }
    if (!TestDestroy())
        PostLoaded();
    return nullptr;
}

void LoadItemThread::OnExit()
{
    m_list->OnLoaderEnded(this);
    LeaveRegistry();
}

void LoadItemThread::PostLoaded()
{
    if (!m_sink)
        return;
    wxCommandEvent event(wxEVT_THUMBNAILS_LOADED, -1);
    event.SetEventObject(m_sink);
    event.SetClientData(m_list);
    event.SetExtraLong(m_list->GetSerial());
    wxPostEvent(m_sink, event);
}
