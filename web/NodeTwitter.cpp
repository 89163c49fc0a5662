#include "web/NodeTwitter.h"

#include "core/ApiKeys.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/JsonValue.h"
#include "web/UploadSource.h"

#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/translation.h>

#include <ctime>
#include <memory>

namespace {

const int kThumbnailSize = 320;

const wxChar* const kWeekDays[] = {wxS("Sun"), wxS("Mon"), wxS("Tue"), wxS("Wed"),
                                   wxS("Thu"), wxS("Fri"), wxS("Sat")};
const wxChar* const kMonths[] = {wxS("Jan"), wxS("Feb"), wxS("Mar"), wxS("Apr"), wxS("May"), wxS("Jun"),
                                 wxS("Jul"), wxS("Aug"), wxS("Sep"), wxS("Oct"), wxS("Nov"), wxS("Dec")};

wxString Member(const JsonValue& object, const wxChar* name)
{
    const JsonValue* value = FindJsonMember(object.GetObject(), name);
    return value && value->GetType() == JsonValue::TypeString ? value->GetString() : wxString();
}

std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// A number of exactly digits digits.
bool ReadNumber(const wxString& text, size_t digits, long& value)
{
    if (text.length() != digits)
        return false;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return text.ToLong(&value);
}

} // namespace

NodeTwitter::NodeTwitter()
{
    AddKindBits(KIND_TWITTER);
    SetIconName(wxS("icon_twitter.png"));
    SetExtraText(wxGetTranslation(wxS("Sharing photo %s")));
    m_consumerKey = Utf8(GetApiKey(wxS("TwitterConsumerKey")));
    m_consumerSecret = Utf8(GetApiKey(wxS("TwitterSecret")));
    if (m_consumerKey.empty() || m_consumerSecret.empty()) {
        m_consumerKey = Utf8(GetApiKey(wxS("TwitterDefaultConsumerKey")));
        m_consumerSecret = Utf8(GetApiKey(wxS("TwitterDefaultSecret")));
    }
    m_callbackUrl = GetBrandCallbackUrl();
}

NodeTwitter::~NodeTwitter() = default;

bool NodeTwitter::IsCancelRequested()
{
    return true;
}

bool NodeTwitter::HasVideos()
{
    return false;
}

bool NodeTwitter::HasMusic()
{
    return false;
}

bool NodeTwitter::CanCreateAlbums()
{
    return false;
}

wxString NodeTwitter::ApiUrl(const wxChar* path) const
{
    const wxString host = GetServiceUrl(wxS("TwitterApi"));
    return host.empty() ? wxString() : host + path;
}

bool NodeTwitter::Login(wxWindow* parent, bool interactive)
{
    const wxString api = GetServiceUrl(wxS("TwitterApi"));
    Endpoints endpoints;
    if (!api.empty()) {
        endpoints.requestTokenUrl = Utf8(api + wxS("/oauth/request_token"));
        endpoints.authorizeFormat = api + wxS("/oauth/authenticate?oauth_token=%s");
        endpoints.accessTokenUrl = Utf8(api + wxS("/oauth/access_token"));
        endpoints.verifierInQuery = true;
    }
    return SignIn(endpoints, parent, interactive);
}

ContentList* NodeTwitter::LoadPhotos(wxEvtHandler* sink)
{
    if (!Login(nullptr))
        return nullptr;
    m_mediaType = ContentItem::MEDIA_PHOTO;
    LoadTimeline(sink, m_photoList);
    if (m_photoList && sink)
        m_photoList->StartLoader(kThumbnailSize, kThumbnailSize, sink);
    return m_photoList;
}

ContentList* NodeTwitter::LoadVideos(wxEvtHandler* sink)
{
    if (!Login(nullptr))
        return nullptr;
    m_mediaType = ContentItem::MEDIA_VIDEO;
    LoadTimeline(sink, m_videoList);
    return m_videoList;
}

bool NodeTwitter::LoadTimeline(wxEvtHandler* sink, ContentList*& list)
{
    if (!PrepareContentList(list))
        return true;
    m_albumList->SetSink(sink);
    list->SetMediaType(m_mediaType);
    NotifyLoadingStart();
    const std::string screenName = [this] {
        auto lock = LockRequests();
        return m_screenName;
    }();
    const ParameterList params = {"screen_name=" + EncodeRfc3986(screenName), "count=200"};
    wxString response;
    const bool ok = RunSignedRequest("GET", Utf8(ApiUrl(wxS("/1.1/statuses/user_timeline.json"))), params, &response);
    if (ok)
        ReadTimeline(response);
    NotifyProgressEnd();
    return ok;
}

void NodeTwitter::ReadTimeline(const wxString& response)
{
    std::unique_ptr<JsonValue> tweets(JsonValue::Parse(response));
    if (!tweets || tweets->GetType() != JsonValue::TypeArray)
        return;
    for (const JsonValue* tweet : tweets->GetArray()) {
        if (tweet && tweet->IsObject())
            AddTweetPhotos(*tweet);
    }
}

void NodeTwitter::AddTweetPhotos(const JsonValue& tweet)
{
    const JsonValue* entities = FindJsonMember(tweet.GetObject(), wxS("entities"));
    const JsonValue* media = entities && entities->IsObject() ? FindJsonMember(entities->GetObject(), wxS("media"))
                                                              : nullptr;
    if (!media || media->GetType() != JsonValue::TypeArray || media->GetArray().empty())
        return;
    // Only the first entity counts: a tweet shows one photo at most.
    const JsonValue* first = media->GetArray().front();
    if (!first || !first->IsObject() || Member(*first, wxS("type")) != wxS("photo"))
        return;
    const wxString url = Member(*first, wxS("media_url"));
    if (url.empty() || !m_photoList)
        return;
    auto* photo = new CIPhoto(url);
    photo->SetDescription(Member(tweet, wxS("text")));
    const wxDateTime date = ParseTweetDate(Member(tweet, wxS("created_at")));
    if (date.IsValid())
        photo->SetDateTaken(date);
    if (!m_photoList->Add(photo, true))
        delete photo;
}

wxDateTime NodeTwitter::ParseTweetDate(const wxString& text)
{
    const wxArrayString parts = wxStringTokenize(text, wxS(" "), wxTOKEN_RET_EMPTY_ALL);
    if (parts.size() != 6 || parts[4] != wxS("+0000"))
        return wxDateTime();
    bool weekDay = false;
    for (const wxChar* name : kWeekDays)
        weekDay = weekDay || parts[0] == name;
    int month = -1;
    for (int i = 0; i < 12; ++i) {
        if (parts[1] == kMonths[i])
            month = i;
    }
    long day = 0, year = 0, hour = 0, minute = 0, second = 0;
    const wxArrayString clock = wxStringTokenize(parts[3], wxS(":"), wxTOKEN_RET_EMPTY_ALL);
    if (!weekDay || month < 0 || !ReadNumber(parts[2], 2, day) || !ReadNumber(parts[5], 4, year) ||
        clock.size() != 3 || !ReadNumber(clock[0], 2, hour) || !ReadNumber(clock[1], 2, minute) ||
        !ReadNumber(clock[2], 2, second))
        return wxDateTime();
    const auto monthValue = static_cast<wxDateTime::Month>(month);
    if (day < 1 || day > wxDateTime::GetNumberOfDays(monthValue, int(year)) || hour > 23 || minute > 59 ||
        second > 59)
        return wxDateTime();
    return wxDateTime(wxDateTime::wxDateTime_t(day), monthValue, int(year), wxDateTime::wxDateTime_t(hour),
                      wxDateTime::wxDateTime_t(minute), wxDateTime::wxDateTime_t(second));
}

std::string NodeTwitter::BuildStatusText()
{
    const std::time_t now = std::time(nullptr);
    const wxDateTime time(now);
    const wxString stamp = time.Format(wxS("%x")) + wxS(" ") + time.Format(wxS("%X")) +
                           wxString::Format(wxS(".%02d"), int(now % 100));
    wxString format = GetExtraText();
    format.Replace(wxS("%s"), stamp, false);
    return Utf8(format);
}

bool NodeTwitter::TransferItem(ContentItem* item)
{
    if (!item || !Login(nullptr))
        return false;
    if (item->GetOwner() == this)
        return false;
    wxString response;
    return PostPhoto(item, response);
}

bool NodeTwitter::PostPhoto(ContentItem* item, wxString& response)
{
    const wxString uploadHost = GetServiceUrl(wxS("TwitterUpload"));
    const wxString updateUrl = ApiUrl(wxS("/1.1/statuses/update.json"));
    if (uploadHost.empty() || updateUrl.empty())
        return false;
    const wxString uploadUrl = uploadHost + wxS("/1.1/media/upload.json");

    wxString mediaId;
    {
        UploadSource file(this, item);
        if (!file.IsOk())
            return false;
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(NewCurl(), &curl_easy_cleanup);
        if (!handle)
            return false;
        curl_slist* headers = nullptr;
        AddAuthorizationHeader(Utf8(uploadUrl), &headers, ParameterList());
        headers = curl_slist_append(headers, "Expect:");
        wxString answer;
        long status = 0;
        const bool sent = PostForm(handle.get(), uploadUrl, {{"media", std::string(), file.GetPath(), GetUploadMimeType(item)}},
                                   headers, true, &answer, &status);
        curl_slist_free_all(headers);
        if (!sent || (status != 200 && status != 201))
            return false;
        std::unique_ptr<JsonValue> media(JsonValue::Parse(answer));
        if (media && media->IsObject())
            mediaId = Member(*media, wxS("media_id_string"));
        if (mediaId.empty())
            return false;
    }

    std::string status = Utf8(item->GetDescription());
    if (status.empty())
        status = Utf8(item->GetTitle());
    if (status.empty())
        status = BuildStatusText();
    const ParameterList params = {"status=" + EncodeRfc3986(status), "media_ids=" + EncodeRfc3986(Utf8(mediaId))};
    if (!RunSignedRequest("POST", Utf8(updateUrl), params, &response))
        return false;
    std::unique_ptr<JsonValue> tweet(JsonValue::Parse(response));
    if (m_photoList && tweet && tweet->IsObject()) {
        AddTweetPhotos(*tweet);
        PostContentListUpdated(ContentItem::MEDIA_PHOTO);
    }
    return true;
}

std::vector<wxString> NodeTwitter::GetRequiredSettings() const
{
    std::vector<wxString> settings = {wxS("/ServiceURLs/TwitterApi"), wxS("/ServiceURLs/BrandSite")};
    // The installation's own key, else the built-in one.
    if (m_consumerKey.empty())
        settings.push_back(wxS("/APIKeys/TwitterConsumerKey"));
    return settings;
}
