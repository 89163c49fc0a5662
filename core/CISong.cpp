/*
 * Holds a song's tag fields and the rules for changing them, while files, covers and stored rows
 * are left to the owner node and ZoltNode. Edits are found by comparing the song with an earlier
 * copy, and the differing fields become bits in a mask. The cleaned state has no field of its own:
 * it is read from and written into the comment text, so a change to the comment has to take the
 * label into account. The genre picture path is a cache that lasts as long as the genre it was
 * asked for.
 */
#include "core/CISong.h"

#include "core/JPEGFile.h"
#include "core/ZoltNode.h"


const wxString kCleanedLabel = wxS("%%CleanedByAMG%%");

namespace {

// Null means "leave the field as it is", whereas an empty text clears it.
void SetUnlessNull(wxString& field, const wxChar* text)
{
    if (text)
        field = text;
}

} // namespace

CISong::CISong()
    : CISong(wxString())
{
}

CISong::CISong(const wxString& path)
    : ContentItem(path)
{
    m_mediaType = MEDIA_MUSIC;
}

ContentItem* CISong::Clone() const
{
    CISong* copy = new CISong(GetPath());
    CopyTo(copy);
    return copy;
}

void CISong::CopyTo(ContentItem* target) const
{
    ContentItem::CopyTo(target);
    // A target of another class keeps just the base fields copied above.
    CISong* song = dynamic_cast<CISong*>(target);
    if (!song)
        return;
    song->m_album = m_album;
    song->m_artist = m_artist;
    song->m_genre = m_genre;
    // The genre is assigned without SetGenre, so a path cached for the target's former genre has
    // to be dropped here.
    song->m_genreImagePath.clear();
    song->m_composer = m_composer;
    song->m_year = m_year;
    song->m_duration = m_duration;
    song->m_bitRate = m_bitRate;
    song->m_track = m_track;
    song->m_comment = m_comment;
    song->m_albumArtist = m_albumArtist;
    song->m_coverChanged = m_coverChanged;
    song->m_editedTags = m_editedTags;
}

// Bits are only added, so a tag changed and later changed back stays marked until ClearEditedTags
// or a CopyTo into this song. With TAG_ALBUM (4) already set and only the year (64) differing, the
// mask becomes 68.
void CISong::NoteEditsSince(const CISong& before)
{
    const struct
    {
        Tag tag;
        bool changed;
    } tags[] = {{TAG_TITLE, GetTitle() != before.GetTitle()},
                {TAG_ARTIST, m_artist != before.m_artist},
                {TAG_ALBUM, m_album != before.m_album},
                {TAG_ALBUM_ARTIST, m_albumArtist != before.m_albumArtist},
                {TAG_COMPOSER, m_composer != before.m_composer},
                {TAG_GENRE, m_genre != before.m_genre},
                {TAG_YEAR, m_year != before.m_year},
                {TAG_COMMENT, m_comment != before.m_comment},
                {TAG_TRACK, m_track != before.m_track}};
    for (const auto& entry : tags) {
        if (entry.changed)
            m_editedTags |= entry.tag;
    }
}

bool CISong::Matches(const wxString& upperSearch) const
{
    if (ContentItem::Matches(upperSearch))
        return true;
    // The fields are joined without separators and upper-cased once at the end, so upperSearch
    // must already be in upper case.
    wxString text = m_artist + m_genre + m_album + m_composer + m_comment + m_year + m_albumArtist;
    const wxString path = GetPath();
    // AfterLast returns the whole text when the character is absent; without this test a path with
    // no dot would be searched in full.
    if (path.Contains(wxS(".")))
        text += path.AfterLast(wxS('.'));
    text.Trim(true).Trim(false);
    return text.Upper().Contains(upperSearch);
}

bool CISong::CanPlay()
{
    return GetOwner() && GetOwner()->CanOpenItem(this);
}

bool CISong::IsEditable()
{
    if (!ContentItem::IsEditable())
        return false;
    const wxString path = GetPath();
    if (!path.Contains(wxS(".")))
        return false;
    const wxString extension = path.AfterLast(wxS('.'));
    for (const wxChar* writable : {wxS("mp3"), wxS("wma"), wxS("ogg"), wxS("flac"), wxS("m4p"), wxS("m4a")}) {
        // The comparison ignores case, so "MP3" counts as "mp3".
        if (extension.IsSameAs(writable, false))
            return true;
    }
    return false;
}

bool CISong::LoadDetails()
{
    return GetOwner() && GetOwner()->ReadSongInfo(this);
}

void CISong::SetTagsCleaned(bool cleaned)
{
    const bool labelled = AreTagsCleaned();
    // When the comment already agrees with the wish neither branch runs, so a second label is
    // never appended.
    if (labelled && !cleaned)
        m_comment.Replace(kCleanedLabel, wxString(), true);
    else if (!labelled && cleaned)
        m_comment += kCleanedLabel;
}

bool CISong::AreTagsCleaned() const
{
    return m_comment.Contains(kCleanedLabel);
}

bool CISong::SaveTags(bool intoFile)
{
    if (!GetOwner())
        return false;
    // A song that is not editable still reaches the owner, with the file part switched off.
    return GetOwner()->WriteSongInfo(this, intoFile && IsEditable());
}

void CISong::SetAlbum(const wxChar* album)
{
    SetUnlessNull(m_album, album);
}

void CISong::SetArtist(const wxChar* artist)
{
    SetUnlessNull(m_artist, artist);
}

void CISong::SetAlbumArtist(const wxChar* albumArtist)
{
    SetUnlessNull(m_albumArtist, albumArtist);
}

void CISong::SetGenre(const wxChar* genre)
{
    // Null is tested here rather than in SetUnlessNull because the cached picture path must
    // survive as well.
    if (!genre)
        return;
    m_genre = genre;
    m_genreImagePath.clear();
}

wxString CISong::GetGenreImagePath()
{
    // An empty answer is not remembered: the library is asked again on the next call.
    if (m_genreImagePath.empty())
        m_genreImagePath = ZoltNode::GetGenreImagePath(m_genre);
    return m_genreImagePath;
}

wxString CISong::GetCoverPath() const
{
    wxString path;
    // The lookup goes by album name alone, so songs with the same album name get the same cover.
    if (!GetOwner() || !ZoltNode::GetAlbumCoverPath(m_album, path))
        return wxString();
    return path;
}

wxImage CISong::GetCoverImage() const
{
    const wxString path = GetCoverPath();
    if (path.empty())
        return wxImage();
    wxImage image;
    LoadPicture(image, path, false);
    return image;
}

bool CISong::SetCoverFromFile(const wxString& fileName)
{
    if (!GetOwner() || fileName.empty())
        return false;
    wxImage image;
    return LoadPicture(image, fileName, false) && SetCoverImage(image);
}

bool CISong::SetCoverImage(const wxImage& image)
{
    return GetOwner() && GetOwner()->SaveAlbumCover(m_album, image);
}

void CISong::SetComposer(const wxChar* composer)
{
    SetUnlessNull(m_composer, composer);
}

void CISong::SetYear(const wxChar* year)
{
    SetUnlessNull(m_year, year);
}

void CISong::SetComment(const wxString& comment)
{
    // Must be read before the assignment, since the state lives in the text being replaced.
    const bool cleaned = AreTagsCleaned();
    m_comment = comment;
    if (cleaned)
        SetTagsCleaned(true);
}

wxString CISong::GetCommentWithoutMarker() const
{
    wxString comment = m_comment;
    comment.Replace(kCleanedLabel, wxString(), false);
    return comment;
}
