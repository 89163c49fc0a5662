#pragma once
// A recognition client that answers batch lookups itself, so that the batch
// panel and its threads can be run without the service: it records every
// call (its paths, start index, clear flag and when it began) and answers
// each song with one recognised track on the album the test names for it;
// songs given no album are left unrecognised, and those tooShortOf names
// too short. Chosen calls fail. Also the
// panel with that client in place of its own.

#include "core/ContentList.h"
#include "properties/MultiFingerprintManager.h"
#include "properties/lookup/RoviSongLookup.h"

#include <wx/filename.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>

namespace test {

class CountingSongLookup : public RoviSongLookup
{
public:
    struct Call
    {
        std::vector<wxString> paths;
        int startIndex = 0;
        bool clearFirst = false;
        std::chrono::steady_clock::time_point began;
    };

    bool LookupSongs(const std::vector<wxString>& paths, int language, int startIndex, ProgressCallback* progress,
                     bool showNames, bool clearFirst) override
    {
        int number = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.push_back({paths, startIndex, clearFirst, std::chrono::steady_clock::now()});
            number = static_cast<int>(m_calls.size());
        }
        if (clearFirst)
            ClearResults();
        if (failing.count(number))
            return false;
        std::map<wxString, AlbumGroup*> groups;
        std::vector<std::unique_ptr<AlbumGroup>> made;
        std::vector<int> unrecognised;
        std::vector<int> tooShort;
        for (size_t i = 0; i < paths.size(); ++i) {
            const int index = startIndex + static_cast<int>(i);
            const wxString name = wxFileName(paths[i]).GetName();
            const wxString album = albumOf ? albumOf(paths[i]) : wxString();
            if (tooShortOf && tooShortOf(paths[i])) {
                tooShort.push_back(index);
                continue;
            }
            if (album.empty()) {
                unrecognised.push_back(index);
                continue;
            }
            auto track = std::make_unique<TrackMatch>();
            track->batchIndex = index;
            track->title = wxS("Found ") + name;
            track->artists = wxS("Found Artist");
            track->genre = wxS("Ambient");
            track->composers = wxS("Found Composer");
            auto* candidate = new AlbumMatch;
            const std::string key = album.ToStdString();
            candidate->id.assign(key.begin(), key.end());
            candidate->title = album;
            candidate->artist = albumArtist;
            candidate->trackNumber = static_cast<int>(i) + 7;
            candidate->year = wxS("2001");
            if (cover.IsOk())
                candidate->cover = cover;
            track->candidates.push_back(candidate);
            AppendTrack(std::move(track));
            if (!groups.count(album)) {
                made.push_back(std::make_unique<AlbumGroup>());
                made.back()->id = candidate->id;
                made.back()->title = album;
                groups[album] = made.back().get();
            }
            groups[album]->trackIndices.push_back(index);
        }
        for (auto& group : made)
            AppendGroup(std::move(group));
        AppendUnmatchedGroups(unrecognised, tooShort);
        return true;
    }

    std::vector<Call> Calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

    // Set before the run.
    std::set<int> failing;  // call numbers, from 1
    std::function<wxString(const wxString&)> albumOf;
    // Songs too short for a fingerprint, as the service's kit would find.
    std::function<bool(const wxString&)> tooShortOf;
    wxString albumArtist = wxS("Found Band");
    wxImage cover;  // the candidates' cover, as if fetched already

private:
    std::mutex m_mutex;
    std::vector<Call> m_calls;
};

// The batch panel over a CountingSongLookup.
class CountingPanel : public MultiFingerprintManager
{
public:
    CountingPanel(wxWindow* parent, ProgressCallback* progress, bool skipCleaned = false)
        : MultiFingerprintManager(parent, nullptr, progress, skipCleaned)
    {
        auto lookup = std::make_unique<CountingSongLookup>();
        counting = lookup.get();
        SetLookup(std::move(lookup));
    }

    CountingSongLookup* counting;
};

} // namespace test
