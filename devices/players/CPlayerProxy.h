#pragma once
// One media player's library as the monitor sees it. The base answers
// kPlayerNotOffered to every library operation, so a player implements only
// what it offers.
//
// A player object belongs to the thread that made it (the owner, the GUI
// thread) and answers kPlayerWrongThread to a call from any other thread. A
// proxy called there asks the owner, through CallOnOwnerThread, for a handle
// made for the calling thread and repeats the call through it. The request
// lock is held over the request and every use of the handle it brought.

#include "devices/players/PlayerCodes.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <mutex>
#include <thread>

class CScanThreadInfo;

// A player object's grant to one thread; what it holds is the player's own.
using PlayerHandle = std::shared_ptr<void>;

class CPlayerProxy
{
public:
    explicit CPlayerProxy(int playerType);
    virtual ~CPlayerProxy();
    CPlayerProxy(const CPlayerProxy&) = delete;
    CPlayerProxy& operator=(const CPlayerProxy&) = delete;

    // Keeps the second value; 0.
    virtual int Create(long first, long second);
    virtual void Close();

    // Reports every track (kScanTrack), deleting the songs the callback
    // refuses, and answers kPlayerScanStopped as soon as the record asks to
    // stop after an item, 0 at the end.
    virtual int ScanLibrary(PlayerScanCallback callback, void* userData, CScanThreadInfo* record);
    virtual int GetTrackCount(long& count);
    virtual int AddFile(CISong* song);
    virtual int AddFiles(const wxArrayString& paths);
    virtual int RemoveTrack(const wxString& name, const wxString& location);
    virtual int FindTrack(const wxString& name, const wxString& location);
    virtual int ReadTrackInfo(const wxString& name, const wxString& location, CISong* song);
    virtual int WriteTrackInfo(const wxString& name, const wxString& location, CISong* song);
    virtual int ListPlaylists(wxArrayString& names);
    virtual int CreatePlaylist(const wxString& name);
    virtual int DeletePlaylist(const wxString& name);
    virtual int ListPlaylistTracks(const wxString& name, wxArrayString& locations);
    virtual int AddTrackToPlaylist(const wxString& playlist, const wxString& path);
    virtual int RemoveTrackFromPlaylist(const wxString& playlist, const wxString& name, const wxString& location);
    virtual int ListGenres(wxArrayString& names);
    virtual int ListGenreTracks(const wxString& genre, wxArrayString& names);
    virtual int ListAlbums(wxArrayString& names);
    virtual int ListAlbumTracks(const wxString& album, wxArrayString& names);
    virtual int ListArtists(wxArrayString& names);
    virtual int ListArtistTracks(const wxString& artist, wxArrayString& names);
    virtual int BringPlayerToFront(bool flag);

    int GetPlayerType() const { return m_playerType; }
    long GetCreationValue() const { return m_creationValue; }

    // On the owner thread: makes the player's handle for caller.
    // kPlayerNotImplemented in the base.
    virtual int32_t MarshalPlayerInterface(std::thread::id caller, PlayerHandle& handle);
    // Asks the owner thread for a handle for this thread: 0 with the handle,
    // or kPlayerFail when the owner did not answer in time.
    int32_t CallOnOwnerThread(CPlayerProxy* proxy, PlayerHandle& handle);

    // Held over a request to the owner and the use of the handle it brought.
    std::mutex& GetRequestLock() { return m_requestLock; }

protected:
    // An operation's first call on the player object: straight, and off the
    // owner thread again with a grant the owner made for this thread, kept
    // in handle for the operation's later calls. handOverFailed, when not 0,
    // is answered in place of a failed hand-over's own result.
    template <typename FirstCall>
    int32_t CallPlayer(FirstCall call, PlayerHandle& handle, int handOverFailed = 0)
    {
        const int32_t direct = call(nullptr);
        if (direct != kPlayerWrongThread)
            return direct;
        int32_t asked;
        {
            std::lock_guard<std::mutex> lock(m_requestLock);
            asked = CallOnOwnerThread(this, handle);
        }
        if (asked != kPlayerDone || !handle)
            return handOverFailed ? handOverFailed : asked != kPlayerDone ? asked : kPlayerFail;
        return call(Grant(handle));
    }
    static const platform::PlayerGrant* Grant(const PlayerHandle& handle)
    {
        return static_cast<const platform::PlayerGrant*>(handle.get());
    }

private:
    const int m_playerType;
    long m_creationValue = 0;
    std::mutex m_requestLock;
};
