/*
 * Holds the steps that lookup threads share: clearing the cancel state, asking before the
 * application exits, and cutting the song list into batches. SortItemsByAlbum has to run before
 * PrepareBatch, because a batch grows only over neighbouring songs of one album. A cancel travels
 * through the progress callback, which the batch steps poll, and through the lookup client.
 */
#include "properties/FingerprintThread.h"

#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/ProgressCallback.h"
#include "core/UserInterface.h"
#include "properties/MultiFingerprintManager.h"
#include "properties/lookup/RoviSongLookup.h"

#include <wx/intl.h>

FingerprintThread::FingerprintThread(wxWindow* sink, ContentList* items, ProgressCallback* progress,
                                     RoviSongLookup* lookup)
    : m_items(items), m_sink(sink), m_progress(progress), m_lookup(lookup)
{
    // A callback left cancelled by an earlier run would stop this one at its first check.
    if (m_progress) {
        m_progress->m_cancelled = false;
        m_progress->SetOffset(0);
    }
}

bool FingerprintThread::ConfirmExit()
{
    if (ShowMessageBox(_("Tag cleaning is not done. Are you sure you want to terminate the application?"),
                       _("Confirm Exit"), wxYES_NO) != wxYES)
        return false;
    if (m_progress)
        m_progress->Cancel();
    // The batch steps notice the flag set above; this stops an exchange already under way.
    if (m_lookup)
        m_lookup->Cancel();
    return true;
}

void FingerprintThread::SortItemsByAlbum()
{
    if (m_items)
        m_items->Sort(&MultiFingerprintManager::CompareByAlbum, m_items, true);
}

bool FingerprintThread::PrepareBatch(std::vector<wxString>& paths, int count, int start, int& end, int batchSize)
{
    auto stopped = [this] { return ProgressCallback::IsCancelled(m_progress) || TestDestroy(); };
    paths.clear();
    for (int i = start; i < end; ++i) {
        if (stopped())
            return false;
        ContentItem* item = m_items->GetItem(i);
        if (item->ShouldReloadDetails())
            item->LoadDetails();
        const bool fetch = item->NeedsDownload();
        if (m_progress && fetch)
            m_progress->SetItemName(wxString::Format(_("Retrieving file %d of %d"), i + 1, count).wc_str());
        paths.push_back(item->GetLocalPath());
    }
    // An album's songs stay in one batch, up to twice the batch size.
    while (end < count && end < start + 2 * batchSize && !stopped()) {
        // With start 0, end 50 and batchSize 50, an album on songs 45 to 60 moves end to 61; a
        // longer one is cut at 100.
        const auto* previous = dynamic_cast<const CISong*>(m_items->GetItem(end - 1));
        auto* next = dynamic_cast<CISong*>(m_items->GetItem(end));
        if (!previous || !next || next->GetAlbum().empty() || next->GetAlbum() != previous->GetAlbum())
            break;
        paths.push_back(next->GetLocalPath());
        ++end;
    }
    return true;
}
