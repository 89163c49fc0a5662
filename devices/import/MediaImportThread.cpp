#include "devices/import/MediaImportThread.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/LibraryDatabase.h"
#include "core/MediaFileTypes.h"
#include "core/NodeControllerServices.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "core/XmlFunctions.h"
#include "library/NodeDB.h"
#include "devices/disk/PlainFolder.h"
#include "core/ImportCounts.h"
#include "platform/HeapThresholds.h"
#include "platform/KnownFolders.h"
#include "ui/ControlsDocument.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cerrno>
#include <vector>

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

// The folder's entries of one kind sorted by name, case aside as on the
// desktops whose listings come sorted: readdir order would shuffle an
// album's tracks in the library and its playlist.
std::vector<wxString> ListSorted(const wxDir& dir, int kind)
{
    std::vector<wxString> names;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), kind); more; more = dir.GetNext(&name))
        names.push_back(name);
    std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) {
        const int order = a.CmpNoCase(b);
        return order ? order < 0 : a.Cmp(b) < 0;
    });
    return names;
}

// One transaction on the library's connection while it lives: a folder's
// inserts cost one commit, and a crash leaves each folder all in or all out.
// A commit the library refuses counts as a failed write.
class FolderTransaction
{
public:
    explicit FolderTransaction(NodeDB* library)
        : m_library(library ? library->GetDatabase() : nullptr)
        , m_db(m_library ? m_library->GetConnection() : nullptr)
    {
        try {
            if (m_db && m_db->IsOpen() && m_db->GetAutoCommit())
                m_db->Begin(WXSQLITE_TRANSACTION_IMMEDIATE);
            else
                m_db = nullptr;  // each statement commits on its own
        } catch (const wxSQLite3Exception& e) {
            wxLogDebug("Import transaction: %s", e.GetMessage());
            m_db = nullptr;
        }
    }
    ~FolderTransaction()
    {
        try {
            if (m_db && !m_db->GetAutoCommit())
                m_db->Commit();
        } catch (const wxSQLite3Exception& e) {
            wxLogDebug("Import commit: %s", e.GetMessage());
            m_library->CountFailedWrite(m_db, e);
            // A refused commit may leave the transaction open, and every
            // later write of the program inside it.
            RollBack();
        }
    }
    FolderTransaction(const FolderTransaction&) = delete;
    FolderTransaction& operator=(const FolderTransaction&) = delete;

private:
    void RollBack()
    {
        try {
            if (!m_db->GetAutoCommit())
                m_db->Rollback();
        } catch (const wxSQLite3Exception& e) {
            wxLogDebug("Import rollback: %s", e.GetMessage());
        }
    }

    LibraryDatabase* m_library;
    wxSQLite3Database* m_db;
};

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
    LibraryDatabase* database = m_library ? m_library->GetDatabase() : nullptr;
    const unsigned failedBefore = database ? database->GetFailedWriteCount() : 0;
    if (m_data.m_scanMode == MediaImportData::SCAN_STANDARD_FOLDERS)
        ScanStandardFolders();
    else if (m_data.m_scanMode == MediaImportData::SCAN_ONE_FOLDER && !m_data.m_folder.empty())
        ScanRoot(m_data.m_folder, false);
    if (m_unreadable)
        wxLogDebug("Import skipped %d file(s) that could not be read", m_unreadable);
    // A first import stopped, or missing a write, runs again at the next
    // start; the files it took in are skipped then.
    const bool complete = database && database->GetFailedWriteCount() == failedBefore;
    if (m_data.m_firstImport && database && !TestDestroy() && complete)
        m_library->RecordFirstImportDone();
    if (database && !complete)
        DescribeMissedWrites(database->GetLastFileFailure());
    // The decoders' buffers the heap kept for the next file go back now.
    platform::ReleaseFreeHeap();
    // Also after a stop: the view shows what was imported until then.
    Post(wxEVT_REFRESH_CURRENT_VIEW);
    return 0;
}

void MediaImportThread::DescribeMissedWrites(const WriteFailure& failure)
{
    // Only a cause the user can act on: the library's disk.
    if (!failure.error)
        return;
    m_problem = wxString::Format(_("Not every file could be taken into the library: %s."),
                                 DescribeWriteFailure(failure));
    if (m_data.m_firstImport)
        m_problem += wxS(" ") + (failure.error == ENOSPC || failure.error == EDQUOT
                                     ? _("The import goes on at the next start once there is room.")
                                     : _("The import goes on at the next start."));
}

void MediaImportThread::OnExit()
{
    LeaveRegistry();
    Post(wxEVT_MEDIA_IMPORT_DONE, m_problem.empty() ? nullptr : new wxString(m_problem));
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
            ScanRoot(platform::GetUserFolder(platform::UserFolder::Pictures), true);
        } else if (command == kVideosCommand) {
            ScanRoot(platform::GetUserFolder(platform::UserFolder::Videos), true);
        } else if (command == kMusicCommand) {
            // Pictures in a music folder are cover art, never photos.
            const int types = m_data.m_mediaTypes;
            m_data.m_mediaTypes &= ~kPhotoBit;
            ScanRoot(platform::GetUserFolder(platform::UserFolder::Music), true);
            m_data.m_mediaTypes = types;
        }
    }
    ScanRoot(platform::GetUserFolder(platform::UserFolder::Desktop), true);
}

void MediaImportThread::ScanRoot(const wxString& folder, bool noAlbums)
{
    // A folder renamed or deleted under it leaves rows of files that are
    // gone: they go first, so that the files found again under the new name
    // are the only rows of them.
    if (m_library && !folder.empty() && !TestDestroy())
        m_library->DropGoneFilesUnder(folder);
    ScanFolder(folder, noAlbums);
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
    m_albumIds.clear();
    {
        // The folder's rows and memberships are committed together.
        FolderTransaction transaction(m_library);
        for (const wxString& name : ListSorted(dir, wxDIR_FILES)) {
            if (TestDestroy())
                break;
            ImportFile(JoinPath(folder, name), album);
            if ((m_folderCount + 1) % kRefreshEvery == 0)
                PostRefresh();
        }
    }

    for (const wxString& name : ListSorted(dir, wxDIR_DIRS)) {
        if (TestDestroy())
            break;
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
    int mediaBit = kPhotoBit;
    if ((types & kPhotoBit) && GetPhotoFileType(path) != -1) {
        mediaType = ContentItem::MEDIA_PHOTO;
    } else if ((types & kVideoBit) && GetVideoFileType(path) != -1) {
        mediaType = ContentItem::MEDIA_VIDEO;
        mediaBit = kVideoBit;
    } else if ((types & kMusicBit) && GetAudioFileType(path) != -1) {
        mediaType = ContentItem::MEDIA_MUSIC;
        mediaBit = kMusicBit;
    } else {
        return;
    }
    if (!wxFileName::IsFileReadable(path)) {
        ++m_unreadable;
        return;
    }
    const int id = m_library->ImportFile(mediaType, path);
    if (id == -1)
        return;
    if (!album.empty())
        FileItem(mediaType, album, id);
    CountImported(mediaBit);
}

void MediaImportThread::FileItem(int mediaType, const wxString& album, int contentId)
{
    // The folder's album of each kind is looked up (and made) once.
    auto found = m_albumIds.find(mediaType);
    if (found == m_albumIds.end()) {
        int albumId = -1;
        bool created = false;
        if (!m_library->PrepareImportAlbum(mediaType, album, albumId, created))
            return;
        found = m_albumIds.emplace(mediaType, albumId).first;
        NodeControllerServices* controller = GetNodeControllerServices();
        if (created && controller)
            controller->AddAlbumItem(m_library, album, mediaType, true);
    }
    m_library->AddImportedToAlbum(mediaType, found->second, contentId);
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
    PostMediaRunEvent(m_sink, type, clientData);
}
