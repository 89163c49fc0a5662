/*
 * Decides which resource of a browsed object a client plays and writes the object into a
 * fixed-size record. FillDlnaObjectRecord takes a whole object: it asks SelectDlnaResource for a
 * URL and MIME type, falls back to the first resource, and stores each text through CopyDlnaText,
 * which cuts it to its field. The selection compares the MIME field of each protocol info with the
 * types in the context. Nothing is kept between calls except the constant built-in list.
 */
#include "devices/dlna/DlnaRecords.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

bool ContainsNoCase(const std::string& text, const char* part)
{
    std::string lower(text);
    // The character passes as unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::string lowerPart(part);
    std::transform(lowerPart.begin(), lowerPart.end(), lowerPart.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find(lowerPart) != std::string::npos;
}

bool IsThumbnail(const DidlResource& resource)
{
    return ContainsNoCase(resource.protocolInfo, "JPEG_TN");
}

bool IsPlayable(const DidlResource& resource, const DlnaSelectionContext& context)
{
    if (resource.url.empty() || resource.protocolInfo.compare(0, 9, "http-get:") != 0)
        return false;
    // The whole MIME field must match, in any case. An empty one is turned down first, because
    // SplitDlnaMimeList can put empty pieces into the list and they would match it.
    const std::string mime = MimeOfProtocolInfo(resource.protocolInfo);
    return !mime.empty() && std::any_of(context.mimeTypes.begin(), context.mimeTypes.end(),
                                        [&](const std::string& type) { return strcasecmp(type.c_str(), mime.c_str()) == 0; });
}

} // namespace

void CopyDlnaText(char* field, size_t capacity, const std::string& text)
{
    // Without room for even the NUL nothing is written; capacity - 1 below would wrap around.
    if (capacity == 0)
        return;
    // text[length] is the first byte left out. For "aé", three bytes, and a capacity of 3, length
    // starts at 2 and points at the second byte of "é"; it steps back to 1 and the field holds
    // "a".
    size_t length = std::min(text.size(), capacity - 1);
    // Step back over continuation bytes so no character is split.
    if (length < text.size())
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

std::string MimeOfProtocolInfo(const std::string& protocolInfo)
{
    const size_t first = protocolInfo.find(':');
    if (first == std::string::npos)
        return std::string();
    const size_t second = protocolInfo.find(':', first + 1);
    if (second == std::string::npos)
        return std::string();
    // The third ':' may be missing, and the rest of the text is then the MIME type. With fewer
    // than two colons the result is empty.
    const size_t third = protocolInfo.find(':', second + 1);
    return protocolInfo.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
}

std::string FindThumbnailResource(const DidlObject& object)
{
    std::string url;
    for (const DidlResource& resource : object.resources)
        if (IsThumbnail(resource))
            url = resource.url;
    return url;
}

const std::vector<std::string>& BuiltInDlnaMimeTypes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A type listed twice makes no difference to IsPlayable, which looks for any match.
    static const std::vector<std::string> types = {
        "image/jpeg", "audio/mpequrl", "audio/x-mpequrl", "audio/mp3", "audio/mpeg", "audio/x-ms-wma",
        "audio/wma", "audio/mpeg3", "audio/x-wav", "audio/wav", "audio/L16", "audio/lpcm",
        "audio/vnd.rn-realaudio", "video/avi", "video/mpeg", "video/MP1S", "video/MP2P", "video/MP2T",
        "video/vnd.dlna.mpeg-tts", "video/x-msvideo", "video/x-ms-wmv", "video/x-ms-asf", "video/x-ms-asx",
        "audio/x-ms-wax", "application/smil", "audio.vnd.rn-realaudio", "application/x-shockwave-flash",
        "video/quicktime", "video/x-ms-avi", "image/jpeg", "image/png", "image/gif", "image/bmp", "image/tiff",
        "image/jp2", "video/vnd.dlna.mpeg-tts", "video/vnd.rn-realmedia", "audio/vnd.rn-realaudio",
        "video/mp4", "audio/mp4", "audio/aac", "audio/vnd.dlna.adts", "audio/vnd.intel.aac-adif",
        "video/x-ms-dvr"};
    return types;
}

std::vector<std::string> SplitDlnaMimeList(const std::string& list)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;)
    {
        // "a,,b" gives "a", "" and "b". The last piece has no comma after it, so even an empty
        // list gives one empty piece.
        const size_t comma = list.find(',', start);
        pieces.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return pieces;
        start = comma + 1;
    }
}

bool SelectDlnaResource(const DidlObject& object, const DlnaSelectionContext& context, std::string& url,
                        std::string& mimeType)
{
    const DidlResource* chosen = nullptr;
    for (const DidlResource& resource : object.resources)
    {
        if (!IsPlayable(resource, context))
            continue;
        // A playable resource that is no thumbnail ends the search, even after a thumbnail was
        // noted. Otherwise the first playable thumbnail remains.
        if (!IsThumbnail(resource))
        {
            chosen = &resource;
            break;
        }
        if (!chosen)
            chosen = &resource;
    }
    // url and mimeType are left untouched on failure; FillDlnaObjectRecord then fills them itself.
    if (!chosen)
        return false;
    url = context.kitUrls ? "xmbms://" + context.serverId + "/" + object.id : chosen->url;
    mimeType = MimeOfProtocolInfo(chosen->protocolInfo);
    return true;
}

void FillDlnaObjectRecord(const DidlObject& object, const DlnaSelectionContext& context, DlnaObjectRecord& record)
{
    // Comes before everything else, so that the early returns below leave the remaining texts
    // empty and the flags 0.
    std::memset(&record, 0, sizeof record);
    CopyDlnaText(record.title, object.title);
    CopyDlnaText(record.objectId, object.id);
    CopyDlnaText(record.upnpClass, object.upnpClass);
    // Compares the 16 characters of the prefix, so subclasses such as "object.container.album"
    // count as containers too.
    if (object.upnpClass.compare(0, 16, "object.container") == 0)
    {
        record.isContainer = 1;
        return;
    }
    if (object.resources.empty())
        return;
    const DidlResource& first = object.resources.front();
    // Taken from the first resource, whichever one the selection chooses.
    CopyDlnaText(record.protocolInfo, first.protocolInfo);
    std::string url;
    std::string mime;
    if (!SelectDlnaResource(object, context, url, mime))
    {
        url = first.url;
        mime = MimeOfProtocolInfo(first.protocolInfo);
    }
    CopyDlnaText(record.resourceUrl, url);
    CopyDlnaText(record.mimeType, mime);
    CopyDlnaText(record.thumbnailUrl, FindThumbnailResource(object));
}
