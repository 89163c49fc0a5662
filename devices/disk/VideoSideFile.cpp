/*
 * Converts a video's fields to and from a small XML document, with the table kFields giving both
 * directions the same element names. Read, Write and Remove first ask LoadOurs whether the XML
 * file is the program's own, and that file vouches for the picture beside it as well. For this
 * reason Write creates the XML before the picture, and Remove deletes it last.
 */
#include "devices/disk/VideoSideFile.h"

#include "core/CIVideo.h"
#include "core/JPEGFile.h"
#include "core/ProgramFolders.h"
#include "core/ReplacingFileStream.h"
#include "core/XmlFunctions.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <cwchar>

namespace {

const char kRootName[] = "Data";
const char kCleanedName[] = "AMGCleaned";
const char kFileSizeName[] = "FileSize";

// One element of the side file and the video's field it holds: a text or a
// number (the file size, 64 bits, has neither accessor here).
struct Field
{
    // A row has either its text pair or its number pair set and the other pair null; Read and
    // Write choose the conversion by the pointer that is not null. The file size row has all four
    // null and is handled apart.
    const char* name;
    wxString (CIVideo::*getText)() const;
    void (CIVideo::*setText)(const wxString&);
    int (CIVideo::*getNumber)() const;
    void (CIVideo::*setNumber)(int);
};

// In the order of writing; the file holds them in reverse.
const Field kFields[] = {
    {"Title", &CIVideo::GetTitle, &CIVideo::SetTitle, nullptr, nullptr},
    {"Description", &CIVideo::GetDescription, &CIVideo::SetDescription, nullptr, nullptr},
    {"Genre", &CIVideo::GetGenres, &CIVideo::SetGenres, nullptr, nullptr},
    {"Directors", &CIVideo::GetDirectors, &CIVideo::SetDirectors, nullptr, nullptr},
    {"Width", nullptr, nullptr, &CIVideo::GetWidth, &CIVideo::SetWidth},
    {"Height", nullptr, nullptr, &CIVideo::GetHeight, &CIVideo::SetHeight},
    {"Duration", nullptr, nullptr, &CIVideo::GetDuration, &CIVideo::SetDuration},
    {"FPS", nullptr, nullptr, &CIVideo::GetFrameRate, &CIVideo::SetFrameRate},
    {"Bitrate", nullptr, nullptr, &CIVideo::GetBitRate, &CIVideo::SetBitRate},
    {kFileSizeName, nullptr, nullptr, nullptr, nullptr},
    {"CodecVideo", &CIVideo::GetVideoCodec, &CIVideo::SetVideoCodec, nullptr, nullptr},
    {"CodecAudio", &CIVideo::GetAudioCodec, &CIVideo::SetAudioCodec, nullptr, nullptr},
    {"Cast", &CIVideo::GetCast, &CIVideo::SetCast, nullptr, nullptr},
    {"Producers", &CIVideo::GetProducers, &CIVideo::SetProducers, nullptr, nullptr},
    {"Chapters", &CIVideo::GetChapters, &CIVideo::SetChapters, nullptr, nullptr},
    {"NumDiscs", nullptr, nullptr, &CIVideo::GetNumDiscs, &CIVideo::SetNumDiscs},
    {"Year", &CIVideo::GetDate, &CIVideo::SetDate, nullptr, nullptr},
};

// The match is exact and case-sensitive. Null for an unknown name lets Read pass over elements it
// does not know.
const Field* FindField(const wxString& name)
{
    for (const Field& field : kFields) {
        if (name == field.name)
            return &field;
    }
    return nullptr;
}

// Only the last extension is replaced: "trip.part1.avi" with "xml" gives "trip.part1.xml".
wxString SidePath(const wxString& videoPath, const wxString& extension)
{
    wxFileName name(videoPath);
    name.SetExt(extension);
    return name.GetFullPath();
}

// The leading decimal number of the text; 0 when it has none.
long long ParseNumber(const wxString& text)
{
    // Parsing stops at the first character that is not a digit, so "29.97" gives 29. Values beyond
    // 64 bits are clamped to the nearest limit.
    return std::wcstoll(text.wc_str(), nullptr, 10);
}

// The order of the tests matters: the root may be asked for only after a successful load. Logging
// is off because a user's own XML file that does not parse is an ordinary case here, not an error
// to show.
bool LoadOurs(const wxString& path, wxXmlDocument& document)
{
    wxLogNull quiet;
    return wxFileName::FileExists(path) && LoadXmlDocument(document, path) &&
           document.GetRoot()->GetName() == kRootName;
}

} // namespace

VideoSideFile::VideoSideFile(const wxString& videoPath)
    : m_xmlPath(SidePath(videoPath, wxS("xml"))), m_thumbnailPath(SidePath(videoPath, wxS("jpg")))
{
}

bool VideoSideFile::IsOurs() const
{
    wxXmlDocument document;
    return LoadOurs(m_xmlPath, document);
}

bool VideoSideFile::Read(CIVideo& video) const
{
    wxXmlDocument document;
    if (!LoadOurs(m_xmlPath, document))
        return false;
    // A side file without them has no size: any later element sets them.
    video.SetWidth(0);
    video.SetHeight(0);
    for (wxXmlNode* child = document.GetRoot()->GetChildren(); child; child = child->GetNext()) {
        // Text and comment nodes can stand between the elements, for instance the white space of
        // an indented file.
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString name = child->GetName();
        const wxString text = child->GetNodeContent();
        // This name and the file size are tested before the table lookup. The first has no row
        // there, and the row of the second has null setters, which must not be called. The
        // element's mere presence sets the flag; its content is not looked at.
        if (name == kCleanedName) {
            video.SetTagsCleaned(true);
        } else if (name == kFileSizeName) {
            video.SetFileSize(ParseNumber(text));
        } else if (const Field* field = FindField(name)) {
            if (field->setNumber)
                (video.*field->setNumber)(static_cast<int>(ParseNumber(text)));
            // An empty year leaves the one the video has.
            else if (!text.empty() || name != wxS("Year"))
                (video.*field->setText)(text);
        }
    }
    return true;
}

bool VideoSideFile::LoadThumbnail(wxImage& image) const
{
    return LoadPicture(image, m_thumbnailPath, false);
}

bool VideoSideFile::Write(CIVideo& video) const
{
    // A user's own files of these names stay as they are.
    const bool ours = IsOurs();
    // Exists also sees a folder or another kind of entry, where FileExists would see regular files
    // only. A lone picture without our XML is enough to refuse.
    if (!ours && (wxFileName::Exists(m_xmlPath) || wxFileName::Exists(m_thumbnailPath)))
        return false;

    wxXmlDocument document;
    document.SetFileEncoding(wxS("UTF-8"));
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, kRootName);
    // The document owns the root from here on and frees the whole tree on each return below.
    document.SetRoot(root);
    // Each element goes first: the file lists them in reverse.
    for (const Field& field : kFields) {
        // The getter that is set picks the form. A row with neither is the file size, printed as
        // 64 bits because a file of 3,000,000,000 bytes would not fit a 32-bit int.
        if (field.getText)
            AddXmlTextChild(root, field.name, (video.*field.getText)());
        else if (field.getNumber)
            AddXmlIntChild(root, field.name, (video.*field.getNumber)());
        else
            AddXmlTextChild(root, field.name, wxString::Format("%lld", static_cast<long long>(video.GetFileSize())));
    }
    // Written only when set, so a missing element means the tags were not cleaned, and Read then
    // leaves the video's flag alone.
    if (video.AreTagsCleaned())
        AddXmlIntChild(root, kCleanedName, 1);

    // The details first: a thumbnail without them would be nobody's.
    {
        // Commit is reached only after a complete Save, so a half-written document does not
        // replace the previous file.
        ReplacingFileStream out(m_xmlPath);
        if (!out.IsOk() || !document.Save(out, 1) || !out.Commit())
            return false;
    }
    // Having no thumbnail in memory counts as success, and a picture already on the drive stays.
    const wxImage* thumbnail = video.GetThumbnail();
    if (!thumbnail)
        return true;
    wxLogNull quiet;
    ReplacingFileStream out(m_thumbnailPath);
    // A failure here returns false although the new XML file is already in place.
    return out.IsOk() && thumbnail->SaveFile(out, wxBITMAP_TYPE_JPEG) && out.Commit();
}

void VideoSideFile::Remove() const
{
    if (!IsOurs())
        return;
    // The picture goes first because the XML file is the proof of ownership. If the work breaks
    // off between the two deletions, a later Remove still recognizes what is left.
    if (wxFileName::FileExists(m_thumbnailPath))
        RemoveFile(m_thumbnailPath);
    RemoveFile(m_xmlPath);
}
