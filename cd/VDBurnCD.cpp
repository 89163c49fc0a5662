/*
 * Drives a burn as a state machine around m_step: a data burn passes 1, 2, 3, 5 and 6, an audio
 * burn starts at 3, and 0 means idle. RunNextStep does the work of a step; EndStep moves the
 * number on and posts an event, so the next step starts from the event loop even when a tool's
 * worker thread ended the last one. A tool started by StartTool ends its step in
 * OnCommandFinished, while steps without one call EndStep themselves. RunNextStep, PostNextStep
 * and OnCommandFinished stop the chain once m_cancelled is set.
 */
#include "cd/VDBurnCD.h"

#include "cd/CDTools.h"
#include "cd/LaunchCommandLineThread.h"
#include "cd/VDBurnProgressListener.h"
#include "core/AppEvents.h"
#include "core/ProgramFolders.h"
#include "core/UserInterface.h"
#include "core/WriteFailure.h"

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/window.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <vector>

namespace {

std::mutex g_aliveLock;
// Every burner between its constructor and destructor. IsAlive only compares addresses, so it can
// be asked about a burner that is already deleted.
std::set<VDBurnCD*> g_alive;

wxString DeletedFileMessage()
{
    return _("File selected for burning was deleted from computer. Cancelling burn");
}

// genisoimage reads "disc=local"; a backslash escapes "=" and itself.
std::string EscapeGraftPoint(const wxString& path)
{
    // The backslash must be escaped first; the other way round, the one added before "=" would
    // itself be doubled. So a=b\c becomes a\=b\\c.
    wxString escaped = path;
    escaped.Replace(wxS("\\"), wxS("\\\\"));
    escaped.Replace(wxS("="), wxS("\\="));
    return std::string(escaped.utf8_str());
}

bool HoldsLineBreak(const wxString& path)
{
    return path.find_first_of(wxS("\r\n")) != wxString::npos;
}

} // namespace

VDBurnCD::VDBurnCD(VDBurnProgressListener* listener) : m_listener(listener)
{
    std::lock_guard<std::mutex> lock(g_aliveLock);
    g_alive.insert(this);
}

// Leaves the live set first, so that a step event still queued is ignored. m_cancelled is set
// before the runner is stopped, which keeps OnCommandFinished from going on to another step. A
// step other than 0 means that neither Finish nor Cancel has removed the files yet.
VDBurnCD::~VDBurnCD()
{
    {
        std::lock_guard<std::mutex> lock(g_aliveLock);
        g_alive.erase(this);
    }
    m_cancelled = true;
    if (LaunchCommandLineThread* runner = m_thread.exchange(nullptr))
        runner->Cancel();
    if (m_step != 0)
        RemoveTemporaryFiles();
}

bool VDBurnCD::IsAlive(VDBurnCD* burner)
{
    std::lock_guard<std::mutex> lock(g_aliveLock);
    return g_alive.count(burner) != 0;
}

// Overwrites the state of the previous burn, so the burner must be idle. A data burn runs step 1
// at once, within this call; an audio burn has no list or image to make and posts step 3.
void VDBurnCD::Burn(const wxArrayString& localFiles, const wxArrayString& discPaths, const wxString& device,
                    const wxString& discName, int mode)
{
    m_mode = mode;
    m_cancelled = false;
    m_discName = discName;
    m_stepOutput.clear();
    m_localFiles = localFiles;
    m_discPaths = discPaths;
    m_device = device;
    m_failure.clear();
    m_pathListFile.clear();
    m_imageFile.clear();
    if (mode == DATA_CD) {
        m_step = 1;
        RunNextStep();
        return;
    }
    // wodim gets these files directly, so they are checked here; a data burn checks its files in
    // WritePathList.
    for (const wxString& file : m_localFiles) {
        if (!wxFileExists(file)) {
            Abort(DeletedFileMessage());
            return;
        }
    }
    m_step = 3;
    PostNextStep();
}

// Does the work for m_step, with a fresh output buffer for the step's tool. There is no step 4:
// the 4 in ParseProgress is only a stage number for the listener. Step 5 exists to show a failure
// on the GUI thread, since OnCommandFinished records it on the runner's thread.
void VDBurnCD::RunNextStep()
{
    if (m_cancelled)
        return;
    m_stepOutput.clear();
    switch (m_step) {
    case 1:
        WritePathList();
        break;
    case 2:
        MakeImage();
        break;
    case 3:
        BurnDisc();
        break;
    case 5:
        if (!m_failure.empty())
            ShowMessageBox(m_failure, _("Message"), wxOK);
        EndStep();
        break;
    case 6:
        Eject();
        break;
    default:
        break;
    }
}

// m_step is 3 from the moment the image step ends, so this also works before wodim has started:
// the runner is then null, and the queued event finds m_cancelled set. The flag goes up before the
// runner is stopped, so that the killed tool is not taken for a failed burn. The disc is not
// ejected, and step 0 tells the destructor that the files are gone.
void VDBurnCD::Cancel()
{
    if (m_step != 3)
        return;
    m_cancelled = true;
    if (LaunchCommandLineThread* runner = m_thread.exchange(nullptr))
        runner->Cancel();
    RemoveTemporaryFiles();
    m_step = 0;
    if (m_listener)
        m_listener->OnBurnFinished();
}

void VDBurnCD::OnOutputLine(wxString line)
{
    ParseProgress(line);
}

void VDBurnCD::OnErrorLine(wxString line)
{
    ParseProgress(line);
}

void VDBurnCD::OnCommandFinished()
{
    // The exchange hands the runner to one side only: this call, or a Cancel or destructor that
    // came first.
    LaunchCommandLineThread* runner = m_thread.exchange(nullptr);
    if (m_cancelled)
        return;
    // Only wodim's exit code is looked at. A failed genisoimage shows up in BurnDisc as a missing
    // or tiny image.
    if (m_step == 3 && runner && runner->GetExitCode() != 0) {
        wxString last;
        wxStringTokenizer lines(m_stepOutput, wxS("\n"));
        while (lines.HasMoreTokens()) {
            const wxString line = lines.GetNextToken();
            if (line.StartsWith(wxS("wodim:")))
                last = line;
        }
        m_failure = _("CD burning failed.");
        if (!last.empty())
            m_failure << wxS('\n') << last;
    }
    EndStep();
}

wxString VDBurnCD::GetExitRefusalMessage()
{
    return _("Cannot exit application while in the middle of burning.");
}

// Moves to the next number and posts it. A failed burn takes the same way as a good one, through 5
// for the message and 6 for the eject. After 6, Finish runs directly and nothing more is posted.
void VDBurnCD::EndStep()
{
    switch (m_step) {
    case 1:
        m_step = 2;
        break;
    case 2:
        m_step = 3;
        break;
    case 3:
        m_step = 5;
        break;
    case 5:
        m_step = 6;
        break;
    case 6:
        m_step = 0;
        Finish();
        return;
    default:
        break;
    }
    PostNextStep();
}

void VDBurnCD::PostNextStep()
{
    if (m_cancelled)
        return;
    // A step ends on its tool's runner thread.
    auto* event = new wxCommandEvent(wxEVT_BURN_NEXT_STEP, 0);
    // The event carries a bare pointer and does not keep the burner alive, hence the handler's
    // IsAlive check.
    event->SetClientData(this);
    PostToTopWindow(event);
}

wxArrayString VDBurnCD::MakeDiscPaths() const
{
    // The name a caller gave on the disc (a song's "01 Title.mp3"), else
    // the file's own.
    std::vector<wxFileName> names;
    for (size_t i = 0; i < m_localFiles.size(); ++i) {
        const wxString discPath = i < m_discPaths.size() ? m_discPaths[i] : wxString();
        const wxString given = discPath.AfterLast(wxS('/'));
        names.emplace_back(given.empty() ? wxFileName(m_localFiles[i]).GetFullName() : given);
    }
    wxArrayString paths;
    for (size_t i = 0; i < names.size(); ++i) {
        const wxFileName& file = names[i];
        int earlier = 0;
        // Counts the equal names before this one, so the first keeps its name and the third gets
        // (2).
        for (size_t j = 0; j < i; ++j)
            earlier += names[j].GetFullName() == file.GetFullName();
        wxString discName = file.GetFullName();
        if (earlier) {
            discName = file.GetName() + wxString::Format(wxS("(%d)"), earlier);
            if (file.HasExt())
                discName << wxS('.') << file.GetExt();
        }
        const wxString discPath = i < m_discPaths.size() ? m_discPaths[i] : wxString();
        paths.Add(discPath.Contains(wxS("/")) ? discPath.BeforeLast(wxS('/')) + wxS("/") + discName : discName);
    }
    return paths;
}

// Writes one "disc=local" line per file. Without a usable list the burn is not aborted here:
// m_pathListFile is left empty, MakeImage then skips its tool, and BurnDisc ends the burn for lack
// of an image.
void VDBurnCD::WritePathList()
{
    m_pathListFile = MakeTempFilePath(wxS("list.txt"));
    const wxArrayString discPaths = MakeDiscPaths();
    std::string text;
    bool usable = !m_pathListFile.empty();
    for (size_t i = 0; i < m_localFiles.size(); ++i) {
        if (!wxFileExists(m_localFiles[i])) {
            RemoveTemporaryFiles();
            m_pathListFile.clear();
            Abort(DeletedFileMessage());
            return;
        }
        // A line break would start a graft point of its own.
        if (HoldsLineBreak(m_localFiles[i]) || HoldsLineBreak(discPaths[i]))
            usable = false;
        text += EscapeGraftPoint(discPaths[i]) + "=" + EscapeGraftPoint(m_localFiles[i]) + "\n";
    }
    if (usable) {
        const WriteFailureWatch watch;
        const wxString listFile = m_pathListFile;
        bool written = false;
        {
            // The cause goes into the burn's own message, not into the toolkit's log boxes.
            wxLogNull quiet;
            wxFFile file(listFile, wxS("wb"));
            const bool complete = file.IsOpened() && file.Write(text.data(), text.size()) == text.size();
            // Taken before the file is closed, because closing may change errno.
            const int error = errno;
            // The close stands first in the condition so that it also happens after an incomplete
            // write.
            written = CloseWrittenFile(file) && complete;
            if (!written)
                NoteWriteFailure(error, listFile);
        }
        if (!written) {
            RemoveTemporaryFiles();
            m_pathListFile.clear();
            Abort(wxString::Format(_("The list of files to burn could not be written: %s. Cancelling burn"),
                                   watch.DescribeCause(listFile)));
            return;
        }
    }
    if (!usable) {
        if (!m_pathListFile.empty())
            RemoveFile(m_pathListFile);
        m_pathListFile.clear();
    }
    EndStep();
}

void VDBurnCD::MakeImage()
{
    m_imageFile = MakeTempFilePath(wxS("img.iso"));
    if (m_pathListFile.empty() || !wxFileExists(m_pathListFile) || m_imageFile.empty()) {
        EndStep();  // the burn step finds no image and ends the burn
        return;
    }
    const wxString label = m_discName.empty() ? _("Data CD") : m_discName;
    // The final 0 switches off wxSplit's escape character, which is a backslash by default, so
    // backslashes in the label and paths survive.
    const wxArrayString args = wxSplit(wxS("-V|") + label + wxS("|-iso-level|1|-input-charset|utf-8|-r|-J|-joliet-long|")
                                       wxS("-graft-points|-path-list|") + m_pathListFile + wxS("|-gui|-o|") + m_imageFile,
                                       wxS('|'), 0);
    StartTool(CD_IMAGE_TOOL, args, true);
}

void VDBurnCD::BurnDisc()
{
    wxArrayString args;
    if (m_mode == DATA_CD) {
        // This is where earlier trouble surfaces: no path list, no image path, or a genisoimage
        // that left fewer than 10 bytes.
        if (m_imageFile.empty() || !wxFileExists(m_imageFile) || wxFileName::GetSize(m_imageFile) < 10) {
            Abort(_("Error! Aborting burn. Failed to create CD image.") + wxS(" ") + m_imageFile);
            return;
        }
        args = wxSplit(wxS("-v|-speed=2|dev=") + m_device + wxS("|-data"), wxS('|'), 0);
        // Added after the split, so that the path stays one argument whatever characters it holds.
        args.Add(m_imageFile);
    } else {
        args = wxSplit(wxS("dev=") + m_device + wxS("|-pad|-audio|driveropts=burnfree"), wxS('|'), 0);
        for (const wxString& file : m_localFiles)
            args.Add(file);
    }
    StartTool(CD_RECORDER_TOOL, args, false);
}

// Runs wodim to its end within this call. The runner has no listener, so no OnCommandFinished
// follows and the step is ended here, whatever the tool returned.
void VDBurnCD::Eject()
{
    wxArrayString args;
    args.Add(wxS("-v"));
    args.Add(wxS("dev=") + m_device);
    args.Add(wxS("-eject"));
    LaunchCommandLineThread runner(FindCDTool(CD_RECORDER_TOOL), args, nullptr, false);
    runner.RunAndCapture(true);
    EndStep();
}

void VDBurnCD::Finish()
{
    RemoveTemporaryFiles();
    if (m_listener)
        m_listener->OnBurnFinished();
}

// Jumps to step 6, so the disc is still ejected and Finish still cleans up and reports the end.
void VDBurnCD::Abort(const wxString& message)
{
    ShowMessageBox(message, _("Message"), wxOK);
    m_step = 6;
    PostNextStep();
}

void VDBurnCD::RemoveTemporaryFiles()
{
    for (const wxString& file : {m_imageFile, m_pathListFile}) {
        if (!file.empty() && wxFileExists(file))
            RemoveFile(file);
    }
    // The mode check protects the user's data: in an audio burn the local files are temporary
    // WAVs, in a data burn they are the originals.
    if (m_mode == AUDIO_CD) {
        for (const wxString& file : m_localFiles) {
            if (wxFileExists(file))
                RemoveFile(file);
        }
    }
}

// Stores the runner before starting it; a tool that ended very quickly would otherwise find
// m_thread still null in OnCommandFinished, and its exit code would be lost.
bool VDBurnCD::StartTool(const wxString& tool, const wxArrayString& arguments, bool mayExit)
{
    auto* runner = new LaunchCommandLineThread(FindCDTool(tool), arguments, this, true);
    runner->SetMayExit(mayExit);
    // A runner that cannot launch still ends its step through OnCommandFinished.
    m_thread = runner;
    return runner->Start();
}

void VDBurnCD::ParseProgress(const wxString& line)
{
    // Collected even without a listener, because OnCommandFinished looks here for wodim's last
    // message.
    m_stepOutput += line;
    if (!m_listener)
        return;
    if (m_step == 2) {
        // Takes the word before the last percent sign of all output so far: " 42.37% done" gives
        // "42.37", then 42. Output without a new percentage repeats the last one.
        const size_t percentAt = m_stepOutput.rfind(wxS('%'));
        long percent = 0;
        if (percentAt != wxString::npos) {
            const wxString before = m_stepOutput.Left(percentAt);
            const size_t blank = before.find_last_of(wxS(" \t\n"));
            wxString number = blank == wxString::npos ? before : before.Mid(blank + 1);
            number.BeforeFirst(wxS('.')).ToLong(&percent);
        }
        m_listener->OnBurnProgress(2, static_cast<int>(percent));
    } else if (m_step == 3 && m_mode == DATA_CD) {
        // Must be tested before the track start, whose text stays in the collected output and
        // would keep matching.
        if (m_stepOutput.Contains(wxS("Fixating..."))) {
            m_listener->OnBurnProgress(4, -1);
        } else if (m_stepOutput.Contains(wxS("Starting new track at sector:"))) {
            if (!line.Contains(wxS("MB")))
                return;
            // "Track 01: 130 of 650 MB written" leaves " 130 of 650 ", hence 130 * 100 / 650 = 20
            // percent.
            const wxString amounts = line.Left(line.rfind(wxS("MB"))).AfterLast(wxS(':'));
            if (amounts.empty())
                return;
            const size_t of = amounts.rfind(wxS("of"));
            long long written = 0;
            long long total = 0;
            if (of != wxString::npos) {
                amounts.Left(of).Trim().Trim(false).ToLongLong(&written);
                wxStringTokenizer(amounts.Mid(of + 2), wxS(" \t")).GetNextToken().ToLongLong(&total);
            }
            m_listener->OnBurnProgress(3, written > 0 && total > 0 ? static_cast<int>(written * 100 / total) : 0);
        } else {
            m_listener->OnBurnProgress(3, 0);
        }
    } else if (m_step == 3) {
        // The three characters after "Track" hold the number: "Track 03:" gives " 03", so 3.
        const size_t track = line.rfind(wxS("Track"));
        long number = 0;
        if (track != wxString::npos)
            line.Mid(track + 5, 3).Trim().Trim(false).ToLong(&number);
        m_listener->OnBurnProgress(3, static_cast<int>(number));
    }
}
