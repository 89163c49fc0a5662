#pragma once
// The program's door to the recognition service: one kit session, one
// blocking exchange per request over TCP, the device identity the service
// assigned, covers and the audio-CD album lookups.
//
// Settings: "/ServiceURLs/RecognitionLookup" and "…/RecognitionDevelopment"
// ("host[:port]", port 80; empty: every exchange fails without a network
// attempt), "/ServiceURLs/CoverImages" (base URL of the covers),
// "/Lasso/DevelopmentServer" (above 0: the development host),
// "/Lasso/Product" ("LC", "PR" or other, any letter case) choosing the client
// id "/APIKeys/RecognitionClientLC", "…PR" or "RecognitionClient".
//
// A client is used by one thread at a time; only Cancel comes from another.
// Failures are false or 0 results, never log lines; whether the service
// could be asked at all is kept for the caller to tell the user. An exchange
// or cover past the limits of core/ExchangeLimits.h also tells the user, once
// until one succeeds again.

#include "platform/LassoKit.h"
#include "platform/TcpExchange.h"

#include <wx/string.h>

#include <atomic>
#include <memory>
#include <vector>

class wxImage;
class CDAlbumInfo;
struct CDAlbumSubmission;
struct CDToc;
class ProgressCallback;
class VideoSearchResults;

class RoviClient
{
public:
    // Opens the session; registers the device when no "DeviceID" file is
    // found (the file then holds the 16 assigned bytes, mode 0600).
    RoviClient();
    virtual ~RoviClient();
    RoviClient(const RoviClient&) = delete;
    RoviClient& operator=(const RoviClient&) = delete;

    bool IsOpen() const { return m_open; }

    // What became of the last exchange with the service.
    enum ServiceState
    {
        // An answer came (whatever it said), or nothing was asked yet.
        SERVICE_ANSWERED,
        // Nothing was sent: no address is configured, or the session did not
        // open (no valid client id).
        SERVICE_NOT_SET_UP,
        // No answer: refused, timed out or silent. A cancel is not counted.
        SERVICE_UNREACHABLE
    };
    ServiceState GetServiceState() const { return m_serviceState; }
    // A lookup can be tried: the session is open and the address set. The
    // state starts afresh: SERVICE_ANSWERED, or SERVICE_NOT_SET_UP when not,
    // so that a lookup that stops here reads as such.
    bool CheckServiceSetUp();
    // The user's text for the state, naming the setting; empty when the
    // service answered.
    wxString DescribeServiceState() const;

    // Sends the request built last and reads the answer into the session;
    // the number of answer records, 0 on any failure or cancel.
    int Exchange();
    // A text search of that kind; the answer count (the answers are read
    // through GetSession() until the next exchange).
    int SendTextQuery(int kind, int kind2, const wxString& text, int maxResults, int language);
    // Stops a running exchange (it gives 0) and returns once it did; returns
    // at once when none runs. Any thread.
    void Cancel();

    // Full path of the file that keeps the device id.
    static wxString GetDeviceIdPath();
    // The stored device id; false when the file is missing or unreadable.
    static bool ReadDeviceId(uint8_t (&id)[lasso::kDeviceIdBytes]);

    // Downloads a cover of the service's image path at size pixels; false
    // for an empty path or base, a failed download or no JPEG, the image
    // then left as it was.
    static bool DownloadCoverImage(const wxString& imagePath, wxImage& image, int size);

    // Identifies a disc by its table of contents and fills album (titles,
    // year, number, the cover at coverSize, the first disc's tracks from
    // index 0); false when the service does not know it.
    bool LookupAlbumByToc(CDAlbumInfo* album, const CDToc* toc, int language, int coverSize);
    // Appends the albums matching text, then gives each album appended by
    // this call its tracks (numbered from 1); false when none was found.
    bool SearchAlbums(std::vector<std::unique_ptr<CDAlbumInfo>>& albums, const wxString& text, int language,
                      int maxResults);
    // True when the service answered without an error record.
    bool SubmitAlbum(const CDAlbumSubmission& album);

    // Appends the releases found for title (their ids, titles, covers and
    // movie ids; brief asks for fewer fields) and merges them by cover;
    // false when the first answer is no video or the search was cancelled.
    bool SearchVideos(VideoSearchResults* results, const wxString& title, bool brief, int language,
                      ProgressCallback* progress, int count);
    // Fills the details of entry index of found (fromFound) or chosen; true
    // at once when they are loaded, and when the answer is of another title
    // (the entry then stays empty but counts as loaded).
    bool LookupVideoDetails(VideoSearchResults* results, bool fromFound, int index, int language,
                            ProgressCallback* progress);

protected:
    lasso::Session& GetSession() { return m_session; }
    // The request the next Exchange sends.
    void SetRequest(lasso::Bytes request) { m_request = std::move(request); }

private:
    // The "/ServiceURLs" entry of the host talked to.
    wxString GetHostEntry() const;
    void RegisterDevice();
    // The first on switches of the video answers on, the others off.
    void SetVideoSwitches(size_t on);
    // The album answer of record 1 with at least one disc; false otherwise.
    bool ReadFirstAlbum(int count, lasso::AlbumAnswer& album);

    bool m_open = false;
    bool m_developmentServer = false;
    wxString m_clientKeyName;
    std::atomic<ServiceState> m_serviceState{SERVICE_ANSWERED};
    // Set by Cancel: the exchange it ends did not fail for want of a service.
    std::atomic<bool> m_cancelRequested{false};
    lasso::Session m_session;
    lasso::Bytes m_request;
    platform::TcpExchange m_exchange;
};
