#pragma once
// Answers of the recognition service's stand-in for movie searches: movie i
// is the release "Film i" (id i + 1, cover "v/cov75/fi.jpg") and extra
// release e another, coverless release "Film k (Special Edition)" of movie
// k = e % movies (id 0x40 + e); every release's details name its movie.

#include <wx/string.h>

namespace test {

inline wxString VideoRelease(int id, const wxString& title, const wxString& image, int movie)
{
    return wxString::Format(wxS(R"({"kind": 68, "video": {"id": "%02x", "title": "%s", "image": "%s",
        "details": {"id": "a%d"}}})"),
                            id, title, image, movie);
}

inline wxString VideoDetails(int id, const wxString& title, const wxString& image, int movie)
{
    return wxString::Format(wxS(R"({"records": [{"kind": 68, "video": {"id": "%02x", "title": "%s",
        "image": "%s", "details": {"id": "a%d", "seconds": %d, "mpaa": "PG-%d", "year": "%d",
        "genres": ["Drama", "Genre %d"], "directors": ["Director %d"], "producers": ["Producer %d", "Aid"],
        "description": "Story %d.", "preferred": "", "cast": [["Actor %d", "Lead"], ["Extra", ""]],
        "side1": [{"number": 1, "title": "Start %d"}, {"number": 2, "title": "End"}]}}}]})"),
                            id, title, image, movie, 3600 + 60 * movie, movie, 2000 + movie, movie, movie, movie,
                            movie, movie, movie);
}

// detailsMode: the answer to movie slowMovie's details ("silent": none
// until the client gives up, "close": the connection closed at once).
inline wxString VideoPlan(int movies, int extraReleases, int slowMovie = -1, const wxString& detailsMode = wxString())
{
    wxString search, details;
    for (int i = 0; i < movies + extraReleases; ++i) {
        const bool extra = i >= movies;
        const int movie = extra ? (i - movies) % movies : i;
        const int id = extra ? 0x40 + i - movies : i + 1;
        const wxString title = extra ? wxString::Format(wxS("Film %d (Special Edition)"), movie)
                                     : wxString::Format(wxS("Film %d"), movie);
        const wxString image = extra ? wxString() : wxString::Format(wxS("v/cov75/f%d.jpg"), movie);
        if (i > 0) {
            search += wxS(",\n");
            details += wxS(",\n");
        }
        search += VideoRelease(id, title, image, movie);
        details += wxString::Format(wxS("\"%02x\": "), id);
        if (!extra && movie == slowMovie)
            details += wxS("{\"mode\": \"") + detailsMode + wxS("\"}");
        else
            details += VideoDetails(id, title, image, movie);
    }
    return wxS("{\"X\": {\"records\": [") + search + wxS("]},\n\"I\": {\"by_id\": {") + details + wxS("}}}");
}

} // namespace test
