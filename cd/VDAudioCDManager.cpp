/*
 * Runs the audio CD work in steps: Open scans for the drive's address, ReadToc reads the table of
 * contents with a background command, and RipTrack collects a track in memory from a polled one.
 * Results come back through the listener calls, where OnCommandOutput, OnOutputData and
 * OnCommandFinished check m_state first. A finished rip is handed to a RipTranscodeThread, which
 * owns the wave buffer and the receiver; m_wave and m_progress only point to them. m_ripLock
 * guards handing over or dropping that set, as the worker and the caller may both try.
 */
#include "cd/VDAudioCDManager.h"

#include "cd/CDDevice.h"
#include "cd/CDTools.h"
#include "cd/LaunchCommandLineThread.h"
#include "cd/RipTranscodeThread.h"
#include "cd/VDAudioCDManagerListener.h"
#include "cd/VDCDManager.h"
#include "core/ProgressCallback.h"
#include "core/UserInterface.h"
#include "devices/disk/DeviceInfo.h"
#include "metadata/WaveBuffer.h"

#include <wx/intl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>

namespace {

// The single-track rip's rate; the encoder raises it to its next step, 160.
const int RIP_BIT_RATE = 144;

// Starts with the highest byte: the hex bytes 24 08 00 00 give 0x0824, or 2084.
uint32_t ReadLittleEndian(const uint8_t* bytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace

VDAudioCDManager::VDAudioCDManager(VDAudioCDManagerListener* listener) : m_listener(listener)
{
    m_retryTimer.Bind(wxEVT_TIMER, &VDAudioCDManager::OnRetryTimer, this);
}

VDAudioCDManager::~VDAudioCDManager()
{
    m_retryTimer.Stop();
    if (LaunchCommandLineThread* command = m_command.load())
        command->Cancel();
    DropRip();
}

void VDAudioCDManager::Open(DeviceInfo* drive, const platform::OpticalDrives& drives)
{
    m_drive = drive;
    m_scanner = std::make_unique<VDCDManager>(this, drives);
    m_scanner->ScanBus();
}

void VDAudioCDManager::OnDevicesFound(const std::vector<CDDevice*>& devices)
{
    if (m_drive) {
        for (const CDDevice* device : devices) {
            if (!device->drive.empty() && device->drive == m_drive->m_rootPath) {
                // ReadToc later uses this text as the device address and refuses a drive where it
                // is empty.
                m_drive->m_spareText = device->drive;
                break;
            }
        }
    }
    if (m_listener)
        m_listener->OnDrivesReady();
}

bool VDAudioCDManager::ReadToc(DeviceInfo* drive, bool notify)
{
    m_notify = notify;
    m_outputText.clear();
    m_errorText.clear();
    m_retryDrive = drive;
    m_retryNotify = notify;
    // A read in progress is let through because the retry timer calls this while the state is
    // still STATE_READING_TOC.
    if (m_state != STATE_IDLE && m_state != STATE_READING_TOC)
        return false;
    m_deviceAddress = drive ? drive->m_spareText : wxString();
    if (m_deviceAddress.empty())
        return false;
    m_state = STATE_READING_TOC;
    if (StartTocRead())
        return true;
    m_state = STATE_IDLE;
    return false;
}

bool VDAudioCDManager::StartTocRead()
{
    wxArrayString arguments;
    for (const wxString& argument : {wxString(wxS("-D")), m_deviceAddress, wxString(wxS("-J")), wxString(wxS("-N")),
                                     wxString(wxS("-g")), wxString(wxS("-v")), wxString(wxS("toc"))})
        arguments.Add(argument);
    auto* command = new LaunchCommandLineThread(FindCDTool(CD_RIPPER_TOOL), arguments, this, false);
    command->SetMayExit(false);
    // Stored before Start because the worker clears m_command in OnThreadExit; storing it
    // afterwards could bring back a pointer to a deleted runner.
    m_command = command;
    return command->Start();
}

void VDAudioCDManager::OnCommandOutput(wxString text)
{
    m_outputText = text;
    if (m_state != STATE_READING_TOC)
        return;
    // Idle comes first, since ParseToc may set the state back to reading for its second try.
    m_state = STATE_IDLE;
    ParseToc();
}

void VDAudioCDManager::ParseToc()
{
    m_toc = std::make_unique<CDToc>();
    const wxString& text = m_outputText.empty() ? m_errorText : m_outputText;
    if (text.empty())
        return;
    ParseCdToc(text, *m_toc);
    if (m_toc->trackCount < 1) {
        // The first table without tracks schedules a retry; the second shows the message and
        // resets the count, so a later disc gets its own retry.
        if (++m_tocAttempts == 1) {
            // The disc may still be spinning up: read it once more.
            m_state = STATE_READING_TOC;
            m_retryTimer.StartOnce(TOC_RETRY_MS);
        } else {
            ShowMessageBox(_("Failed to scan audio CD"), _("Message"), wxOK);
            m_tocAttempts = 0;
        }
    } else {
        m_tocAttempts = 0;
    }
    if (m_notify && m_listener)
        m_listener->OnTocRead(m_toc.get());
    m_notify = true;
}

void VDAudioCDManager::OnRetryTimer(wxTimerEvent&)
{
    // A rip started during the delay has changed the state, and the retry is then dropped.
    if (m_state == STATE_READING_TOC && !ReadToc(m_retryDrive, m_retryNotify))
        m_state = STATE_IDLE;
}

bool VDAudioCDManager::RipTrack(int track, const wxString& targetPath, CDAlbumInfo* album,
                                ProgressCallback* progress)
{
    {
        std::lock_guard<std::mutex> lock(m_ripLock);
        m_state = STATE_RIPPING;
        m_received = 0;
        m_header.fill(0);
        m_ripOverflow = false;
        m_ripLaunch = LAUNCH_PENDING;
        m_progress = progress;
        m_transcode = std::make_unique<RipTranscodeThread>(targetPath, RIP_BIT_RATE, track, album, progress);
        m_wave = m_transcode->GetWave();
    }
    LaunchCommandLineThread* command = CreateRipCommand(m_deviceAddress, wxString::Format(wxS("-t%d"), track), this);
    m_command = command;
    const bool started = command->Start();
    // OnCommandFinished on the worker waits for this value before it touches the rip.
    m_ripLaunch = started ? LAUNCH_STARTED : LAUNCH_FAILED;
    if (!started) {
        DropRip();
        m_state = STATE_IDLE;
    }
    return started;
}

void VDAudioCDManager::CancelRip()
{
    if (LaunchCommandLineThread* command = m_command.load())
        command->Cancel();
    // Cancel suppresses OnCommandFinished, so the rip is dropped here. If the track has already
    // gone to the encoder, the state is idle and the encoding goes on.
    if (m_state == STATE_RIPPING) {
        DropRip();
        m_state = STATE_IDLE;
    }
}

void VDAudioCDManager::DropRip()
{
    std::lock_guard<std::mutex> lock(m_ripLock);
    m_transcode.reset();
    m_wave = nullptr;
    m_progress = nullptr;
}

void VDAudioCDManager::OnOutputData(const char* data, int size)
{
    if (m_state != STATE_RIPPING || !m_wave || m_ripOverflow || size <= 0)
        return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    const uint32_t before = m_received;
    m_received += static_cast<uint32_t>(size);
    int offset = 0;
    // The WAVE header may arrive in pieces. If it is 44 bytes long, a first chunk of 30 is only
    // stored, and a second of 100 gives 14 to the header and 86 to the samples.
    if (before < WaveBuffer::HeaderSize) {
        const int headerPart = std::min<int>(size, WaveBuffer::HeaderSize - before);
        std::memcpy(m_header.data() + before, bytes, headerPart);
        offset = headerPart;
        if (before + headerPart < WaveBuffer::HeaderSize)
            return;
        m_wave->SetFormatFromHeader(m_header.data());
        // Bytes 4 to 7 of a RIFF header hold the file length less 8, which serves as the total for
        // the progress.
        if (m_progress)
            m_progress->Start(static_cast<int>(ReadLittleEndian(&m_header[4], 4)), wxS("Ripping"));
        if (offset == size)
            return;
    }
    const int rest = size - offset;
    if (uint64_t(m_wave->GetUsed()) + rest > m_bufferLimit || !m_wave->Append(bytes + offset, rest)) {
        // Stop without waiting for this very thread: the runner ends at its
        // next check, and the end drops the rip.
        m_ripOverflow = true;
        if (LaunchCommandLineThread* command = m_command.load())
            command->ClearRunning();
        return;
    }
    if (before >= WaveBuffer::HeaderSize && m_progress)
        m_progress->SetProgress(static_cast<int>(m_received));
}

void VDAudioCDManager::OnOutputLine(wxString line)
{
    m_outputText += line;
}

void VDAudioCDManager::OnErrorLine(wxString line)
{
    m_errorText += line;
}

void VDAudioCDManager::OnCommandFinished()
{
    if (m_state != STATE_RIPPING)
        return;
    // A failed start is settled by RipTrack itself, once Start has answered.
    while (m_ripLaunch == LAUNCH_PENDING)
        wxMilliSleep(1);
    std::unique_ptr<RipTranscodeThread> transcode;
    ProgressCallback* progress = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_ripLock);
        if (m_ripLaunch != LAUNCH_STARTED || !m_transcode)
            return;
        // Whichever of this and DropRip takes the lock first gets the rip; the other finds
        // m_transcode empty.
        transcode = std::move(m_transcode);
        progress = m_progress;
        m_wave = nullptr;
        m_progress = nullptr;
    }
    m_state = STATE_IDLE;
    // An overflow ends the runner like a normal finish, so it is sorted out here. The receiver
    // stays valid until transcode is destroyed at the return.
    if (m_ripOverflow) {
        // Whoever waits for the rip's end hears of it.
        if (progress)
            progress->Fail(_("There is not enough memory to rip the track.").wc_str());
        return;
    }
    // A started thread deletes itself, so the pointer must give up ownership.
    transcode.release()->Start();
}

void VDAudioCDManager::OnThreadExit()
{
    m_command = nullptr;
}

wxString VDAudioCDManager::GetExitRefusalMessage()
{
    if (m_state == STATE_RIPPING)
        return _("Cannot exit application while ripping.");
    return _("Application is busy processing a CD and cannot exit at the moment.");
}
