#include "devices/disk/VideoSideFile.h"

#include "core/CIVideo.h"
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

wxString SidePath(const wxString& videoPath, const wxString& extension)
{
    wxFileName name(videoPath);
    name.SetExt(extension);
    return name.GetFullPath();
}

// The leading decimal number of the text; 0 when it has none.
long long ParseNumber(const wxString& text)
{
    return std::wcstoll(text.wc_str(), nullptr, 10);
}

bool LoadOurs(const wxString& path, wxXmlDocument& document)
{
    wxLogNull quiet;
    return wxFileName::FileExists(path) && document.Load(path, wxS("UTF-8")) && document.GetRoot() &&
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
    int width = 0;
    int height = 0;
    for (wxXmlNode* child = document.GetRoot()->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString name = child->GetName();
        const wxString text = child->GetNodeContent();
        const int number = static_cast<int>(ParseNumber(text));
        if (name == wxS("Title"))
            video.SetTitle(text);
        else if (name == wxS("Description"))
            video.SetDescription(text);
        else if (name == wxS("Genre"))
            video.SetGenres(text);
        else if (name == wxS("Directors"))
            video.SetDirectors(text);
        else if (name == wxS("Width"))
            width = number;
        else if (name == wxS("Height"))
            height = number;
        else if (name == wxS("Duration"))
            video.SetDuration(number);
        else if (name == wxS("FPS"))
            video.SetFrameRate(number);
        else if (name == wxS("Bitrate"))
            video.SetBitRate(number);
        else if (name == wxS("FileSize"))
            video.SetFileSize(ParseNumber(text));
        else if (name == wxS("CodecVideo"))
            video.SetVideoCodec(text);
        else if (name == wxS("CodecAudio"))
            video.SetAudioCodec(text);
        else if (name == wxS("Cast"))
            video.SetCast(text);
        else if (name == wxS("Producers"))
            video.SetProducers(text);
        else if (name == wxS("Chapters"))
            video.SetChapters(text);
        else if (name == wxS("NumDiscs"))
            video.SetNumDiscs(number);
        else if (name == wxS("Year") && !text.empty())
            video.SetDate(text);
        else if (name == wxS("AMGCleaned"))
            video.SetTagsCleaned(true);
    }
    video.SetWidth(width);
    video.SetHeight(height);
    return true;
}

bool VideoSideFile::LoadThumbnail(wxImage& image) const
{
    wxLogNull quiet;
    return wxFileName::FileExists(m_thumbnailPath) && image.LoadFile(m_thumbnailPath, wxBITMAP_TYPE_ANY) &&
           image.IsOk();
}

bool VideoSideFile::Write(CIVideo& video) const
{
    // A user's own files of these names stay as they are.
    const bool ours = IsOurs();
    if (!ours && (wxFileName::Exists(m_xmlPath) || wxFileName::Exists(m_thumbnailPath)))
        return false;

    wxXmlDocument document;
    document.SetFileEncoding(wxS("UTF-8"));
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, kRootName);
    document.SetRoot(root);
    // Each element goes first: the file lists them in reverse.
    AddXmlTextChild(root, wxS("Title"), video.GetTitle());
    AddXmlTextChild(root, wxS("Description"), video.GetDescription());
    AddXmlTextChild(root, wxS("Genre"), video.GetGenres());
    AddXmlTextChild(root, wxS("Directors"), video.GetDirectors());
    AddXmlIntChild(root, wxS("Width"), video.GetWidth());
    AddXmlIntChild(root, wxS("Height"), video.GetHeight());
    AddXmlIntChild(root, wxS("Duration"), video.GetDuration());
    AddXmlIntChild(root, wxS("FPS"), video.GetFrameRate());
    AddXmlIntChild(root, wxS("Bitrate"), video.GetBitRate());
    AddXmlTextChild(root, wxS("FileSize"), wxString::Format("%lld", static_cast<long long>(video.GetFileSize())));
    AddXmlTextChild(root, wxS("CodecVideo"), video.GetVideoCodec());
    AddXmlTextChild(root, wxS("CodecAudio"), video.GetAudioCodec());
    AddXmlTextChild(root, wxS("Cast"), video.GetCast());
    AddXmlTextChild(root, wxS("Producers"), video.GetProducers());
    AddXmlTextChild(root, wxS("Chapters"), video.GetChapters());
    AddXmlIntChild(root, wxS("NumDiscs"), video.GetNumDiscs());
    AddXmlTextChild(root, wxS("Year"), video.GetDate());
    if (video.AreTagsCleaned())
        AddXmlIntChild(root, wxS("AMGCleaned"), 1);

    // The details first: a thumbnail without them would be nobody's.
    {
        ReplacingFileStream out(m_xmlPath);
        if (!out.IsOk() || !document.Save(out, 1) || !out.Commit())
            return false;
    }
    const wxImage* thumbnail = video.GetThumbnail();
    if (!thumbnail)
        return true;
    wxLogNull quiet;
    ReplacingFileStream out(m_thumbnailPath);
    return out.IsOk() && thumbnail->SaveFile(out, wxBITMAP_TYPE_JPEG) && out.Commit();
}

void VideoSideFile::Remove() const
{
    if (!IsOurs())
        return;
    if (wxFileName::FileExists(m_thumbnailPath))
        RemoveFile(m_thumbnailPath);
    RemoveFile(m_xmlPath);
}
