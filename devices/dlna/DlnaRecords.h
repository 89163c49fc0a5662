#pragma once
// Filling the glue's fixed-size records from browsed objects, and the choice
// of the resource a client plays.

#include "devices/dlna/DidlLite.h"
#include "devices/dlna/DlnaGlue.h"

#include <cstddef>
#include <string>
#include <vector>

// Copies text into a field of capacity bytes, cut on a UTF-8 character
// boundary so that it fits with its NUL.
void CopyDlnaText(char* field, size_t capacity, const std::string& text);

template <size_t N>
void CopyDlnaText(char (&field)[N], const std::string& text)
{
    CopyDlnaText(field, N, text);
}

// The MIME field of a protocol info ("http-get:*:audio/mpeg:*" gives
// "audio/mpeg"): the text between its second and third ':'.
std::string MimeOfProtocolInfo(const std::string& protocolInfo);

// The URL of the last resource whose protocol info names "JPEG_TN" (any
// case); empty when none does.
std::string FindThumbnailResource(const DidlObject& object);

// What the selection works from: the client's MIME types (option 6, or the
// built-in list, and option 7), the URL mode (option 9) and the server id.
struct DlnaSelectionContext
{
    std::vector<std::string> mimeTypes;
    bool kitUrls = false;
    std::string serverId;
};

// The built-in MIME types the client plays when no list is set.
const std::vector<std::string>& BuiltInDlnaMimeTypes();
// Splits a comma-separated list; every piece kept as it stands, an empty one too.
std::vector<std::string> SplitDlnaMimeList(const std::string& list);

// The resource of an item to play: the first one served over http-get whose
// MIME type is one of the context's and which is no thumbnail (or, lacking
// such, a thumbnail). False when none fits.
bool SelectDlnaResource(const DidlObject& object, const DlnaSelectionContext& context, std::string& url,
                        std::string& mimeType);

// Zero-fills record and writes the object into it; an item whose selection
// fails takes its first resource and that resource's MIME field.
void FillDlnaObjectRecord(const DidlObject& object, const DlnaSelectionContext& context, DlnaObjectRecord& record);
