#pragma once
// A video with the details kept in the library (table VIDEOS) or in the
// video's side file.

#include "core/ContentItem.h"

#include <wx/datetime.h>

class CIVideo : public ContentItem
{
public:
    CIVideo();
    explicit CIVideo(const wxString& path);

    ContentItem* Clone() const override;
    void CopyTo(ContentItem* target) const override;
    // Also searches the credits, genres, chapters, rating, date and the
    // file's name with extension.
    bool Matches(const wxString& upperSearch) const override;
    // Whether the owner still finds the video.
    bool CanPlay() override;
    // True at once when the details came with the library's row or with a
    // held thumbnail.
    bool LoadDetails() override;
    // With the busy cursor shown.
    bool SaveDetails() override;
    // The online-lookup flag.
    void SetTagsCleaned(bool cleaned) override;
    bool AreTagsCleaned() const override;

    wxDateTime GetDateAdded() const { return m_dateAdded; }
    void SetDateAdded(const wxDateTime& date) { m_dateAdded = date; }
    int GetFrameRate() const { return m_frameRate; }
    void SetFrameRate(int fps) { m_frameRate = fps; }
    // Whole seconds.
    int GetDuration() const { return m_duration; }
    void SetDuration(int seconds) { m_duration = seconds; }
    // Bits per second.
    int GetBitRate() const { return m_bitRate; }
    void SetBitRate(int bitRate) { m_bitRate = bitRate; }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int GetHeight() const { return m_height; }
    void SetHeight(int height) { m_height = height; }
    wxString GetVideoCodec() const { return m_videoCodec; }
    void SetVideoCodec(const wxString& codec) { m_videoCodec = codec; }
    wxString GetAudioCodec() const { return m_audioCodec; }
    void SetAudioCodec(const wxString& codec) { m_audioCodec = codec; }
    wxString GetDirectors() const { return m_directors; }
    void SetDirectors(const wxString& directors) { m_directors = directors; }
    wxString GetProducers() const { return m_producers; }
    void SetProducers(const wxString& producers) { m_producers = producers; }
    wxString GetGenres() const { return m_genres; }
    void SetGenres(const wxString& genres) { m_genres = genres; }
    wxString GetCast() const { return m_cast; }
    void SetCast(const wxString& cast) { m_cast = cast; }
    wxString GetChapters() const { return m_chapters; }
    void SetChapters(const wxString& chapters) { m_chapters = chapters; }
    // Release year or date as text.
    wxString GetDate() const { return m_date; }
    void SetDate(const wxString& date) { m_date = date; }
    wxString GetMPAA() const { return m_mpaaRating; }
    void SetMPAA(const wxString& rating) { m_mpaaRating = rating; }
    int GetNumDiscs() const { return m_numDiscs; }
    void SetNumDiscs(int discs) { m_numDiscs = discs; }
    // The details are a library row's, which keeps the thumbnail apart: it
    // is loaded as a thumbnail (LoadThumbnail), not with the details.
    bool AreDetailsFromRow() const { return m_detailsFromRow; }
    void SetDetailsFromRow(bool fromRow) { m_detailsFromRow = fromRow; }

private:
    wxDateTime m_dateAdded;
    int m_frameRate = 0;
    int m_duration = 0;
    int m_bitRate = 0;
    int m_width = 0;
    int m_height = 0;
    wxString m_videoCodec;
    wxString m_audioCodec;
    wxString m_directors;
    wxString m_producers;
    wxString m_genres;
    wxString m_cast;
    wxString m_chapters;
    wxString m_date;
    bool m_tagsCleaned = false;
    wxString m_mpaaRating;
    int m_numDiscs = 1;
    bool m_detailsFromRow = false;
};
