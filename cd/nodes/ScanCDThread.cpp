/*
 * Fills an audio CD node with songs made from its table of contents. Entry runs Scan, reads what
 * it still needs from the node, releases it and only then posts the notices. Scan takes the album
 * information from the first source that has it and checks for a stop between its steps.
 * CancelLookup comes from another thread and shares m_cancelled and, under m_clientLock, m_client
 * with Scan.
 */
#include "cd/nodes/ScanCDThread.h"

#include "cd/CDToc.h"
#include "cd/nodes/NodeAudioCD.h"
#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/ProgramFolders.h"
#include "properties/lookup/RoviClient.h"
#include "ui/AppState.h"

#include <memory>

namespace {

constexpr int kCoverSize = 200;

// Whole seconds of a length text "minutes:seconds.frames".
int LengthSeconds(const wxString& text)
{
    // "4:33.50" gives 4 * 60 + 33 = 273; the frames are dropped, not rounded. An empty text gives
    // 0.
    long minutes = 0, seconds = 0;
    text.BeforeFirst(wxS(':')).ToLong(&minutes);
    const wxString rest = text.AfterFirst(wxS(':')).BeforeFirst(wxS(':'));
    rest.BeforeFirst(wxS('.')).ToLong(&seconds);
    return static_cast<int>(minutes * 60 + seconds);
}

} // namespace

ScanCDThread::ScanCDThread(NodeAudioCD* node) : m_node(node)
{
}

bool ScanCDThread::IsUsingNode(const ZoltNode* node) const
{
    return node == m_node;
}

void ScanCDThread::CancelLookup()
{
    // The flag is set before the client is looked for. If Scan has not registered its client yet,
    // it finds the flag after doing so and skips the lookup.
    m_cancelled = true;
    std::lock_guard<std::mutex> lock(m_clientLock);
    if (m_client)
        m_client->Cancel();
}

wxThread::ExitCode ScanCDThread::Entry()
{
    bool lookedUp = false;
    const bool whole = Scan(lookedUp);
    // What the last notice needs, read while the node is held.
    NodeAudioCD* node = m_node;
    const bool arrivedWhileRunning = node->ArrivedWhileRunning();
    const bool fromDatabase = node->IsAlbumFromDatabase();
    ContentList* music = node->GetContentList(ContentItem::MEDIA_MUSIC);
    const ContentItem* first = music && music->GetCount() > 0 ? music->GetItem(0) : nullptr;
    // Scan marks the songs as cleaned only after a successful lookup, so the first song tells
    // whether the service knew the disc.
    const bool firstCleaned = first && first->AreTagsCleaned();
    // Nothing of the node is touched after it lets go: it may be gone.
    node->m_scan.Release(this);
    if (!whole || Stopping())
        return 0;
    NodeAudioCD::PostToTopWindow(wxEVT_AUDIO_CD_INFO_CHANGED, node);
    if (IsInternetAvailable() && arrivedWhileRunning && !firstCleaned && !fromDatabase)
        NodeAudioCD::PostToTopWindow(wxEVT_SHOW_AUDIO_CD_INFO, node);
    return 0;
}

bool ScanCDThread::Scan(bool& lookedUp)
{
    const CDToc* toc = m_node->GetToc();
    CDAlbumInfo& album = m_node->GetAlbumInfo();
    ContentList* music = m_node->GetContentList(ContentItem::MEDIA_MUSIC);
    if (!toc || !music)
        return false;
    const int trackCount = static_cast<int>(toc->tracks.size());
    const bool found = m_node->LoadUnknownCDInfo(&album, trackCount);
    if (Stopping())
        return false;
    if (!found && trackCount > 0) {
        auto client = std::make_unique<RoviClient>();
        {
            std::lock_guard<std::mutex> lock(m_clientLock);
            m_client = client.get();
        }
        if (!Stopping()) {
            const AppState* state = GetAppState();
            lookedUp = client->LookupAlbumByToc(&album, toc, state ? state->GetSearchLanguage() : 0, kCoverSize);
        }
        // The pointer is cleared under the lock before the client is destroyed, so CancelLookup
        // cannot reach a dead client.
        std::lock_guard<std::mutex> lock(m_clientLock);
        m_client = nullptr;
    }
    if (Stopping())
        return false;
    if (!found && !lookedUp)
        NodeAudioCD::SetDefaultAlbumInfo(&album, trackCount);

    for (const auto& track : album.GetTracks()) {
        // The table holds only its own tracks; the answer may list more.
        const int position = track->index;
        if (Stopping())
            return false;
        if (position < 0 || position >= trackCount)
            continue;
        // Positions count from 0 but track numbers from 1: position 0 becomes track 1 in both the
        // URL and the song.
        auto song = std::make_unique<CISong>(MakeCdTrackUrl(position + 1, m_node->GetRootPath()));
        song->SetOwner(m_node);
        if (lookedUp)
            song->SetTagsCleaned(true);
        song->SetAlbum(album.albumTitle.wc_str());
        song->SetCoverImage(album.cover);
        song->SetAlbumArtist(album.artist.wc_str());
        song->SetArtist(track->artist.wc_str());
        song->SetComposer(track->composer.wc_str());
        song->SetGenre(track->genre.wc_str());
        song->SetTitle(track->title);
        song->SetYear(album.year.wc_str());
        song->SetDuration(LengthSeconds(toc->tracks[position]->lengthText));
        song->SetTrack(position + 1);
        // Until Add takes the song, the unique_ptr deletes it on a stop. Songs added earlier stay
        // in the list.
        if (Stopping())
            return false;
        music->Add(song.release(), true);
    }
    if (Stopping())
        return false;
    // The node is renamed only once the songs are all in, so a stopped scan leaves its name alone.
    m_node->SetName(album.albumTitle);
    return true;
}

void ScanCDThread::OnExit()
{
    LeaveRegistry();
}
