#pragma once
// Shared helpers of every test executable.

#include "core/UserInterface.h"

#include <wx/filefn.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

class wxWindow;

namespace test {

// Path of a generated media fixture (tests/fixtures/make_fixtures.sh).
wxString FixturePath(const wxString& name);
// Folder beside the test executables: the template database and installed resources.
wxString RuntimeDir();
wxString SourceDir();

// The text as one single-quoted word of a shell command line.
wxString ShellQuote(const wxString& text);
// Runs a shell command line; returns its exit status.
int RunShell(const wxString& command);
// Runs a shell command line and returns what it printed on standard output,
// with the trailing newline removed.
wxString CaptureShell(const wxString& command);

// For a test that needs a session bus of its own. Outside one, runs the
// calling test again inside a private bus (dbus-run-session, its own home
// and runtime folders), with a keyring daemon on it whose default
// collection is unlocked when withKeyring; the test fails when that run
// fails, and the answer is false: the caller returns. Inside, true.
bool EnterPrivateSession(bool withKeyring);

// Starts this test program again for the running test alone, with the
// variables (name, value) added to its environment and its standard output
// into output when one is named: a child that does real work. A fork of a
// test whose toolkit runs threads could wait for ever in the child on a lock
// one of them held. Its process id, or -1.
pid_t SpawnCurrentTest(const std::vector<std::pair<wxString, wxString>>& variables,
                       const wxString& output = wxString());

// Runs check in a child process, in a mount namespace of its own, with a
// file system of 1 MiB mounted at folder (made when missing): 0 when check
// answered true, 77 where the namespace or the mount was refused (the
// caller skips), anything else a failure.
int RunOnSmallDisk(const wxString& folder, const std::function<bool()>& check);
// Fills the file system that holds folder with a file "filler"; false when
// even that could not be made.
bool FillDisk(const wxString& folder);

// Makes a FIFO at path and runs read, which is handed that path, on a thread
// of its own: true when read returned by itself within 5 s. A read still
// waiting then, for a writer the FIFO never gets, is let go by one that
// opens and closes it at once, and counts as blocked.
bool ReturnsOnAFifo(const wxString& path, const std::function<void()>& read);

// A document of depth elements named name, each inside the one before
// ("<a><a></a></a>" for 2), after prolog.
std::string NestedXml(int depth, const std::string& name = "a", const std::string& prolog = std::string());

// Compiles a message catalog from the text of a .po file (its header entry
// added) into <folder>/<language>/LC_MESSAGES/<catalog>.mo with msgfmt; true
// when that worked.
bool WriteCatalog(const wxString& folder, const wxString& language, const wxString& catalog,
                  const wxString& entries);

// A fresh empty folder, removed with everything in it when the object dies.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& Path() const { return m_path; }
    wxString File(const wxString& name) const;

private:
    wxString m_path;
};

// Makes a folder unwritable for the object's lifetime, also for root.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const wxString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    wxString m_path;
};

// Makes a file unwritable for the object's lifetime: mode 0444 and, for root,
// whom modes do not stop, the immutable flag.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const wxString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Whether the file can be opened for writing now.
    bool IsWritable() const;

private:
    wxString m_path;
    bool m_immutable = false;
};

// The working folder for the object's lifetime: what a program writes at a
// relative path lands there, not in the build tree.
class ScopedWorkingFolder
{
public:
    explicit ScopedWorkingFolder(const wxString& folder) : m_previous(wxGetCwd()) { wxSetWorkingDirectory(folder); }
    ~ScopedWorkingFolder() { wxSetWorkingDirectory(m_previous); }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    wxString m_previous;
};

// Records what the user would have seen instead of showing it, and answers
// questions with a preset reply.
class RecordingUserInterface : public UserInterface
{
public:
    struct Message
    {
        wxString text;
        wxString caption;
        long style;
    };

    RecordingUserInterface();
    ~RecordingUserInterface() override;

    int ShowMessage(const wxString& text, const wxString& caption, long style, wxWindow* parent) override;
    int ChooseOne(const wxString& message, const wxString& caption, const wxArrayString& choices,
                  int initial, wxWindow* parent) override;
    // Replies from the queues, front first; an empty queue cancels.
    bool AskText(const wxString& message, const wxString& caption, const wxString& initial, wxString& answer,
                 wxWindow* parent) override;
    wxString ChooseFile(const wxString& message, const wxString& folder, const wxString& wildcard, long style,
                        wxWindow* parent) override;
    void BeginBusy() override { ++m_busyDepth; ++m_busyCount; }
    void EndBusy() override { --m_busyDepth; }
    bool OpenLink(const wxString& url) override;
    bool OpenFolder(const wxString& folder) override;

    std::vector<Message> messages;
    std::vector<wxString> links;
    std::vector<wxString> folders;
    // What was asked: the message and caption (AskText), the message and
    // style (ChooseFile).
    std::vector<Message> textQuestions;
    std::vector<Message> fileQuestions;
    // The folder each file question opened in.
    std::vector<wxString> fileFolders;
    std::deque<wxString> textReplies;
    std::deque<wxString> fileReplies;
    // Message replies in turn; messageReply once they run out.
    std::deque<int> messageReplies;
    int messageReply = 0x4;  // wxOK
    int choiceReply = 0;
    int m_busyDepth = 0;
    int m_busyCount = 0;
};

// Starts the toolkit the way the program does: with a display (DISPLAY set)
// the full GUI application, without one only the base library, so headless
// runs work anywhere; also the C.UTF-8 locale, every image handler and a
// private user data folder for the process. False, reported on standard
// error, when it does not start.
bool StartToolkit(int argc, char** argv);
// Ends what StartToolkit started.
void StopToolkit();
// The process's user data folder, made by StartToolkit: nodes make their
// folders there, and the desktop's trash keeps it (GLib reads it once), so it
// holds the trash whatever a sandbox sets later.
wxString ProcessDataHome();

// Repaints the window and runs events until that paint has run: then what
// the display shows of it is what it drew last, not an earlier picture nor a
// window destroyed before. False when no paint came (a window not shown gets
// none).
bool RepaintOnScreen(wxWindow* window, int timeoutMs = 10000);

// What the display shows in the rectangle (screen coordinates), read afresh
// by ImageMagick: within one process the toolkit's screen device context
// keeps answering its first picture of the screen.
wxImage CaptureScreen(const wxRect& rect);
// What the display shows of the window's client area once its latest paint
// has run (RepaintOnScreen); an empty image when no paint came.
wxImage CaptureScreen(wxWindow* window);

// Hands the window a key's press and then its release, as the toolkit
// delivers a key typed while the window has the keyboard.
void TypeKey(wxWindow* window, int keyCode);

// Runs pending events of the toolkit until pred() holds or timeoutMs passes.
template <typename Pred>
bool PumpUntil(Pred pred, int timeoutMs = 10000);
// The same, with idle time run too: a reparented window shows again, and a
// media control reports its state, only when the toolkit is idle.
template <typename Pred>
bool PumpWithIdleUntil(Pred pred, int timeoutMs = 10000);
bool PumpEventsOnce();

} // namespace test

#include <wx/app.h>
#include <wx/time.h>
#include <wx/utils.h>

template <typename Pred>
bool test::PumpUntil(Pred pred, int timeoutMs)
{
    const wxLongLong end = wxGetLocalTimeMillis() + timeoutMs;
    while (!pred()) {
        if (wxGetLocalTimeMillis() > end)
            return false;
        if (!PumpEventsOnce())
            wxMilliSleep(2);
    }
    return true;
}

template <typename Pred>
bool test::PumpWithIdleUntil(Pred pred, int timeoutMs)
{
    return PumpUntil(
        [&pred] {
            wxTheApp->ProcessIdle();
            return pred();
        },
        timeoutMs);
}
