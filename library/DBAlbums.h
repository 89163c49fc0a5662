#pragma once
// Photo albums, video albums and playlists: a master table naming each group
// and a member table linking group ids to media row ids. The kind chosen
// before an operation selects the pair. Groups are addressed by name, members
// by file path.

#include "core/DBTable.h"

class CISong;
class CIVideo;
struct PictureRecord;

struct AlbumRecord
{
    int id = -1;
    wxString name;
};

class DBAlbums : public DBTable
{
public:
    enum Kind
    {
        KindPhoto = 1,
        KindVideo = 2,
        KindPlaylist = 3
    };

    explicit DBAlbums(LibraryDatabase* holder);

    // 1 photo albums, 2 video albums, 3 playlists; other values change nothing.
    void SetKind(int kind);

    bool LoadAlbumNames(bool sorted);
    bool GetNextAlbum(AlbumRecord& record);
    // Exact, case-sensitive match.
    bool FindAlbum(const wxString& name, AlbumRecord& record);
    // False when the name exists already.
    bool CreateAlbum(const wxString& name);
    // Drops the members first, then the group.
    bool DeleteAlbum(const wxString& name);

    // Members by file path. Each of these first sets the kind it names.
    // Adding a member twice keeps one membership and answers true.
    bool AddToPhotoAlbum(const wxString& path, const wxString& name);
    bool AddToVideoAlbum(const wxString& path, const wxString& name);
    bool AddToPlaylist(const wxString& path, const wxString& name);
    bool RemoveFromPhotoAlbum(const wxString& path, const wxString& name);
    bool RemoveFromVideoAlbum(const wxString& path, const wxString& name);
    bool RemoveFromPlaylist(const wxString& path, const wxString& name);
    // A member of the current kind by row ids; held once, as above.
    bool AddMemberById(int albumId, int contentId);

    // Members of a group of the current kind as whole media rows, in the
    // order they were added. A member whose row is missing ends the listing;
    // one whose file is gone comes back with its removed flag set (photos)
    // or an empty path (videos, songs).
    bool SelectAlbumMembers(const wxString& name);
    bool GetNextPhotoMember(PictureRecord& record);
    bool GetNextVideoMember(CIVideo& video);
    bool GetNextSongMember(CISong& song);

    bool IsInAlbum(int albumId, int contentId);
    // Drops every membership of one media row in the current kind.
    bool RemoveContentFromAll(int contentId);

    // The group's id and the media row's id of a path; false when either is
    // missing. Each sets the kind it names.
    bool GetPhotoMembershipIds(const wxString& path, const wxString& name, int& albumId, int& contentId);
    bool GetVideoMembershipIds(const wxString& path, const wxString& name, int& albumId, int& contentId);
    bool GetSongMembershipIds(const wxString& path, const wxString& name, int& albumId, int& contentId);

    // Deletes one media row by deleteSql and its memberships of the current
    // kind, in one transaction; true when both ran.
    bool DeleteMediaRow(const wxString& deleteSql, const SQLParams& params, int contentId);

private:
    bool FindGroupFor(const wxString& name, int& albumId);
    // Adds or removes the membership of path in the group; getIds finds both
    // ids and sets the kind.
    using IdsGetter = bool (DBAlbums::*)(const wxString&, const wxString&, int&, int&);
    bool AddMember(IdsGetter getIds, const wxString& path, const wxString& name);
    bool RemoveMember(IdsGetter getIds, const wxString& path, const wxString& name);
    int NextMemberId();

    LibraryDatabase* m_holder;
    wxString m_masterTable;
    wxString m_memberTable;
};
