/*
 * Converts the service's UTF-8 album and track answers into wxString fields, and fetches an
 * album's cover separately, when LoadCover is called.
 */
#include "properties/lookup/RoviMatches.h"

#include "properties/lookup/RoviClient.h"

namespace {

wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

} // namespace

wxString JoinAnswerNames(const std::vector<std::string>& names)
{
    wxString joined;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        // The separator depends on the text so far, so "A", "", "B" gives "A, B".
        if (!joined.empty())
            joined += wxS(", ");
        joined += FromUtf8(name);
    }
    return joined;
}

void AlbumMatch::SetFromAnswer(const lasso::AlbumAnswer& answer)
{
    id = answer.id;
    title = FromUtf8(answer.title);
    artist = FromUtf8(answer.artist);
    genre = FromUtf8(answer.genre);
    // "1997-05-12" gives "1997"; a shorter date is kept whole.
    year = FromUtf8(answer.releaseDate).Left(4);
    extra = answer.number;
    score = answer.score;
    coverPath = FromUtf8(answer.imagePath);
}

bool AlbumMatch::LoadCover(wxImage* target, int size)
{
    wxImage& image = target ? *target : cover;
    // A picture already present is never replaced, even if it has another size.
    if (image.IsOk())
        return true;
    return RoviClient::DownloadCoverImage(coverPath, image, size);
}

void TrackMatch::SetFromAnswer(const lasso::TrackAnswer& answer)
{
    id = answer.id;
    title = FromUtf8(answer.title);
    artists = JoinAnswerNames(answer.performers);
    composers = JoinAnswerNames(answer.composers);
    genre = FromUtf8(answer.genre);
    extra = answer.number;
}
