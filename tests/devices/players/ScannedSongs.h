#pragma once
// What a player's library scan hands the tests' callback: the songs it read,
// in order, and how many reports named another player than the one scanned.

#include "core/CISong.h"
#include "devices/players/PlayerCodes.h"

#include <wx/string.h>

#include <vector>

namespace test {

struct ScannedSongs
{
    explicit ScannedSongs(int player) : playerType(player) {}
    ~ScannedSongs()
    {
        for (CISong* song : songs)
            delete song;
    }
    ScannedSongs(const ScannedSongs&) = delete;
    ScannedSongs& operator=(const ScannedSongs&) = delete;

    // The first song of that title, or null.
    CISong* Titled(const wxString& title)
    {
        for (CISong* song : songs)
            if (song->GetTitle() == title)
                return song;
        return nullptr;
    }

    // The scan's callback; userData is the ScannedSongs. Keeps every song.
    static bool Keep(int type, int message, int, CISong* song, void* userData)
    {
        auto* scanned = static_cast<ScannedSongs*>(userData);
        if (type != scanned->playerType)
            ++scanned->wrongType;
        if (message == kScanTrack)
            scanned->songs.push_back(song);
        return message == kScanTrack;
    }

    int playerType;
    std::vector<CISong*> songs;
    int wrongType = 0;
};

} // namespace test
