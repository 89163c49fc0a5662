/*
 * Rips a disc as one continuous stream from a command-line reader, cuts it into tracks by the
 * table of contents and encodes each checked track on its own thread. Start launches the command;
 * its output goes through OnOutputData to ReceivePcm, with StartTrack and EndTrack around each
 * track. EndTrack queues the filled encoder for the GUI thread, where OnEncodeNext starts it, and
 * the encoder reports back to EncoderEnded. m_lock guards the queue, the results and the count of
 * encoders. AddRippedSongsToLibrary registers the tracks that were encoded.
 */
#include "cd/nodes/VDBatchRipAudioCD.h"

#include "cd/CDTools.h"
#include "cd/CDToc.h"
#include "cd/LaunchCommandLineThread.h"
#include "cd/RipTranscodeThread.h"
#include "cd/VDAudioCDManager.h"
#include "cd/nodes/NodeAudioCD.h"
#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "devices/disk/TargetFilePath.h"
#include "metadata/WaveBuffer.h"

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/window.h>

#include <algorithm>
#include <cstring>

namespace {

const int kRipBitRate = 160;
const int kSectorBytes = 2352;
const size_t kHeaderBytes = 44;

bool StartsLikeHeader(const std::vector<unsigned char>& bytes)
{
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

void SendToTopWindow(wxCommandEvent& event)
{
    wxApp* app = dynamic_cast<wxApp*>(wxAppConsole::GetInstance());
    if (wxWindow* top = app ? app->GetTopWindow() : nullptr)
        top->GetEventHandler()->ProcessEvent(event);
}

ZoltNode* FindLibraryNode()
{
    NodeRegistry* nodes = GetNodeRegistry();
    return nodes ? nodes->GetLibraryNode() : nullptr;
}

} // namespace

// Tagging must come first: once EncoderEnded has lowered the count, the rip may be announced as
// finished and the ripper may be destroyed.
void BatchRipProgressCallback::Finish()
{
    m_ripper->TagFile(m_position, m_target);
    m_ripper->EncoderEnded(m_position, wxString());
}

void BatchRipProgressCallback::Fail(const wxChar* message)
{
    // An empty text means success to EncoderEnded, so a failure without a message is given one
    // here.
    m_ripper->EncoderEnded(m_position, message && *message ? wxString(message) : _("The track could not be encoded."));
}

wxBEGIN_EVENT_TABLE(VDBatchRipAudioCD, wxEvtHandler)
    EVT_COMMAND(wxID_ANY, wxEVT_BATCH_RIP_ENCODE_NEXT, VDBatchRipAudioCD::OnEncodeNext)
wxEND_EVENT_TABLE()

VDBatchRipAudioCD::VDBatchRipAudioCD() = default;

VDBatchRipAudioCD::~VDBatchRipAudioCD()
{
    m_cancelled = true;
    if (LaunchCommandLineThread* command = m_command.load())
        command->Cancel();
    std::unique_lock<std::mutex> lock(m_lock);
    // Queued encoders were counted by EndTrack but never started, so nobody else would delete them
    // or lower the count, and the wait below would not end.
    for (const auto& queued : m_queued) {
        delete queued.first;
        --m_encodersRunning;
    }
    m_queued.clear();
    // The receivers of running encoders refer to us.
    m_encodersIdle.wait(lock, [this] { return m_encodersRunning == 0; });
}

// Returns false when there is nothing to rip, the node refuses or the command does not start. The
// rip works on its own copy of the list, so later changes to the caller's check marks do not
// affect it.
bool VDBatchRipAudioCD::Start(ContentList* tracks, VDAudioCDManager* manager, CDAlbumInfo* album,
                              const wxString& playlistName)
{
    m_suffix.clear();
    if (!tracks || tracks->GetCount() == 0 || !manager)
        return false;
    auto* node = dynamic_cast<NodeAudioCD*>(tracks->GetItem(0)->GetOwner());
    if (node && !node->CanRip())
        return false;
    m_tracks = std::make_unique<ContentList>(tracks->GetOwner());
    int checked = 0;
    for (int i = 0; i < tracks->GetCount(); ++i) {
        // Unchecked tracks are copied too, because the stream contains every track and list
        // positions must match it. With tracks 3 and 5 of 8 checked, m_lastChecked becomes 4 and
        // the total 2.
        ContentItem* copy = tracks->GetItem(i)->Clone();
        copy->SetChecked(tracks->GetItem(i)->IsChecked());
        m_tracks->Add(copy, false);
        if (copy->IsChecked()) {
            m_lastChecked = i;
            ++checked;
        }
    }
    // Nothing to rip would never end.
    if (checked == 0)
        return false;
    m_ripped.assign(m_tracks->GetCount(), false);
    if (CDToc* toc = manager->GetToc()) {
        // A CD sector holds 1/75 second of audio, so a track of 15000 sectors lasts 200 seconds
        // and takes 15000 * 2352 = 35280000 bytes.
        for (const auto& track : toc->tracks)
            m_trackBytes.push_back(static_cast<int64_t>(track->length) * kSectorBytes);
    }
    m_progress.total = checked;
    m_progress.encoded = 0;
    m_manager = manager;
    m_album = album;
    m_playlistName = playlistName;
    m_library = FindLibraryNode();

    LaunchCommandLineThread* command = CreateRipCommand(manager->GetDeviceAddress(), wxS("--alltracks"), this);
    // Stored before the start, so that output arriving at once can already find the command to
    // stop it.
    m_command = command;
    const bool started = command->Start();
    m_launch = started ? LAUNCH_STARTED : LAUNCH_FAILED;
    return started;
}

// Returns false only for a repeated cancel. Encoders that already have their track are not
// interrupted, and the finish is still announced after the last of them.
bool VDBatchRipAudioCD::Cancel()
{
    if (m_cancelled)
        return false;
    LaunchCommandLineThread* command = m_command.load();
    if (!command)
        return true;
    m_cancelled = true;
    command->ClearRunning();
    return true;
}

void VDBatchRipAudioCD::OnThreadExit()
{
    m_command = nullptr;
}

wxString VDBatchRipAudioCD::GetExitRefusalMessage()
{
    return _("Can't quit application while in the middle of ripping.");
}

void VDBatchRipAudioCD::OnOutputData(const char* data, int size)
{
    if (size <= 0 || m_streamDone || m_cancelled)
        return;
    // The stream's header may arrive in pieces: after a first block of 30 bytes, the next one of
    // 4096 gives 14 to the header and 4082 to the first track. It is kept because every checked
    // track takes its format from it.
    if (m_headerBytes < kHeaderBytes) {
        const size_t part = std::min<size_t>(size, kHeaderBytes - m_headerBytes);
        std::memcpy(m_header.data() + m_headerBytes, data, part);
        m_headerBytes += part;
        data += part;
        size -= static_cast<int>(part);
        if (m_headerBytes < kHeaderBytes)
            return;
        if (!StartTrack(0)) {
            StopStream();
            return;
        }
    }
    ReceivePcm(data, size);
}

void VDBatchRipAudioCD::ReceivePcm(const char* data, int size)
{
    while (size > 0 && !m_streamDone) {
        if (m_probing) {
            // A header of its own may open the track: "RIFF" and "WAVE"
            // decide, the rest of its 44 bytes is then skipped too.
            const size_t want = (m_probe.size() < 12 ? 12 : kHeaderBytes) - m_probe.size();
            const size_t take = std::min<size_t>(want, size);
            m_probe.insert(m_probe.end(), data, data + take);
            data += take;
            size -= static_cast<int>(take);
            if (m_probe.size() < 12)
                continue;
            if (!StartsLikeHeader(m_probe)) {
                // The bytes are audio after all and go back through this method. Probing must be
                // off and m_probe empty before that, or they would be probed again; the nested
                // call may itself start the next track and its probe.
                m_probing = false;
                const std::vector<unsigned char> pcm = std::move(m_probe);
                m_probe.clear();
                ReceivePcm(reinterpret_cast<const char*>(pcm.data()), static_cast<int>(pcm.size()));
            } else if (m_probe.size() == kHeaderBytes) {
                m_probing = false;
                m_probe.clear();
            }
            continue;
        }
        // A block may span tracks: with 1000 bytes of room and 4096 received, 1000 complete this
        // track and 3096 stay for the next. Skipped header bytes never count towards the length.
        const int64_t room = m_trackBytes[m_currentTrack] - m_received;
        const int part = static_cast<int>(std::min<int64_t>(room, size));
        Append(data, part);
        data += part;
        size -= part;
        // The second test covers a failed Append, after which the incomplete track must not go on
        // to EndTrack.
        if (m_received < m_trackBytes[m_currentTrack] || m_streamDone)
            continue;
        EndTrack();
        if (m_streamDone)
            break;
        if (!StartTrack(m_currentTrack + 1))
            StopStream();
        else
            m_probing = true;
    }
}

void VDBatchRipAudioCD::Append(const char* data, int size)
{
    if (size <= 0)
        return;
    m_received += size;
    if (m_wave && !m_wave->Append(data, size)) {
        // Out of memory ends the run as a stop does.
        m_cancelled = true;
        StopStream();
    }
}

void VDBatchRipAudioCD::StopStream()
{
    m_streamDone = true;
    if (LaunchCommandLineThread* command = m_command.load())
        command->ClearRunning();
}

// Makes the given track current. An unchecked track gets no encoder and no buffer, but its bytes
// are still counted, since that is how the start of the following track is found.
bool VDBatchRipAudioCD::StartTrack(int position)
{
    // Past the last checked track nothing more is needed, and a track the
    // table of contents does not know has no length to cut it at.
    if (position > m_lastChecked || position >= static_cast<int>(m_trackBytes.size()))
        return false;
    auto* song = dynamic_cast<CISong*>(m_tracks->GetItem(position));
    if (!song)
        return false;
    m_currentTrack = position;
    m_received = 0;
    m_pending.reset();
    m_wave = nullptr;
    if (song->IsChecked()) {
        // This has to precede MakeTargetPath, which may append the run's suffix to the playlist
        // name.
        if (m_playlistName.empty())
            m_playlistName = song->GetAlbum();
        const wxString target = MakeTargetPath(song);
        song->SetPath(target, false);
        m_pending = std::make_unique<RipTranscodeThread>(target, kRipBitRate, position + 1, m_album,
                                                         new BatchRipProgressCallback(position, target, this));
        m_wave = m_pending->GetWave();
        m_wave->SetFormatFromHeader(m_header.data());
    }
    PostProgress();
    return true;
}

void VDBatchRipAudioCD::EndTrack()
{
    const int position = m_currentTrack;
    // The buffer belongs to the encoder, which is about to be handed away.
    m_wave = nullptr;
    if (m_pending) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Counted before it is queued: an encoder that ended first would lower a count not yet
            // raised, and the rip could look finished too early.
            ++m_encodersRunning;
        }
        EncodeTrack(m_pending.release(), position);
    }
    // Later tracks are all unchecked, so reading on would be wasted.
    if (position == m_lastChecked)
        StopStream();
}

void VDBatchRipAudioCD::EncodeTrack(RipTranscodeThread* encoder, int position)
{
    {
        // The entry must be in the queue before the event can be handled, because OnEncodeNext
        // accepts only encoders it finds there.
        std::lock_guard<std::mutex> lock(m_lock);
        m_queued.emplace_back(encoder, position);
    }
    wxCommandEvent* event = new wxCommandEvent(wxEVT_BATCH_RIP_ENCODE_NEXT);
    event->SetClientData(encoder);
    QueueEvent(event);
}

void VDBatchRipAudioCD::OnEncodeNext(wxCommandEvent& event)
{
    // The pointer is only compared until its entry is found. Erasing the entry moves the encoder
    // from those the destructor deletes to those it waits for.
    auto* encoder = static_cast<RipTranscodeThread*>(event.GetClientData());
    int position;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto queued = std::find_if(m_queued.begin(), m_queued.end(),
                                         [encoder](const auto& entry) { return entry.first == encoder; });
        if (queued == m_queued.end())
            return;
        position = queued->second;
        m_queued.erase(queued);
    }
    // A thread that cannot start is deleted unheard, with its receiver.
    if (!encoder->Start())
        EncoderEnded(position, _("The track could not be encoded."));
}

// Called once for each counted encoder, whether it succeeded or not. A failed track also raises
// the encoded count, so the progress still reaches the total; only the first failure text is kept.
void VDBatchRipAudioCD::EncoderEnded(int position, const wxString& failure)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (position >= 0 && position < static_cast<int>(m_ripped.size()))
        m_ripped[position] = failure.empty();
    if (!failure.empty() && m_failure.empty())
        m_failure = failure;
    ++m_progress.encoded;
    if (position == m_lastChecked)
        m_lastCheckedEnded = true;
    --m_encodersRunning;
    PostProgress();
    FinishIfDone();
    // Notified with the lock still held, so the waiting destructor cannot proceed while this
    // method is using the members.
    m_encodersIdle.notify_all();
}

void VDBatchRipAudioCD::OnCommandFinished()
{
    // A failed start is settled by Start itself, once the runner answered.
    while (m_launch == LAUNCH_PENDING)
        wxMilliSleep(1);
    if (m_launch != LAUNCH_STARTED)
        return;
    // A stream that ends early still gives the track it was reading.
    if (!m_streamDone && !m_cancelled && m_currentTrack >= 0 && m_received > 0)
        EndTrack();
    std::lock_guard<std::mutex> lock(m_lock);
    m_streamEnded = true;
    FinishIfDone();
}

// The caller must hold m_lock. A count of 0 is not enough: the first track may be encoded while
// the second is still being read, so the last checked track or the stream must have ended too.
// m_finishPosted keeps the announcement to one.
void VDBatchRipAudioCD::FinishIfDone()
{
    if (m_finishPosted || m_encodersRunning > 0 || !(m_lastCheckedEnded || m_streamEnded))
        return;
    m_finishPosted = true;
    CallAfter([] {
        wxCommandEvent finished(wxEVT_RIP_FINISHED);
        SendToTopWindow(finished);
    });
}

void VDBatchRipAudioCD::PostProgress()
{
    if (m_cancelled)
        return;
    // Counts the checked tracks up to the current one: with tracks 1 and 3 checked and track 3
    // being read, the result is 2.
    int ripping = 0;
    for (int i = 0; i <= m_currentTrack && i < m_tracks->GetCount(); ++i)
        ripping += m_tracks->GetItem(i)->IsChecked() ? 1 : 0;
    m_progress.ripping = ripping;
    // Handed over on the GUI thread, and only while the record lives.
    CallAfter([this] {
        wxCommandEvent progress(wxEVT_RIP_PROGRESS);
        // The event points to the record itself, so the receiver sees the counts as they are on
        // delivery, not as they were when it was queued.
        progress.SetClientData(&m_progress);
        SendToTopWindow(progress);
    });
}

// Builds music folder, artist, album and file name, such as "03 Title.ext", creating the folder if
// needed. The album artist goes before the track's artist, which keeps compilations together. It
// also changes the song's album and possibly the playlist name, so it should run once per song.
wxString VDBatchRipAudioCD::MakeTargetPath(CISong* song)
{
    wxString name = wxFileName(song->GetPath()).GetFullName();
    if (!song->GetTitle().empty())
        name = (song->GetTrack() > 0 ? wxString::Format(wxS("%02d "), song->GetTrack()) : wxString()) +
               song->GetTitle();
    const wxString musicFolder = m_library ? m_library->GetDefaultMusicFolder() : wxString();
    wxString folder = musicFolder;
    wxString artistFolder = wxString(song->GetAlbumArtist()).Trim();
    if (artistFolder.empty())
        artistFolder = wxString(song->GetArtist()).Trim();
    if (!artistFolder.empty())
        folder = BuildTargetFilePath(folder, artistFolder);
    if (!song->GetAlbum().empty())
        folder = BuildTargetFilePath(folder, song->GetAlbum());
    // Discs nobody named get a folder and playlist of their own per run.
    if (m_suffix.empty() && song->GetArtist() == _("unknown") && song->GetAlbum() == _("unknown")) {
        m_suffix = wxDateTime::Now().Format(wxS(" (%d-%m-%Y %H-%M-%S)"));
        m_playlistName += m_suffix;
    }
    folder += m_suffix;
    if (!wxFileName::DirExists(folder)) {
        wxLogNull quiet;
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    }
    wxFileName file(folder, MakeTargetName(name));
    file.SetExt(m_extension);
    song->SetAlbum((song->GetAlbum() + m_suffix).wc_str());
    const wxString target = file.GetFullPath();
    // An existing file proves that the name is accepted. The probe below does not overwrite and
    // would take such a name for a refused one.
    if (wxFileName::FileExists(target))
        return target;
    // A name the file system refuses makes way for a made-up one.
    wxLogNull quiet;
    wxFile probe;
    if (probe.Create(target, false, wxS_IRUSR | wxS_IWUSR | wxS_IRGRP | wxS_IWGRP | wxS_IROTH | wxS_IWOTH)) {
        probe.Close();
        wxRemoveFile(target);
        return target;
    }
    // CreateTempFileName creates the file it names; that one is removed, since the result gets
    // another extension.
    wxFileName made(wxFileName::CreateTempFileName(wxFileName(musicFolder, wxS("rip")).GetFullPath()));
    wxRemoveFile(made.GetFullPath());
    made.SetExt(m_extension);
    return made.GetFullPath();
}

void VDBatchRipAudioCD::TagFile(int position, const wxString& target)
{
    auto* song = dynamic_cast<CISong*>(m_tracks->GetItem(position));
    if (!song)
        return;
    const wxImage cover = song->GetCoverPath().empty() ? wxImage() : song->GetCoverImage();
    // An untagged file is still the track.
    NodeAudioCD::TagRippedFile(target, *song, cover);
}

// Adds each track that was encoded and whose file exists. The lock is held only to read results,
// not during library calls, and a failure is shown once, after the library has been updated.
void VDBatchRipAudioCD::AddRippedSongsToLibrary()
{
    wxString failure;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_failureShown)
            failure = m_failure;
        m_failureShown = true;
    }
    ZoltNode* library = FindLibraryNode();
    wxString name;
    if (library && m_tracks) {
        for (int i = 0; i < m_tracks->GetCount(); ++i) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                if (!m_ripped[i])
                    continue;
            }
            ContentItem* song = m_tracks->GetItem(i);
            if (!wxFileName::FileExists(song->GetPath()))
                continue;
            ContentItem* clone = song->Clone();
            if (!clone)
                break;
            clone->SetOwner(library);
            name = m_playlistName.empty() ? static_cast<CISong*>(clone)->GetAlbum() : m_playlistName;
            if (!name.empty())
                library->CreatePlaylist(name);
            // Read now, because the clone is deleted if the library refuses it, while the playlist
            // entry still needs the path.
            const wxString path = clone->GetPath();
            if (!library->RegisterItem(clone))
                delete clone;
            if (!name.empty())
                library->AddToPlaylist(name, path);
        }
        wxCommandEvent refresh(wxEVT_REFRESH_MUSIC_NODE);
        refresh.SetClientData(library);
        refresh.SetString(name);
        SendToTopWindow(refresh);
    }
    if (!failure.empty())
        ShowMessageBox(failure, _("Message"), wxOK);
}
