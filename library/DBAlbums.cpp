/*
 * Keeps named groups of photos, videos or songs, each kind in a master table of group names and a
 * member table of id pairs. SetKind picks the pair by setting two table names, and later
 * statements are built from those names, so the kind has to be right before a call. The path-based
 * calls go through a getter that sets the kind and resolves path and name to ids for the shared
 * add or remove. Listings run on this object's own result set, while media rows are read through
 * separate table objects.
 */
#include "library/DBAlbums.h"

#include "core/CISong.h"
#include "core/CIVideo.h"
#include "library/DBMusicTable.h"
#include "library/DBPictureTable.h"
#include "library/DBVideoTable.h"

#include <wx/wxsqlite3.h>

DBAlbums::DBAlbums(LibraryDatabase* holder) : m_holder(holder)
{
    SetTable(holder, wxS("AlbumMaster"));
    // Photo albums are the starting kind, and DBPictureTable::DeletePictureById counts on that: it
    // does not call SetKind.
    SetKind(KindPhoto);
}

// Changes the two names alone. The table that a running listing reads stays as SetTable left it
// until the next lookup or listing.
void DBAlbums::SetKind(int kind)
{
    switch (kind) {
    case KindPhoto:
        m_masterTable = wxS("AlbumMaster");
        m_memberTable = wxS("Album");
        break;
    case KindVideo:
        m_masterTable = wxS("VideoAlbumMaster");
        m_memberTable = wxS("VideoAlbum");
        break;
    case KindPlaylist:
        m_masterTable = wxS("PlaylistMaster");
        m_memberTable = wxS("Playlist");
        break;
    default: break;
    }
}

bool DBAlbums::LoadAlbumNames(bool sorted)
{
    SetTable(m_holder, m_masterTable);
    // upper() makes the order ignore case for plain letters: "beach" comes before "Car", where
    // byte order would put "Car" first.
    return Select(sorted ? wxS("ORDER BY upper(AlbumName)") : wxString());
}

bool DBAlbums::GetNextAlbum(AlbumRecord& record)
{
    wxSQLite3ResultSet* row = NextRow();
    if (!row)
        return false;
    record.id = row->GetInt("AlbumID");
    record.name = row->GetString("AlbumName");
    return true;
}

bool DBAlbums::FindAlbum(const wxString& name, AlbumRecord& record)
{
    // SelectAlbumMembers leaves the object on the member table, so the master table has to be set
    // again here.
    SetTable(m_holder, m_masterTable);
    if (!Select(wxS("WHERE AlbumName = ?"), {name}))
        return false;
    const bool found = GetNextAlbum(record);
    ResetResultSet();
    return found;
}

bool DBAlbums::CreateAlbum(const wxString& name)
{
    AlbumRecord record;
    if (FindAlbum(name, record))
        return false;
    return ExecuteUpdate(wxString::Format(wxS("INSERT INTO %s (AlbumName) VALUES (?)"), m_masterTable), {name});
}

bool DBAlbums::DeleteAlbum(const wxString& name)
{
    AlbumRecord record;
    // The id must be read before the deletes, because member rows know their group by AlbumID and
    // not by name.
    if (!FindAlbum(name, record))
        return false;
    return RunInTransaction([&] {
        ExecuteUpdate(wxString::Format(wxS("DELETE FROM %s WHERE AlbumID = ?"), m_memberTable), {record.id});
        return ExecuteUpdate(wxString::Format(wxS("DELETE FROM %s WHERE AlbumName = ?"), m_masterTable), {name});
    });
}

bool DBAlbums::FindGroupFor(const wxString& name, int& albumId)
{
    AlbumRecord record;
    if (!FindAlbum(name, record))
        return false;
    albumId = record.id;
    return true;
}

bool DBAlbums::AddMember(IdsGetter getIds, const wxString& path, const wxString& name)
{
    int albumId = 0, contentId = 0;
    // The getter runs first and sets the kind, so AddMemberById builds its statement with the
    // matching member table. The && stops before that when either id was not found.
    return (this->*getIds)(path, name, albumId, contentId) && AddMemberById(albumId, contentId);
}

bool DBAlbums::AddMemberById(int albumId, int contentId)
{
    if (IsInAlbum(albumId, contentId))
        return true;
    return ExecuteUpdate(wxString::Format(wxS("INSERT INTO %s (AlbumID, ContentID) VALUES (?, ?)"), m_memberTable),
                         {albumId, contentId});
}

bool DBAlbums::RemoveMember(IdsGetter getIds, const wxString& path, const wxString& name)
{
    int albumId = 0, contentId = 0;
    return (this->*getIds)(path, name, albumId, contentId) &&
           ExecuteUpdate(wxString::Format(wxS("DELETE FROM %s WHERE (AlbumID = ? AND ContentID = ?)"), m_memberTable),
                         {albumId, contentId});
}

bool DBAlbums::GetPhotoMembershipIds(const wxString& path, const wxString& name, int& albumId, int& contentId)
{
    // Must come before FindGroupFor, which looks the name up in the master table of the current
    // kind.
    SetKind(KindPhoto);
    PictureRecord record;
    DBPictureTable pictures(m_holder);
    // The lookup checks the file too. A vanished photo is found but has removed set, so there is
    // no row left to link to.
    if (!pictures.GetPictureByPath(path, record) || record.removed)
        return false;
    contentId = record.id;
    return FindGroupFor(name, albumId);
}

bool DBAlbums::GetVideoMembershipIds(const wxString& path, const wxString& name, int& albumId, int& contentId)
{
    SetKind(KindVideo);
    CIVideo video;
    DBVideoTable videos(m_holder);
    // The whole row is asked for because that read checks the file; an empty path means the file
    // was missing.
    if (!videos.GetVideoByPath(path, &video, true) || video.GetPath().empty())
        return false;
    contentId = video.GetId();
    return FindGroupFor(name, albumId);
}

bool DBAlbums::GetSongMembershipIds(const wxString& path, const wxString& name, int& albumId, int& contentId)
{
    SetKind(KindPlaylist);
    CISong song;
    DBMusicTable songs(m_holder);
    // A song that was moved to where its tags place it is still accepted: the read gives its row
    // the new path, and the id stays the same.
    if (!songs.GetSongByPath(path, &song, true) || song.GetPath().empty())
        return false;
    contentId = song.GetId();
    return FindGroupFor(name, albumId);
}

bool DBAlbums::AddToPhotoAlbum(const wxString& path, const wxString& name)
{
    return AddMember(&DBAlbums::GetPhotoMembershipIds, path, name);
}

bool DBAlbums::AddToVideoAlbum(const wxString& path, const wxString& name)
{
    return AddMember(&DBAlbums::GetVideoMembershipIds, path, name);
}

bool DBAlbums::AddToPlaylist(const wxString& path, const wxString& name)
{
    return AddMember(&DBAlbums::GetSongMembershipIds, path, name);
}

bool DBAlbums::RemoveFromPhotoAlbum(const wxString& path, const wxString& name)
{
    return RemoveMember(&DBAlbums::GetPhotoMembershipIds, path, name);
}

bool DBAlbums::RemoveFromVideoAlbum(const wxString& path, const wxString& name)
{
    return RemoveMember(&DBAlbums::GetVideoMembershipIds, path, name);
}

bool DBAlbums::RemoveFromPlaylist(const wxString& path, const wxString& name)
{
    return RemoveMember(&DBAlbums::GetSongMembershipIds, path, name);
}

bool DBAlbums::SelectAlbumMembers(const wxString& name)
{
    int albumId = 0;
    if (!FindGroupFor(name, albumId))
        return false;
    // From here on NextRow steps through id pairs. The GetNext call has to match the kind, since
    // ContentID 7 would name a different row in Pictures, Videos and Music.
    SetTable(m_holder, m_memberTable);
    return Select(wxS("WHERE AlbumID = ?"), {albumId});
}

int DBAlbums::NextMemberId()
{
    wxSQLite3ResultSet* row = NextRow();
    // -1 marks the end of the listing; the callers take ids from 0 up as real.
    return row ? row->GetInt("ContentID") : -1;
}

bool DBAlbums::GetNextPhotoMember(PictureRecord& record)
{
    const int id = NextMemberId();
    DBPictureTable pictures(m_holder);
    // The media row is read through a table of its own, so this object's result set keeps its
    // place in the listing.
    return id >= 0 && pictures.GetPictureById(id, record);
}

bool DBAlbums::GetNextVideoMember(CIVideo& video)
{
    const int id = NextMemberId();
    DBVideoTable videos(m_holder);
    return id >= 0 && videos.GetVideoById(id, &video, true);
}

bool DBAlbums::GetNextSongMember(CISong& song)
{
    const int id = NextMemberId();
    DBMusicTable songs(m_holder);
    return id >= 0 && songs.GetSongById(id, &song, true);
}

bool DBAlbums::IsInAlbum(int albumId, int contentId)
{
    // A table of its own, so that a member listing in progress is not abandoned.
    DBTable members;
    members.SetTable(m_holder, m_memberTable);
    return members.Select(wxS("WHERE AlbumID = ? AND ContentID = ?"), {albumId, contentId}) && members.NextRow();
}

bool DBAlbums::RemoveContentFromAll(int contentId)
{
    return ExecuteUpdate(wxString::Format(wxS("DELETE FROM %s WHERE ContentID = ?"), m_memberTable), {contentId});
}

bool DBAlbums::DeleteMediaRow(const wxString& deleteSql, const SQLParams& params, int contentId)
{
    // The kind must be set to match deleteSql. With the wrong one, removing video 7 would drop the
    // memberships of photo 7 or song 7.
    return RunInTransaction([&] { return ExecuteUpdate(deleteSql, params) && RemoveContentFromAll(contentId); });
}
