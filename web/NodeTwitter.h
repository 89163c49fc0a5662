#pragma once
// A Twitter account: the photos of its recent tweets as a photo list, and
// photos shared as tweets (media upload, then a status carrying the media
// id). Kind bit 0x800000 besides the web bit; not ready until signed in
// through the OAuth pages in the browser. Hosts: "/ServiceURLs" "TwitterApi"
// and "TwitterUpload"; consumer key and secret "/APIKeys" "TwitterConsumerKey"
// and "TwitterSecret", both replaced by "TwitterDefaultConsumerKey" and
// "TwitterDefaultSecret" when either is empty. No albums; the timeline is read
// on the calling thread, uploads on the transfer thread.

#include "web/NodeOauth.h"

#include <wx/datetime.h>

class JsonValue;

class NodeTwitter : public NodeOauth
{
public:
    NodeTwitter();
    ~NodeTwitter() override;

    bool IsCancelRequested() override;
    bool HasVideos() override;
    bool HasMusic() override;
    bool CanCreateAlbums() override;
    // Shares the photo: media upload, then the status update.
    bool TransferItem(ContentItem* item) override;
    // The timeline's photos, read once per run.
    ContentList* LoadPhotos(wxEvtHandler* sink) override;
    // Prepares the (always empty) video list; photos still go to the photo list.
    ContentList* LoadVideos(wxEvtHandler* sink) override;
    bool Login(wxWindow* parent, bool interactive = true) override;

    // Reads the timeline into the photo list unless list was loaded already.
    bool LoadTimeline(wxEvtHandler* sink, ContentList*& list);
    // Every tweet of a JSON array answer through AddTweetPhotos.
    void ReadTimeline(const wxString& response);
    // The photo of one tweet, when its first media entity is one.
    void AddTweetPhotos(const JsonValue& tweet);
    // "Wed Aug 27 13:08:45 +0000 2008", names in English whatever the
    // locale; invalid for any other form.
    static wxDateTime ParseTweetDate(const wxString& text);
    // The status of a photo without description and title: the status
    // format filled with the date, the time, "." and two digits.
    std::string BuildStatusText();
    // Media upload and status update; response receives the new tweet.
    bool PostPhoto(ContentItem* item, wxString& response);

protected:
    std::vector<wxString> GetRequiredSettings() const override;

private:
    wxString ApiUrl(const wxChar* path) const;

    int m_mediaType = 0;
};
