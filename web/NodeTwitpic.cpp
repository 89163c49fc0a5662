#include "web/NodeTwitpic.h"

#include "core/CIPhoto.h"

#include <wx/tokenzr.h>
#include <wx/xml/xml.h>

namespace {

const NodeTwitterPictures::Service kTwitpic = {"Twitpic", wxS("TwitpicSite"), wxS("TwitpicHome"), false, false, true};

} // namespace

NodeTwitpic::NodeTwitpic() : NodeTwitterPictures(kTwitpic)
{
    AddKindBits(KIND_TWITPIC);
    SetIconName(wxS("icon_twitter.png"));
}

wxString NodeTwitpic::GetListingPath(const wxString& encodedUser) const
{
    return wxS("/photos/") + encodedUser + wxS("/feed.rss");
}

wxString NodeTwitpic::GetPictureKey(const wxString& description)
{
    const int quote = description.Find('"', true);
    if (quote < 1)
        return wxString();
    return description.Left(quote).AfterLast('/');
}

wxDateTime NodeTwitpic::ParsePubDate(const wxString& text)
{
    // "Sun, 02 May 10 10:00:00 +0000": the year is the fourth word.
    wxArrayString words = wxStringTokenize(text, wxS(" "), wxTOKEN_STRTOK);
    if (words.size() > 3 && words[3].length() == 2 && words[3].IsNumber())
        words[3] = wxS("20") + words[3];
    wxString normalized;
    for (const wxString& word : words)
        normalized += (normalized.empty() ? wxString() : wxString(wxS(" "))) + word;
    wxDateTime date;
    wxString::const_iterator end;
    if (!date.ParseRfc822Date(normalized, &end))
        return wxDateTime();
    return date;
}

CIPhoto* NodeTwitpic::MakeListedPhoto(wxXmlNode* item) const
{
    std::vector<wxString> texts;
    ReadChildTexts(item, {wxS("guid"), wxS("description"), wxS("pubDate")}, texts);
    if (texts[0].empty())
        return nullptr;
    const wxString site = GetSite();
    const wxString key = GetPictureKey(texts[1]);
    auto* photo = new CIPhoto(site + wxS("/show/full/") + key);
    photo->SetThumbnailSource(site + wxS("/show/thumb/") + key);
    photo->SetRemoteId(texts[0].AfterLast('/'));
    const int colon = texts[1].Find(':');
    if (colon != wxNOT_FOUND)
        photo->SetTitle(texts[1].Mid(colon + 1).BeforeFirst('<'));
    const wxDateTime date = ParsePubDate(texts[2]);
    if (date.IsValid())
        photo->SetDateTaken(date);
    return photo;
}

NodeTwitterPictures::PageResult NodeTwitpic::ReadListingPage(wxXmlNode* root, int& added)
{
    wxXmlNode* channel = FirstXmlElement(root);
    if (!channel || channel->GetName() != wxS("channel"))
        return PAGE_FAILED;
    for (wxXmlNode* child = channel->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != wxS("item"))
            continue;
        if (!child->GetChildren())
            return PAGE_LAST;
        CIPhoto* photo = MakeListedPhoto(child);
        if (!photo)
            continue;
        // The feed repeats itself once it has shown everything.
        if (!AddPhoto(photo))
            return PAGE_LAST;
        ++added;
    }
    return PAGE_MORE;
}

CIPhoto* NodeTwitpic::ReadUploadAnswer(wxXmlNode* root, ContentItem* item, const wxString& message)
{
    std::vector<wxString> texts;
    ReadChildTexts(root, {wxS("mediaid")}, texts);
    if (texts[0].empty())
        return nullptr;
    const wxString path = item->GetPath();
    const int dot = path.Find('.', true);
    const wxString name = texts[0] + (dot == wxNOT_FOUND ? wxString() : path.Mid(dot));
    const wxString site = GetSite();
    auto* photo = new CIPhoto(site + wxS("/show/full/") + name);
    photo->SetThumbnailSource(site + wxS("/show/thumb/") + name);
    photo->SetRemoteId(texts[0]);
    photo->SetTitle(message);
    return photo;
}

bool NodeTwitpic::IsCredentialError(const wxString& code, const wxString&) const
{
    return code == wxS("1001");
}
