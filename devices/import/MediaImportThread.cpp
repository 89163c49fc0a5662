#include "devices/import/MediaImportThread.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/MediaFileTypes.h"
#include "core/NodeControllerServices.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "core/XmlFunctions.h"
#include "library/NodeDB.h"
#include "devices/disk/PlainFolder.h"
#include "devices/import/ImportCounts.h"
#include "platform/KnownFolders.h"
#include "ui/ControlsDocument.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

// Media-type tools of the main frame and the user folder each one stands for.
const int kPhotosCommand = 6108;
const int kVideosCommand = 6109;
const int kMusicCommand = 6177;

const int kPhotoBit = 1;
const int kVideoBit = 2;
const int kMusicBit = 4;

// The view is refreshed when the folder's imported count plus one is a
// multiple of this, so it does not reload for every item.
const int kRefreshEvery = 15;

wxString JoinPath(const wxString& folder, const wxString& name)
{
    return folder.EndsWith(wxFILE_SEP_PATH) ? folder + name : folder + wxFILE_SEP_PATH + name;
}

// The last component of the folder; empty for the root.
wxString GetAlbumName(const wxString& folder)
{
    const wxFileName name = wxFileName::DirName(folder);
    return name.GetDirCount() ? name.GetDirs().Last() : wxString();
}

} // namespace

MediaImportThread::MediaImportThread()
    : m_library(dynamic_cast<NodeDB*>(GetNodeRegistry() ? GetNodeRegistry()->GetLibraryNode() : nullptr))
{
}

void MediaImportThread::SetImportData(const MediaImportData& data)
{
    m_data = data;
}

wxThread::ExitCode MediaImportThread::Entry()
{
    if (m_data.m_scanMode == MediaImportData::SCAN_STANDARD_FOLDERS)
        ScanStandardFolders();
    else if (m_data.m_scanMode == MediaImportData::SCAN_ONE_FOLDER && !m_data.m_folder.empty())
        ScanFolder(m_data.m_folder, false);
    if (m_unreadable)
        wxLogDebug("Import skipped %d file(s) that could not be read", m_unreadable);
    // Also after a stop: the view shows what was imported until then.
    Post(wxEVT_REFRESH_CURRENT_VIEW);
    return 0;
}

void MediaImportThread::OnExit()
{
    GetThreadRegistry()->RemoveThread(this);
    Post(wxEVT_MEDIA_IMPORT_DONE);
}

void MediaImportThread::ScanStandardFolders()
{
    const ControlsDocument* skin = GetControlsDocument();
    wxXmlNode* tools = skin ? skin->FindContainer(wxS("Frame"), wxS("MediaTypeTool")) : nullptr;
    for (wxXmlNode* tool = tools ? tools->GetChildren() : nullptr; tool; tool = tool->GetNext()) {
        if (tool->GetType() != wxXML_ELEMENT_NODE || !tool->HasAttribute(wxS("ID")))
            continue;
        const int command = GetXmlAttrInt(tool, wxS("ID")) + SKIN_ID_OFFSET;
        if (command == kPhotosCommand) {
            ScanFolder(platform::GetUserFolder(platform::UserFolder::Pictures), true);
        } else if (command == kVideosCommand) {
            ScanFolder(platform::GetUserFolder(platform::UserFolder::Videos), true);
        } else if (command == kMusicCommand) {
            // Pictures in a music folder are cover art, never photos.
            const int types = m_data.m_mediaTypes;
            m_data.m_mediaTypes &= ~kPhotoBit;
            ScanFolder(platform::GetUserFolder(platform::UserFolder::Music), true);
            m_data.m_mediaTypes = types;
        }
    }
    ScanFolder(platform::GetUserFolder(platform::UserFolder::Desktop), true);
}

void MediaImportThread::ScanFolder(const wxString& folder, bool noAlbums)
{
    m_folderCount = 0;
    if (folder.empty() || TestDestroy())
        return;
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    if (m_sink)
        Post(wxEVT_IMPORT_SCANNING, new wxString(folder));

    const wxString album = noAlbums || !m_data.m_albumPerFolder ? wxString() : GetAlbumName(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES); more && !TestDestroy(); more = dir.GetNext(&name)) {
        ImportFile(JoinPath(folder, name), album);
        if ((m_folderCount + 1) % kRefreshEvery == 0)
            PostRefresh();
    }

    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_DIRS); more && !TestDestroy(); more = dir.GetNext(&name)) {
        const wxString path = JoinPath(folder, name);
        if (IsPlainFolder(path))
            ScanFolder(path, false);
    }
    PostRefresh();
}

void MediaImportThread::ImportFile(const wxString& path, const wxString& album)
{
    if (!m_library)
        return;
    // The first kind the file is of, among the chosen ones, is the only one tried.
    const int types = m_data.m_mediaTypes;
    int mediaType = ContentItem::MEDIA_NONE;
    if ((types & kPhotoBit) && GetPhotoFileType(path) != -1)
        mediaType = ContentItem::MEDIA_PHOTO;
    else if ((types & kVideoBit) && GetVideoFileType(path) != -1)
        mediaType = ContentItem::MEDIA_VIDEO;
    else if ((types & kMusicBit) && GetAudioFileType(path) != -1)
        mediaType = ContentItem::MEDIA_MUSIC;
    else
        return;
    if (!wxFileName::IsFileReadable(path)) {
        ++m_unreadable;
        return;
    }

    bool added = false;
    int mediaBit = kPhotoBit;
    switch (mediaType) {
    case ContentItem::MEDIA_PHOTO:
        // Pictures under the 10240-byte minimum are icons and thumbnails.
        added = !m_library->HasPhotoFile(path) && m_library->AddPhotoFile(path, true);
        break;
    case ContentItem::MEDIA_VIDEO:
        added = !m_library->HasVideoFile(path) && m_library->AddVideoFile(path);
        mediaBit = kVideoBit;
        break;
    default:
        added = !m_library->HasSongFile(path) && m_library->AddSongFile(path);
        mediaBit = kMusicBit;
        break;
    }
    if (!added)
        return;
    if (!album.empty())
        FileItem(mediaType, album, path);
    CountImported(mediaBit);
}

void MediaImportThread::FileItem(int mediaType, const wxString& album, const wxString& path)
{
    const bool created = m_library->CreateAlbum(mediaType, album);
    wxString name = album;  // not empty, so nobody is asked to pick one
    m_library->AddToAlbum(mediaType, name, path);
    NodeControllerServices* controller = GetNodeControllerServices();
    if (created && controller)
        controller->AddAlbumItem(m_library, album, mediaType, true);
}

void MediaImportThread::CountImported(int mediaBit)
{
    if (mediaBit == kPhotoBit)
        ++m_data.m_photos;
    else if (mediaBit == kVideoBit)
        ++m_data.m_videos;
    else
        ++m_data.m_songs;
    ++m_folderCount;
    if (!m_sink)
        return;
    auto* counts = new ImportCounts;
    counts->m_photos = m_data.m_photos;
    counts->m_videos = m_data.m_videos;
    counts->m_songs = m_data.m_songs;
    Post(wxEVT_IMPORT_COUNTS, counts);
}

void MediaImportThread::PostRefresh()
{
    if (m_folderCount >= 1 && !TestDestroy())
        Post(wxEVT_REFRESH_CURRENT_VIEW);
}

void MediaImportThread::Post(const wxEventType& type, void* clientData)
{
    if (!m_sink)
        return;  // payloads are only made for a sink
    wxCommandEvent event(type, -1);
    event.SetClientData(clientData);
    if (type == wxEVT_IMPORT_COUNTS)
        event.SetEventObject(m_sink);
    m_sink->AddPendingEvent(event);
}
