#pragma once
// Copies the library's photos, then its songs, then its videos (those of the
// chosen types) onto a device node, through the device's own target-path and
// transfer operations, which decide where each file lands. A file already at
// its target path is left alone and not counted.
//
// Reports to its sink by posted events: wxEVT_IMPORT_COUNTS (heap
// ImportCounts, deleted by the receiver) after each copied item,
// wxEVT_REFRESH_CURRENT_VIEW after each media type that copied something and
// once at the end, and wxEVT_COPY_TO_DEVICE_DONE from its exit hook. A stop
// takes effect after the item in progress; the final refresh and the done
// event still come.
//
// Each library list is walked once the library has finished filling it.

#include "core/VDThread.h"

#include <wx/event.h>

#include <mutex>

class ContentItem;
class ContentList;
class ZoltNode;

class CopyMediaThread : public VDThread
{
public:
    // mediaMask: photo 1, video 2, music 4. The library node is looked up now.
    CopyMediaThread(ZoltNode* target, int mediaMask);

    // Before the start.
    void SetEventSink(wxEvtHandler* sink) { m_sink = sink; }

    // Waits for the item being copied, then answers yes: the copy never asks.
    bool ConfirmExit() override;
    bool IsUsingNode(const ZoltNode* node) const override { return node == m_target || node == m_library; }

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    // Once the library has filled the list: each item until a stop.
    void CopyList(ContentList& list, int mediaType, int mediaBit);
    bool CopyItem(ContentItem* item);
    void CountCopied(int mediaBit);
    void PostRefresh();
    void Post(const wxEventType& type, void* clientData = nullptr);

    ZoltNode* m_library;
    ZoltNode* m_target;
    int m_mediaMask;
    wxEvtHandler* m_sink = nullptr;
    int m_copied = 0;
    int m_photos = 0;
    int m_videos = 0;
    int m_songs = 0;
    std::mutex m_copyLock;
};
