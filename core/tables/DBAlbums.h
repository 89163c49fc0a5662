#pragma once
// Photo albums, video albums and playlists: a master table naming each group
// and a member table linking group ids to media row ids. The kind chosen
// before an operation selects the pair. Groups are addressed by name, members
// by file path.

#include "core/DBTable.h"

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

    // Adding a member twice keeps one membership and answers true.
    bool AddToPhotoAlbum(const wxString& path, const wxString& name);
    bool RemoveFromPhotoAlbum(const wxString& path, const wxString& name);

    // Members as whole media rows, in the order they were added. A member
    // whose row is missing ends the listing; one whose file is gone comes
    // back with its removed flag set.
    bool SelectAlbumMembers(const wxString& name);
    bool GetNextPhotoMember(PictureRecord& record);

    bool IsInAlbum(int albumId, int contentId);
    // Drops every membership of one media row in the current kind.
    bool RemoveContentFromAll(int contentId);

    bool GetPhotoMembershipIds(const wxString& path, const wxString& name, int& albumId, int& contentId);

    // Deletes one media row by deleteSql and its memberships of the current
    // kind, in one transaction; true when both ran.
    bool DeleteMediaRow(const wxString& deleteSql, const SQLParams& params, int contentId);

private:
    bool FindGroupFor(const wxString& name, int& albumId);
    bool AddMember(const wxString& memberTable, int albumId, int contentId);
    bool RemoveMember(const wxString& memberTable, int albumId, int contentId);
    int NextMemberId();

    LibraryDatabase* m_holder;
    wxString m_masterTable;
    wxString m_memberTable;
};
