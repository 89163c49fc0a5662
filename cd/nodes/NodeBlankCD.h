#pragma once
// A blank, writable CD as a source node. Photos, videos and songs dropped on
// it become its burn project (copies in its three lists) as long as they fit
// the disc: 700 MB as a data CD, 80 minutes as an audio CD. The burn command
// burns the project once: a data CD holds the files under "/Music/",
// "/Photos/" and "/Videos/"; an audio CD is burnt from WAV files the songs
// are decoded to first (SaveSongsAsWaveThread). The root is the drive's
// device ("/dev/sr0"); the burner is the device of the bus scan on that
// drive.
//
// Around a burn the node sends wxEVT_ENABLE_MUSIC_VIEWS to the top window:
// 0 when it starts, 1 when it ends, finished, failed or stopped.

#include "cd/CDDevice.h"
#include "devices/disk/DeviceInfo.h"
#include "devices/disk/NodeDisk.h"
#include "platform/OpticalDrives.h"
#include "views/BlankDiscCapacity.h"

#include <wx/arrstr.h>

#include <atomic>
#include <cstdint>
#include <memory>

class BurnProgressListener;
class VDCDManager;

class NodeBlankCD : public NodeDisk, public BlankDiscCapacity
{
public:
    static const std::int64_t SIZE_CAPACITY_KB = 716800;
    static const int TIME_CAPACITY_SECONDS = 4800;

    // Runs the bus scan at once (drives: where it looks for the drive).
    explicit NodeBlankCD(const DeviceInfo& drive, const platform::OpticalDrives& drives = platform::OpticalDrives());
    // Stops a burn and waits for a running preparation first.
    ~NodeBlankCD() override;

    bool HasPhotos() override { return true; }
    bool HasVideos() override { return true; }
    bool HasMusic() override { return true; }
    wxString GetDeleteConfirmText() override;
    // Summarises the items refused for the capacity in one message.
    void FinishTransferBatch() override;
    // Adds a copy of the item to the project unless it does not fit; from
    // the first refusal on the rest of the batch is refused. Transfer thread.
    bool TransferItem(ContentItem* item) override;
    bool IsContentLoaded(int) override { return true; }
    bool IsLoading() override { return false; }
    bool IsListFilling(int) override { return false; }
    // The project's lists; nothing is scanned.
    ContentList* LoadPhotos(wxEvtHandler* sink) override;
    ContentList* LoadVideos(wxEvtHandler* sink) override;
    ContentList* LoadMusic(wxEvtHandler* sink) override;
    // Take the entry out of the project; its file stays.
    bool DeletePhoto(const wxString& path) override;
    bool DeleteVideo(const wxString& path) override;
    bool DeleteSong(const wxString& path) override;
    bool SupportsVideoLookup() override { return false; }
    // The disc has no folders to copy into before it is burnt.
    wxString GetDefaultPhotoFolder() override { return wxString(); }
    wxString GetDefaultVideoFolder() override { return wxString(); }
    wxString GetDefaultMusicFolder() override { return wxString(); }

    // BlankDiscCapacity
    // Audio: "used/80:00" as durations; data: "Empty" or "used/700.0 MB".
    wxString GetCapacityText() const override;
    int GetUsedPercent() const override;
    int GetBurnMode() const override { return m_burnMode; }
    // Stores the mode and says at once when the project exceeds it.
    void SetBurnMode(int mode) override;

    // From the bus scan: the device on this node's drive becomes the burner.
    void OnDevicesFound(const std::vector<CDDevice*>& devices);

    // Starts the burn of the project (GUI thread); false, with the reason
    // shown, when there is nothing to burn, it does not fit, a song's file is
    // gone, or the node was stopped. disc name: a data CD's volume name.
    bool Burn(const wxString& discName);
    // Stops the burn: the preparation before its next song, wodim while it
    // burns. The node burns no more.
    void CancelBurn();
    // The WAV files are ready: the burner starts unless the node was stopped
    // (GUI thread).
    void StartAudioBurn(const wxArrayString& waveFiles);
    // Sends wxEVT_ENABLE_MUSIC_VIEWS with the flag to the top window.
    void EnableMusicViews(bool enable);
    // The drive the burner writes to; empty until the bus scan found it.
    wxString GetDeviceAddress() const { return m_deviceAddress; }
    const CDDevice& GetBurner() const { return m_burner; }

    bool IsIdle() const { return m_idle; }
    bool IsStopped() const { return m_stopped; }
    bool IsPreparing() const { return m_preparation.IsRunning(); }
    std::int64_t GetUsedSizeKB() const { return m_usedSize; }
    int GetUsedTime() const { return m_usedTime; }
    int GetSongCount() const;
    // The private folder of the WAV files of the running audio burn.
    wxString GetWaveFolder() const { return m_waveFolder; }
    VDCDManager* GetCDManager() const { return m_manager.get(); }

private:
    friend class SaveSongsAsWaveThread;
    friend class BurnProgressListener;

    // What the item adds beyond the capacity of the current mode (the
    // whole project alone when item is null); 0 when it fits.
    std::int64_t GetExcess(ContentItem* item);
    void ShowCapacityExceeded(std::int64_t excess);
    // A song's place below "/Music/" on a data CD.
    static wxString GetMusicPath(ContentItem* song);
    bool RemoveEntry(ContentList* list, const wxString& path);
    // A private copy of an item of a node whose items are no files.
    bool CopyToPrivateFolder(ContentItem* item, wxString& path);
    void StartPreparation();
    // From the preparation thread's end, on the GUI thread. failedSong:
    // the song that could not be prepared, else empty.
    void OnPreparationEnded(const wxArrayString& waveFiles, const wxString& failedSong);
    // The burner reported the end (GUI thread).
    void OnBurnEnded();
    void RemoveWaveFolder();

    std::unique_ptr<BurnProgressListener> m_listener;
    DeviceInfo m_drive;
    CDDevice m_burner;
    wxString m_deviceAddress;
    std::unique_ptr<VDCDManager> m_manager;
    std::atomic<int> m_burnMode{BURN_DATA};
    wxString m_discName;
    ScanThreadSlot m_preparation;
    // The running preparation's stop request, shared with it.
    std::shared_ptr<std::atomic<bool>> m_preparationStop;
    std::atomic<std::int64_t> m_usedSize{0};
    std::atomic<int> m_usedTime{0};
    std::int64_t m_refusedExcess = 0;
    bool m_stopped = false;
    bool m_idle = true;
    // Copies of items of other nodes, one sub-folder per copy.
    wxString m_copyFolder;
    int m_copyCount = 0;
    wxString m_waveFolder;
    // Lets late calls from other threads see that the node is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
