#pragma once
// A song with the fields of its tags. A song counts as tag-cleaned (its tags
// came from the online lookup) exactly while its comment holds the label
// "%%CleanedByAMG%%", which travels with the comment into the file's tags and
// the database.

#include "core/ContentItem.h"

#include <wx/image.h>

// The label of a cleaned song's comment.
extern const wxString kCleanedLabel;

class CISong : public ContentItem
{
public:
    CISong();
    explicit CISong(const wxString& path);

    ContentItem* Clone() const override;
    // All fields but the cached genre picture, which the copy asks again.
    void CopyTo(ContentItem* target) const override;
    // Also searches artist, genre, album, composer, comment, year, album
    // artist and the file's extension.
    bool Matches(const wxString& upperSearch) const override;
    // Whether the owner can open the song.
    bool CanPlay() override;
    // Only files whose tags can be written (mp3, wma, ogg, flac, m4p, m4a).
    bool IsEditable() override;
    bool LoadDetails() override;
    // On: appends the label unless the comment holds it; off: removes every
    // occurrence.
    void SetTagsCleaned(bool cleaned) override;
    bool AreTagsCleaned() const override;

    // Stores the song's fields through the owner; into the file's tags only
    // when asked and the song is editable.
    virtual bool SaveTags(bool intoFile);

    // The text setters ignore null.
    wxString GetAlbum() const { return m_album; }
    void SetAlbum(const wxChar* album);
    wxString GetArtist() const { return m_artist; }
    void SetArtist(const wxChar* artist);
    wxString GetAlbumArtist() const { return m_albumArtist; }
    void SetAlbumArtist(const wxChar* albumArtist);
    wxString GetGenre() const { return m_genre; }
    // Also forgets the cached genre picture.
    void SetGenre(const wxChar* genre);
    // The library's picture path (or picture name) for the genre, asked once
    // per genre.
    wxString GetGenreImagePath();
    wxString GetComposer() const { return m_composer; }
    void SetComposer(const wxChar* composer);
    wxString GetYear() const { return m_year; }
    void SetYear(const wxChar* year);
    // The comment as stored, label included.
    wxString GetComment() const { return m_comment; }
    // A cleaned song keeps its label under a new comment.
    void SetComment(const wxString& comment);
    // The comment without the first label.
    wxString GetCommentWithoutMarker() const;
    // Whole seconds.
    int GetDuration() const { return m_duration; }
    void SetDuration(int seconds) { m_duration = seconds; }
    // Kilobits per second.
    int GetBitRate() const { return m_bitRate; }
    void SetBitRate(int bitRate) { m_bitRate = bitRate; }
    int GetTrack() const { return m_track; }
    void SetTrack(int track) { m_track = track; }

    // The cover file the library records for the song's album; empty without
    // owner or cover.
    wxString GetCoverPath() const;
    // The cover picture, or an invalid image.
    wxImage GetCoverImage() const;
    // Makes the picture in the file (any type), or the image, the album's
    // cover, unless the album has one already. False without owner.
    bool SetCoverFromFile(const wxString& fileName);
    bool SetCoverImage(const wxImage& image);
    // The user changed the album's cover for this song: the next save of its
    // tags puts the library's cover (or none) into the file in place of the
    // picture the file holds.
    bool IsCoverChanged() const { return m_coverChanged; }
    void SetCoverChanged(bool changed) { m_coverChanged = changed; }

    // The tags edited since the song was read. A save into the file writes
    // these alone, onto the file's tags as they are then: the file may have
    // been replaced under the library since.
    enum Tag
    {
        TAG_TITLE = 1 << 0,
        TAG_ARTIST = 1 << 1,
        TAG_ALBUM = 1 << 2,
        TAG_ALBUM_ARTIST = 1 << 3,
        TAG_COMPOSER = 1 << 4,
        TAG_GENRE = 1 << 5,
        TAG_YEAR = 1 << 6,
        TAG_COMMENT = 1 << 7,
        TAG_TRACK = 1 << 8
    };
    int GetEditedTags() const { return m_editedTags; }
    // Adds the tags whose values differ from before's.
    void NoteEditsSince(const CISong& before);
    void ClearEditedTags() { m_editedTags = 0; }

private:
    wxString m_album;
    wxString m_artist;
    wxString m_albumArtist;
    wxString m_genre;
    wxString m_genreImagePath;
    int m_duration = 0;
    int m_bitRate = 0;
    int m_track = 0;
    wxString m_composer;
    wxString m_year;
    wxString m_comment;
    bool m_coverChanged = false;
    int m_editedTags = 0;
};
