/*
 * Collects photos, videos and songs for one disc and hands them to the CD manager as a data or an
 * audio burn. TransferItem checks the room left, fetches a private copy where needed, and keeps
 * the size and time totals that the capacity methods read. Burn sends a data project straight to
 * the manager; an audio project goes through StartPreparation, OnPreparationEnded and
 * StartAudioBurn. m_stopped, set by CancelBurn, is checked again at the later steps, because a
 * stop can arrive between them.
 */
#include "cd/nodes/NodeBlankCD.h"

#include "cd/VDCDManager.h"
#include "cd/nodes/BurnProgressListener.h"
#include "cd/nodes/SaveSongsAsWaveThread.h"
#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/TextUtils.h"
#include "core/UserInterface.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/window.h>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace {

wxString HumanReadableKB(std::int64_t kilobytes)
{
    return wxFileName::GetHumanReadableSize(wxULongLong(static_cast<wxULongLong_t>(kilobytes) * 1024),
                                            _("Not available"), 1);
}

// A name from tag text as one folder level: never "." or "..".
wxString FolderName(const wxString& text)
{
    // The dots are tested after the clean-up, since the final name becomes the path level; ".."
    // there would climb out of the artist's or album's folder.
    const wxString name = MakeValidFileName(text.empty() ? _("unknown") : text);
    return name == wxS(".") || name == wxS("..") ? wxString(wxS("_")) : name;
}

// A new folder only this user can enter; empty when none could be made.
wxString MakePrivateFolder(const wxString& prefix)
{
    // mkdtemp overwrites the six X in the buffer with its own choice, so the folder's name is read
    // back from there.
    wxCharBuffer pattern = (wxFileName::GetTempDir() + wxS("/") + prefix + wxS("XXXXXX")).fn_str();
    if (!mkdtemp(pattern.data()))
        return wxString();
    return wxString(pattern.data(), wxConvFile);
}

void RemoveFolder(const wxString& folder)
{
    if (!folder.empty() && wxDirExists(folder))
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

} // namespace

NodeBlankCD::NodeBlankCD(const DeviceInfo& drive, const platform::OpticalDrives& drives)
    : m_listener(std::make_unique<BurnProgressListener>(this)), m_drive(drive)
{
    AddKindBits(KIND_BLANK_CD);
    SetIconName(wxS("icon_cd.png"));
    SetRootPath(drive.m_rootPath);
    m_drive.m_dlnaServer = nullptr;
    m_listener->SetNodeAlive(m_alive);
    m_manager = std::make_unique<VDCDManager>(m_listener.get(), drives);
    m_manager->ScanBus();
}

NodeBlankCD::~NodeBlankCD()
{
    // Calls arriving late must see the node as gone from here on. The manager is destroyed before
    // the listener because it was given a plain pointer to it, and the folders go last, when no
    // work is left that uses their files.
    m_alive.reset();
    // The preparation reads the project and reports through the listener.
    m_preparation.Stop();
    m_manager->Cancel();
    m_manager.reset();
    m_listener.reset();
    RemoveWaveFolder();
    RemoveFolder(m_copyFolder);
}

wxString NodeBlankCD::GetDeleteConfirmText()
{
    return _("Are you sure you want to remove %d selected item(s) from your CD before burning?");
}

ContentList* NodeBlankCD::LoadPhotos(wxEvtHandler*)
{
    PrepareContentList(m_photoList);
    m_photoList->SetMediaType(ContentItem::MEDIA_PHOTO);
    return m_photoList;
}

ContentList* NodeBlankCD::LoadVideos(wxEvtHandler*)
{
    PrepareContentList(m_videoList);
    m_videoList->SetMediaType(ContentItem::MEDIA_VIDEO);
    return m_videoList;
}

ContentList* NodeBlankCD::LoadMusic(wxEvtHandler*)
{
    PrepareContentList(m_musicList);
    m_musicList->SetMediaType(ContentItem::MEDIA_MUSIC);
    return m_musicList;
}

int NodeBlankCD::GetSongCount() const
{
    return m_musicList ? m_musicList->GetCount() : 0;
}

// Copies the matching device, so nothing of the vector is kept. Without a match the address stays
// as it was; with several, the last one wins.
void NodeBlankCD::OnDevicesFound(const std::vector<CDDevice*>& devices)
{
    for (const CDDevice* device : devices) {
        if (device->drive != GetRootPath())
            continue;
        m_burner = *device;
        // The burner writes to the drive by its node.
        m_deviceAddress = device->drive;
        m_drive.m_spareText = m_deviceAddress;
    }
}

// Measures only what the current mode limits: for audio, an item that is no song adds nothing.
// With 4700 seconds used, a 240 second song gives 4940, which is 140 over. Data sizes are whole
// kilobytes, rounded down, and a negative size counts as 0.
std::int64_t NodeBlankCD::GetExcess(ContentItem* item)
{
    if (m_burnMode == BURN_AUDIO) {
        std::int64_t total = m_usedTime;
        if (auto* song = dynamic_cast<CISong*>(item))
            total += song->GetDuration();
        return total > TIME_CAPACITY_SECONDS ? total - TIME_CAPACITY_SECONDS : 0;
    }
    std::int64_t total = m_usedSize;
    if (item)
        total += std::max<std::int64_t>(item->GetFileSize(), 0) / 1024;
    if (total < 0)
        total = 0;
    return total > SIZE_CAPACITY_KB ? total - SIZE_CAPACITY_KB : 0;
}

// Takes the overshoot and rebuilds the total from it, so 140 is shown as 4940 seconds. Zero shows
// nothing, which lets SetBurnMode call it untested.
void NodeBlankCD::ShowCapacityExceeded(std::int64_t excess)
{
    if (excess <= 0)
        return;
    wxString text;
    if (m_burnMode == BURN_AUDIO) {
        text = _("You attempted to add total length of songs of ") +
               FormatDuration(static_cast<int>(TIME_CAPACITY_SECONDS + excess)) +
               _(" to the project, while your disc can hold only ") + FormatDuration(TIME_CAPACITY_SECONDS) +
               wxS(".");
    } else {
        text = _("You attempted to add total size of files ") + HumanReadableKB(SIZE_CAPACITY_KB + excess) +
               _(", while your disc can hold only ") + HumanReadableKB(SIZE_CAPACITY_KB) +
               _(". Files over the capacity have not been added.");
    }
    ShowMessageBox(text, _("Message"), wxOK | wxCENTRE);
}

void NodeBlankCD::FinishTransferBatch()
{
    if (m_refusedExcess > 0)
        ShowCapacityExceeded(m_refusedExcess);
    // TransferItem refuses while this is not 0, so clearing it lets the next batch in.
    m_refusedExcess = 0;
}

// The parent folder is made for the first copy and kept until the destructor. The counter rises
// even when a copy fails, so no sub-folder name is used twice.
bool NodeBlankCD::CopyToPrivateFolder(ContentItem* item, wxString& path)
{
    if (m_copyFolder.empty())
        m_copyFolder = MakePrivateFolder(wxS("ZMI"));
    if (m_copyFolder.empty())
        return false;
    // One folder per copy: two items of one name both arrive.
    const wxString folder = m_copyFolder + wxString::Format(wxS("/%d"), ++m_copyCount);
    if (mkdir(folder.fn_str(), 0700) != 0)
        return false;
    wxString name = wxFileName(item->GetPath()).GetFullName();
    if (name.empty())
        name = wxS("item");
    path = folder + wxS("/") + MakeValidFileName(name);
    if (CopyItemToFile(item, path))
        return true;
    wxRmdir(folder);
    return false;
}

bool NodeBlankCD::TransferItem(ContentItem* item)
{
    if (!item)
        return false;
    // The sum never falls within a batch: with 716000 KB used, a 1000 KB file leaves 200 here, and
    // a 10 KB file after it is turned away although it would fit.
    m_refusedExcess += GetExcess(item);
    if (m_refusedExcess != 0)
        return false;

    wxString path = item->GetPath();
    ZoltNode* owner = item->GetOwner();
    // A DLNA song is taken from its local path and refused without one; other items from nodes
    // that are no disks are copied first. Disk items and items without an owner are used where
    // they are.
    if (owner && (owner->GetKindBits() & KIND_DLNA) && item->GetMediaType() == ContentItem::MEDIA_MUSIC) {
        path = item->GetLocalPath();
        if (path.empty())
            return false;
    } else if (owner && !(owner->GetKindBits() & KIND_DISK)) {
        if (!CopyToPrivateFolder(item, path))
            return false;
    }

    ContentItem* copy = AddItemCopy(item, path);
    if (!copy)
        return false;
    // The size comes from the path that will be burnt, not from the source item. Both totals are
    // kept in either mode, so SetBurnMode can switch without recounting.
    copy->SetFileSize(std::max<std::int64_t>(GetFileSize(path), 0));
    m_usedSize += copy->GetFileSize() / 1024;
    if (auto* song = dynamic_cast<CISong*>(copy))
        m_usedTime += song->GetDuration();
    copy->LoadThumbnail(320, 320);
    copy->LoadDetails();
    return true;
}

bool NodeBlankCD::RemoveEntry(ContentList* list, const wxString& path)
{
    ContentItem* item = list ? list->FindByPath(path) : nullptr;
    if (!item)
        return false;
    // Takes off what TransferItem added, with the same rounding per file: 2500 bytes count as 2 KB
    // both ways. Rounding differently here would make the total drift.
    m_usedSize -= std::max<std::int64_t>(item->GetFileSize(), 0) / 1024;
    if (auto* song = dynamic_cast<CISong*>(item))
        m_usedTime -= song->GetDuration();
    list->Remove(item);
    return true;
}

bool NodeBlankCD::DeletePhoto(const wxString& path)
{
    return RemoveEntry(m_photoList, path);
}

bool NodeBlankCD::DeleteVideo(const wxString& path)
{
    return RemoveEntry(m_videoList, path);
}

bool NodeBlankCD::DeleteSong(const wxString& path)
{
    return RemoveEntry(m_musicList, path);
}

wxString NodeBlankCD::GetCapacityText() const
{
    if (m_burnMode == BURN_AUDIO)
        return FormatDuration(m_usedTime) + wxS("/") + FormatDuration(TIME_CAPACITY_SECONDS);
    if (m_usedSize == 0)
        return _("Empty");
    return HumanReadableKB(m_usedSize) + wxS("/") + HumanReadableKB(SIZE_CAPACITY_KB);
}

int NodeBlankCD::GetUsedPercent() const
{
    // Widened to 64 bits before multiplying by 100. The result is not capped: 6000 seconds
    // collected in data mode read as 125 after a switch to audio.
    if (m_burnMode == BURN_AUDIO)
        return static_cast<int>(static_cast<std::int64_t>(m_usedTime) * 100 / TIME_CAPACITY_SECONDS);
    return static_cast<int>(m_usedSize * 100 / SIZE_CAPACITY_KB);
}

void NodeBlankCD::SetBurnMode(int mode)
{
    m_burnMode = mode;
    ShowCapacityExceeded(GetExcess(nullptr));
}

wxString NodeBlankCD::GetMusicPath(ContentItem* song)
{
    auto* tags = dynamic_cast<CISong*>(song);
    const wxFileName file(song->GetPath());
    wxString name = file.GetFullName();
    // Track 3 titled "Blue" from "a.mp3" becomes "03 Blue.mp3"; without a title the file keeps its
    // own name.
    if (tags && !tags->GetTitle().empty()) {
        name = wxString::Format(wxS("%02d "), tags->GetTrack()) + tags->GetTitle();
        if (file.HasExt())
            name += wxS(".") + file.GetExt();
    }
    return FolderName(tags ? tags->GetArtist() : wxString()) + wxS("/") +
           FolderName(tags ? tags->GetAlbum() : wxString()) + wxS("/") + MakeValidFileName(name);
}

bool NodeBlankCD::Burn(const wxString& discName)
{
    const int songs = GetSongCount();
    const int others = m_photoList->GetCount() + m_videoList->GetCount();
    if (m_burnMode == BURN_AUDIO && songs == 0) {
        wxString text = _("No songs were added to your Audio CD project. Please add some songs to burn on the CD.");
        if (others > 0)
            text += wxS(" \t\t\t\t\t\t\t   ") + _("If you wish to burn a Data CD, make sure that ") +
                    wxS("\"Data\"") + _(" option is selected.");
        ShowMessageBox(text, _("Message"), wxOK | wxCENTRE);
        return false;
    }
    if (m_burnMode != BURN_AUDIO && songs + others == 0) {
        ShowMessageBox(_("Your burning project is empty. Please add some files to burn on the CD."), _("Message"),
                       wxOK | wxCENTRE);
        return false;
    }
    if (m_stopped)
        return false;
    const std::int64_t excess = GetExcess(nullptr);
    if (excess > 0) {
        ShowCapacityExceeded(excess);
        return false;
    }

    // Both arrays are filled in step: entry i of discPaths is the place on the disc for entry i of
    // localFiles, so the Add calls must stay paired.
    if (m_burnMode != BURN_AUDIO) {
        wxArrayString localFiles;
        wxArrayString discPaths;
        const wxString music = wxS("/") + _("Music") + wxS("/");
        for (int i = 0; i < songs; ++i) {
            ContentItem* song = m_musicList->GetItem(i);
            localFiles.Add(song->GetPath());
            discPaths.Add(music + GetMusicPath(song));
        }
        const std::pair<ContentList*, wxString> folders[] = {{m_photoList, _("Photos")}, {m_videoList, _("Videos")}};
        for (const auto& folder : folders) {
            for (int i = 0; i < folder.first->GetCount(); ++i) {
                ContentItem* item = folder.first->GetItem(i);
                localFiles.Add(item->GetPath());
                discPaths.Add(wxS("/") + folder.second + wxS("/") + wxFileName(item->GetPath()).GetFullName());
            }
        }
        // Set before EnableMusicViews, which runs the top window's handlers at once, so that they
        // already see the node as busy.
        m_idle = false;
        m_discName = discName;
        EnableMusicViews(false);
        m_manager->BurnDataCD(localFiles, discPaths, m_deviceAddress, discName);
        return true;
    }

    // Checked before any state changes, so a missing file leaves the node idle and the views
    // enabled.
    for (int i = 0; i < songs; ++i) {
        if (!wxFileExists(m_musicList->GetItem(i)->GetPath())) {
            ShowMessageBox(_("File selected for burning was deleted from computer. Cancelling burn"), _("Message"),
                           wxOK | wxCENTRE);
            return false;
        }
    }
    m_idle = false;
    m_discName = discName;
    EnableMusicViews(false);
    StartPreparation();
    return true;
}

// A name falls back to the file name because OnPreparationEnded reads an empty failedSong as
// success. A failure to make the folder or start the thread is reported under the first song's
// name, which exists because Burn refuses an audio project without songs.
void NodeBlankCD::StartPreparation()
{
    if (m_stopped)
        return;
    RemoveWaveFolder();
    m_waveFolder = MakePrivateFolder(wxS("zm-burn-"));
    wxArrayString songs;
    wxArrayString names;
    for (int i = 0; i < GetSongCount(); ++i) {
        ContentItem* song = m_musicList->GetItem(i);
        songs.Add(song->GetPath());
        names.Add(song->GetTitle().empty() ? wxFileName(song->GetPath()).GetFullName() : song->GetTitle());
    }
    if (m_waveFolder.empty()) {
        OnPreparationEnded(wxArrayString(), names.empty() ? wxString() : names[0]);
        return;
    }
    m_preparationStop = std::make_shared<std::atomic<bool>>(false);
    auto* thread = new SaveSongsAsWaveThread(songs, names, m_listener.get(), m_waveFolder, m_preparationStop);
    if (!m_preparation.Start(thread))
        OnPreparationEnded(wxArrayString(), names[0]);
}

void NodeBlankCD::OnPreparationEnded(const wxArrayString& waveFiles, const wxString& failedSong)
{
    if (failedSong.empty()) {
        StartAudioBurn(waveFiles);
        return;
    }
    RemoveWaveFolder();
    ShowMessageBox(wxString::Format(_("Could not prepare \"%s\" for burning."), failedSong), _("Message"),
                   wxOK | wxCENTRE);
    // After a stop the node stays busy, and CancelBurn has already enabled the views; otherwise
    // the project may be burnt again.
    if (!m_stopped) {
        m_idle = true;
        EnableMusicViews(true);
    }
}

void NodeBlankCD::StartAudioBurn(const wxArrayString& waveFiles)
{
    // A stop can come after the songs were decoded. No burn starts then, so the WAV files are
    // deleted here and not in OnBurnEnded.
    if (m_stopped) {
        RemoveWaveFolder();
        return;
    }
    m_manager->BurnAudioCD(waveFiles, wxArrayString(), m_deviceAddress, m_discName);
}

void NodeBlankCD::CancelBurn()
{
    // Set first, so that whatever ends because of the cancel finds it. The WAV folder is left
    // alone, since the preparation may still be writing there; a later step or the destructor
    // removes it.
    m_stopped = true;
    m_manager->Cancel();
    if (m_preparationStop)
        *m_preparationStop = true;
    EnableMusicViews(true);
}

// Serves both kinds of burn: after a data burn m_waveFolder is empty and its removal does nothing.
// m_idle stays false, unlike after a failed preparation.
void NodeBlankCD::OnBurnEnded()
{
    RemoveWaveFolder();
    EnableMusicViews(true);
}

void NodeBlankCD::RemoveWaveFolder()
{
    RemoveFolder(m_waveFolder);
    m_waveFolder.clear();
}

// ProcessEvent runs the handlers before it returns, so this belongs on the GUI thread. Without a
// GUI application or a top window nothing is sent.
void NodeBlankCD::EnableMusicViews(bool enable)
{
    wxApp* app = dynamic_cast<wxApp*>(wxAppConsole::GetInstance());
    wxWindow* top = app ? app->GetTopWindow() : nullptr;
    if (!top)
        return;
    wxCommandEvent event(wxEVT_ENABLE_MUSIC_VIEWS, 0);
    event.SetInt(enable ? 1 : 0);
    top->GetEventHandler()->ProcessEvent(event);
}
