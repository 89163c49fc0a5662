/*
 * Classifies files and MIME types by looking them up in small constant tables, and asks the
 * system's MIME database where a table has no say. The functions taking a path go through
 * LowerExtension, so the lower-case tables match names in any letter case; the photo table serves
 * both directions, from extension and from MIME type. GetTypeNameOfMimeType tidies its input
 * before the lookup, whereas the other MIME lookups compare it as given. The one shared state that
 * changes is the toolkit's MIME database, reached through GetMimeTypeOfExtension under its lock.
 */
#include "core/MediaFileTypes.h"

#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/mimetype.h>

#include <memory>
#include <mutex>

// Stops the build if the toolkit ever renumbers its bitmap types, since numbers stored earlier
// would then mean another type.
static_assert(wxBITMAP_TYPE_JPEG == 17 && wxBITMAP_TYPE_GIF == 13 && wxBITMAP_TYPE_BMP == 1 &&
                  wxBITMAP_TYPE_PNG == 15 && wxBITMAP_TYPE_PCX == 21 && wxBITMAP_TYPE_TIFF == 11,
              "photo type codes are stored and exchanged as numbers");

namespace {

// Either spelling is accepted as input, but answers use the first one: a path ending in jpeg gives
// image/jpeg, and image/pjpeg gives jpg.
struct PhotoType
{
    int code;
    const char* extension;      // the one written for this type
    const char* otherExtension; // or null
    const char* mimeType;
    const char* otherMimeType;  // or null
};

const PhotoType kPhotoTypes[] = {
    {wxBITMAP_TYPE_JPEG, "jpg", "jpeg", "image/jpeg", "image/pjpeg"},
    {wxBITMAP_TYPE_GIF, "gif", nullptr, "image/gif", nullptr},
    {wxBITMAP_TYPE_BMP, "bmp", nullptr, "image/bmp", nullptr},
    {wxBITMAP_TYPE_PNG, "png", nullptr, "image/png", nullptr},
    {wxBITMAP_TYPE_PCX, "pcx", nullptr, "image/x-pcx", nullptr},
    {wxBITMAP_TYPE_TIFF, "tif", "tiff", "image/tiff", "image/x-tiff"},
};

struct NamedCode
{
    const char* extension;
    int code;
};

// Spellings of one format share a code. An extension missing here makes the file no video for
// GetVideoFileType: mkv gives -1, although GetTypeNameOfMimeType has a name for video/x-matroska.
const NamedCode kVideoTypes[] = {
    {"mpg", 1}, {"mpeg", 1}, {"avi", 2}, {"mov", 3}, {"wmv", 4}, {"divx", 5}, {"xvid", 6},
    {"3ivx", 7}, {"asf", 8}, {"flv", 9}, {"mp4", 10}, {"3gp", 11}, {"3g2", 12}, {"m4v", 13},
};

const NamedCode kAudioTypes[] = {
    {"mp3", 1}, {"wma", 2}, {"m4a", 3}, {"m4p", 4}, {"wav", 5}, {"wax", 6}, {"ogg", 7}, {"flac", 8},
};

// The names of the tables are ASCII: compared character by character, since
// comparing with a narrow string would first convert it through the locale.
bool Matches(const wxString& text, const char* candidate)
{
    // A type without a second spelling has null there, which must match nothing, not even an empty
    // text.
    if (!candidate)
        return false;
    size_t i = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it, ++i) {
        // Testing for the terminator first keeps i inside candidate when text is the longer one.
        if (candidate[i] == '\0' || *it != wxUniChar(candidate[i]))
            return false;
    }
    // The text has ended; it matches only if the candidate ends here too. "jp" against "jpg" stops
    // with i at 2, where 'g' is left over, so the answer is false.
    return candidate[i] == '\0';
}

template <size_t N>
int FindCode(const NamedCode (&table)[N], const wxString& extension)
{
    for (const NamedCode& entry : table) {
        if (Matches(extension, entry.extension))
            return entry.code;
    }
    return -1;
}

// The extension comes without its dot: "Photo.JPG" gives "jpg", and "photo" in lowerName when the
// caller asks for it.
wxString LowerExtension(const wxString& path, wxString* lowerName = nullptr)
{
    wxString name, extension;
    wxFileName::SplitPath(path, nullptr, &name, &extension);
    if (lowerName)
        *lowerName = name.Lower();
    return extension.Lower();
}

const PhotoType* FindPhotoTypeByMime(const wxString& mimeType)
{
    for (const PhotoType& type : kPhotoTypes) {
        if (Matches(mimeType, type.mimeType) || Matches(mimeType, type.otherMimeType))
            return &type;
    }
    return nullptr;
}

} // namespace

int GetPhotoFileType(const wxString& path)
{
    wxString name;
    const wxString extension = LowerExtension(path, &name);
    // Tested before the extension, on the lowered name and as a prefix, so "Folder.jpg" and
    // "AlbumArtSmall.jpg" both give -1. GetMimeTypeFromPath has no such rule and still answers
    // image/jpeg for them.
    if (name.StartsWith(wxS("albumart")) || name.StartsWith(wxS("folder")))
        return -1;
    for (const PhotoType& type : kPhotoTypes) {
        if (Matches(extension, type.extension) || Matches(extension, type.otherExtension))
            return type.code;
    }
    return -1;
}

int GetVideoFileType(const wxString& path)
{
    return FindCode(kVideoTypes, LowerExtension(path));
}

int GetAudioFileType(const wxString& path)
{
    return FindCode(kAudioTypes, LowerExtension(path));
}

int GetImageTypeFromMimeType(const wxString& mimeType)
{
    const PhotoType* type = FindPhotoTypeByMime(mimeType);
    return type ? type->code : -1;
}

wxString GetExtensionFromMimeType(const wxString& mimeType)
{
    const PhotoType* type = FindPhotoTypeByMime(mimeType);
    return type ? wxString(type->extension) : wxString();
}

wxString GetTypeNameOfMimeType(const wxString& mimeType)
{
    static const struct
    {
        const char* mimeType;
        const char* name;
    } kNames[] = {
        {"audio/mpeg", "mp3"},         {"audio/mp3", "mp3"},          {"audio/mpeg3", "mp3"},
        {"audio/x-mpeg", "mp3"},       {"audio/flac", "flac"},        {"audio/x-flac", "flac"},
        {"audio/ogg", "ogg"},          {"application/ogg", "ogg"},    {"audio/x-ogg", "ogg"},
        {"audio/vorbis", "ogg"},       {"audio/x-vorbis+ogg", "ogg"}, {"audio/opus", "opus"},
        {"audio/x-ms-wma", "wma"},     {"audio/wma", "wma"},          {"audio/mp4", "m4a"},
        {"audio/x-m4a", "m4a"},        {"audio/aac", "aac"},          {"audio/wav", "wav"},
        {"audio/x-wav", "wav"},        {"audio/l16", "wav"},          {"video/mpeg", "mpg"},
        {"video/mp4", "mp4"},          {"video/avi", "avi"},          {"video/x-msvideo", "avi"},
        {"video/quicktime", "mov"},    {"video/x-ms-wmv", "wmv"},     {"video/x-ms-asf", "asf"},
        {"video/x-flv", "flv"},        {"video/3gpp", "3gp"},         {"video/3gpp2", "3g2"},
        {"video/x-m4v", "m4v"},        {"video/x-matroska", "mkv"},   {"video/webm", "webm"},
        {"video/ogg", "ogv"},
    };
    // BeforeFirst gives the whole text when there is no ';'. "Audio/MPEG; rate=44100" becomes
    // "audio/mpeg" and is found below as mp3.
    const wxString type = mimeType.BeforeFirst(';').Trim().Trim(false).Lower();
    if (const PhotoType* photo = FindPhotoTypeByMime(type))
        return photo->extension;
    for (const auto& known : kNames) {
        if (Matches(type, known.mimeType))
            return known.name;
    }
    // AfterFirst gives an empty text when there is no '/', which ends in the empty answer.
    // StartsWith stores what follows the prefix back into subtype: "audio/x-ape" leaves "x-ape",
    // then "ape"; "text/plain" has no prefix and gives "plain".
    wxString subtype = type.AfterFirst('/');
    if (subtype.StartsWith(wxS("x-"), &subtype) || !subtype.empty())
        return subtype;
    return wxString();
}

wxString GetMimeTypeOfExtension(const wxString& extension)
{
    if (extension.empty())
        return wxString();
    // The toolkit's MIME database loads itself lazily and is not thread-safe;
    // upload and server threads ask too.
    static std::mutex mimeDatabaseLock;
    std::lock_guard<std::mutex> lock(mimeDatabaseLock);
    // The manager hands over a new object, or null for an unknown extension. Declared after the
    // lock, it is deleted before the lock is released.
    std::unique_ptr<wxFileType> fileType(wxTheMimeTypesManager->GetFileTypeFromExtension(extension.Lower()));
    wxString mimeType;
    if (fileType)
        fileType->GetMimeType(&mimeType);
    return mimeType;
}

wxString GetFileMimeType(const wxString& path)
{
    return GetMimeTypeOfExtension(LowerExtension(path));
}

wxString GetVideoMimeType(const wxString& path)
{
    const wxString extension = LowerExtension(path);
    const wxString mimeType = GetMimeTypeOfExtension(extension);
    if (!mimeType.empty())
        return mimeType;
    // Reached only when the system gave no answer, so a type set up on the system wins over these.
    if (extension == "3gp")
        return "video/3gpp";
    if (extension == "3g2")
        return "video/3gpp2";
    if (extension == "mp4")
        return "video/mp4";
    return wxString();
}

wxString GetMimeTypeFromPath(const wxString& path)
{
    const wxString extension = LowerExtension(path);
    // The photo table comes first, so a photo's type does not depend on how the system is set up;
    // GetFileMimeType, by contrast, asks the system alone.
    for (const PhotoType& type : kPhotoTypes) {
        if (Matches(extension, type.extension) || Matches(extension, type.otherExtension))
            return type.mimeType;
    }
    return GetMimeTypeOfExtension(extension);
}
