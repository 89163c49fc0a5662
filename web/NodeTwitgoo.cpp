#include "web/NodeTwitgoo.h"

#include "core/CIPhoto.h"
#include "core/UserInterface.h"

#include <wx/xml/xml.h>

namespace {

const NodeTwitterPictures::Service kTwitgoo = {"Twitgoo", wxS("TwitgooSite"), wxS("TwitgooHome"), true, true, false};

// "2010-05-02T10:00:00Z": the day before the "T".
wxDateTime ParseCreatedAt(const wxString& text)
{
    const wxString day = text.BeforeFirst('T');
    wxDateTime date;
    wxString::const_iterator end;
    if (date.ParseISODate(day) || (date.ParseDate(day, &end) && end == day.end()))
        return date;
    return wxDateTime();
}

} // namespace

NodeTwitgoo::NodeTwitgoo() : NodeTwitterPictures(kTwitgoo)
{
    AddKindBits(KIND_TWITGOO);
    SetIconName(wxS("icon_twitgoo.png"));
}

wxString NodeTwitgoo::GetListingPath(const wxString& encodedUser) const
{
    return wxS("/api/user/timeline/") + encodedUser;
}

CIPhoto* NodeTwitgoo::MakeListedPhoto(wxXmlNode* media)
{
    std::vector<wxString> texts;
    ReadChildTexts(media, {wxS("mediaid"), wxS("imageurl"), wxS("thumburl"), wxS("text"), wxS("created_at")}, texts);
    if (texts[1].empty())
        return nullptr;
    auto* photo = new CIPhoto(texts[1]);
    photo->SetThumbnailSource(texts[2]);
    photo->SetRemoteId(texts[0]);
    photo->SetTitle(texts[3]);
    const wxDateTime date = ParseCreatedAt(texts[4]);
    if (date.IsValid())
        photo->SetDateTaken(date);
    return photo;
}

NodeTwitterPictures::PageResult NodeTwitgoo::ReadListingPage(wxXmlNode* root, int& added)
{
    if (!root || root->GetName() != wxS("rsp"))
        return PAGE_FAILED;
    wxXmlNode* child = root->GetChildren();
    while (child && child->GetType() != wxXML_ELEMENT_NODE)
        child = child->GetNext();
    if (child && child->GetName() == wxS("err")) {
        ShowMessageBox(child->GetAttribute(wxS("msg")), wxS("Message"), wxOK | wxCENTRE);
        SetReady(false);
        return PAGE_FAILED;
    }
    for (; child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() != wxS("media"))
            break;
        if (!child->GetChildren())
            return PAGE_LAST;
        CIPhoto* photo = MakeListedPhoto(child);
        if (photo && AddPhoto(photo))
            ++added;
    }
    return PAGE_MORE;
}

CIPhoto* NodeTwitgoo::ReadUploadAnswer(wxXmlNode* root, ContentItem*, const wxString&)
{
    // The answer describes the picture as a listing's "media" does.
    return MakeListedPhoto(root);
}

bool NodeTwitgoo::IsCredentialError(const wxString&, const wxString& text) const
{
    return text == wxS("Invalid Username or Password");
}
