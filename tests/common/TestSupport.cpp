/*
 * Starts and stops the toolkit for the test executables and gives tests their tools: shell
 * commands, temporary and read-only paths, reruns of the current test, a small disk to fill,
 * scripted dialog answers and screen captures. StartToolkit prepares the environment and then the
 * application, and StopToolkit takes the data home and the application down. The helpers that
 * rerun a test need a test to be running, since they take its name from GoogleTest. Replies for
 * the recording interface are queued before the code under test asks.
 */
#include "tests/common/TestSupport.h"

#include "core/Utf8Locale.h"
#include "platform/Browser.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/thread.h>
#include <wx/window.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtk/gtk.h>

namespace test {

namespace {

class TestApp : public wxApp
{
public:
    // The base class would parse the command line here; this one accepts whatever it is given.
    bool OnInit() override { return true; }

    // The toolkit's list of top windows is the GUI thread's: code that reads
    // it from a worker fails the test that runs.
    wxWindow* GetTopWindow() const override
    {
        if (!wxThread::IsMain())
            ADD_FAILURE() << "the top window was read on a worker thread";
        return wxApp::GetTopWindow();
    }
};

// An empty DISPLAY counts as none. StartToolkit and StopToolkit both ask this, so the answer has
// to stay the same between them: otherwise OnExit could run without the CallOnInit it belongs to,
// or be left out.
bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

} // namespace

// A failed toolkit assertion fails the running test; the toolkit's own
// handler would open a dialog that waits for a click forever.
static void FailOnAssert(const wxString& file, int line, const wxString&, const wxString& condition,
                         const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line) << "toolkit assertion \"" << condition.utf8_str().data() << "\" "
                                                  << message.utf8_str().data();
}

namespace {

// Set by StartToolkit and deleted by StopToolkit; while it is null, ProcessDataHome returns an
// empty string.
TempDir* g_dataHome = nullptr;

} // namespace

wxString ProcessDataHome()
{
    return g_dataHome ? g_dataHome->Path() : wxString();
}

// The variables are set before the toolkit starts, so that it and its threads find the sandboxed
// values from the beginning. Without a display a console application is installed, and tests that
// need no window still run.
bool StartToolkit(int argc, char** argv)
{
    g_dataHome = new TempDir;
    setenv("XDG_DATA_HOME", g_dataHome->Path().utf8_str(), 1);
    // No test meets a music player daemon of the machine's (the program
    // looks where mpd's clients do) unless it names one itself.
    setenv("MPD_HOST", (g_dataHome->Path() + "/no-daemon").utf8_str(), 1);
    // Tests compare texts made under C.UTF-8.
    setenv("LC_ALL", "C.UTF-8", 1);
    UseUtf8Locale();
    platform::PrepareEmbeddedBrowser();
    const bool gui = HasDisplay();
    if (gui)
        wxApp::SetInstance(new TestApp);
    else
        wxApp::SetInstance(new wxAppConsole);
    // wxEntryStart does not call OnInit itself, so that is a step of its own, left out for the
    // console application.
    if (!wxEntryStart(argc, argv) || (gui && !wxTheApp->CallOnInit())) {
        std::fprintf(stderr, "The toolkit did not start (display \"%s\").\n", gui ? std::getenv("DISPLAY") : "");
        return false;
    }
    wxInitAllImageHandlers();
    wxSetAssertHandler(&FailOnAssert);
    // What the code logs goes to the test's output: the GUI's log target
    // shows a modal box, at the latest when the toolkit ends, that waits for
    // a click forever.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    return true;
}

void StopToolkit()
{
    delete g_dataHome;
    g_dataHome = nullptr;
    if (HasDisplay())
        wxTheApp->OnExit();
    // This also deletes the application object, so OnExit has to be called before it.
    wxEntryCleanup();
}

// A variable that is set but empty gives the fallback too.
static wxString EnvOr(const char* name, const wxString& fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? wxString::FromUTF8(v) : fallback;
}

wxString FixturePath(const wxString& name)
{
    return wxFileName(EnvOr("ZM_FIXTURES", wxS(".")), name).GetFullPath();
}

// Language "de" and catalog "app" end up as de/LC_MESSAGES/app.mo under the folder, the layout
// gettext searches. The header entry is written here, so the entries must not bring one: msgfmt
// rejects a duplicate. A msgfmt that fails or is not installed gives false.
bool WriteCatalog(const wxString& folder, const wxString& language, const wxString& catalog,
                  const wxString& entries)
{
    const wxString messages = folder + wxS("/") + language + wxS("/LC_MESSAGES");
    if (!wxFileName::Mkdir(messages, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return false;
    const wxString po = messages + wxS("/") + catalog + wxS(".po");
    wxFFile out(po, wxS("w"));
    if (!out.IsOpened() ||
        !out.Write(wxS("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n") + entries,
                   wxConvUTF8) ||
        !out.Close())
        return false;
    return RunShell(wxS("msgfmt -o '") + messages + wxS("/") + catalog + wxS(".mo' '") + po + wxS("'")) == 0;
}

wxString RuntimeDir()
{
    return EnvOr("ZM_RUNTIME_DIR", wxGetCwd());
}

wxString SourceDir()
{
    return EnvOr("ZM_SOURCE_DIR", wxGetCwd());
}

wxString ShellQuote(const wxString& text)
{
    wxString quoted = text;
    // A single quote cannot be escaped inside single quotes, so each one closes the text, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    quoted.Replace(wxS("'"), wxS("'\\''"));
    return wxS("'") + quoted + wxS("'");
}

int RunShell(const wxString& command)
{
    const int status = std::system(command.utf8_str());
    // -1 stands for a shell that was not started or was ended by a signal; a command the shell
    // cannot find gives 127.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the current test a second time, alone, in a new process with its own session bus and home.
// True is returned in that inner run, where the test does its work; in the outer run the answer is
// false, with a failed inner run already reported, and the test should just return.
bool EnterPrivateSession(bool withKeyring)
{
    const char* inside = std::getenv("ZM_TEST_PRIVATE_SESSION");
    if (inside && *inside)
        return true;
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    const wxString filter = wxString::Format("%s.%s", info->test_suite_name(), info->name());
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0) {
        ADD_FAILURE() << "the test program cannot be found";
        return false;
    }
    exe[length] = '\0';
    TempDir home;
    const wxString data = home.File(wxS("data")), runtime = home.File(wxS("run"));
    // Exit status 96 means the folders could not be prepared and 97 that the keyring did not
    // start; other values come from the test program or the tools around it. The runtime folder
    // gets mode 700 because the XDG rules demand one that its owner alone can enter.
    wxString script = wxS("export HOME=") + ShellQuote(home.Path()) + wxS(" XDG_DATA_HOME=") + ShellQuote(data) +
                      wxS(" XDG_RUNTIME_DIR=") + ShellQuote(runtime) + wxS("; mkdir -p \"$XDG_DATA_HOME\" ") +
                      wxS("\"$XDG_RUNTIME_DIR\" && chmod 700 \"$XDG_RUNTIME_DIR\" || exit 96; ");
    if (withKeyring)
        script += wxS("printf secret | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 97; ");
    script += wxS("ZM_TEST_PRIVATE_SESSION=1 exec ") + ShellQuote(wxString::FromUTF8(exe)) +
              wxS(" --gtest_filter=") + ShellQuote(filter);
    // The script is quoted once more as the single argument of the inner sh. RunShell waits for
    // the run to end, so the temporary home outlives it.
    const int status = RunShell(wxS("dbus-run-session -- sh -c ") + ShellQuote(script) + wxS(" 2>&1"));
    EXPECT_EQ(status, 0) << "the run inside a private session bus failed";
    return false;
}

std::string NestedXml(int depth, const std::string& name, const std::string& prolog)
{
    std::string xml = prolog;
    // Each level takes the name twice plus five brackets and slashes: the name "a" at depth 3
    // needs 3 * 7 = 21 bytes after the prolog.
    xml.reserve(prolog.size() + size_t(depth) * (2 * name.size() + 5));
    for (int level = 0; level < depth; ++level)
        xml += "<" + name + ">";
    for (int level = 0; level < depth; ++level)
        xml += "</" + name + ">";
    return xml;
}

// Only standard output is collected, and the exit status is dropped. Line ends are trimmed from
// the end, as the shell's own command substitution does.
wxString CaptureShell(const wxString& command)
{
    std::string out;
    if (FILE* pipe = popen(command.utf8_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return wxString::FromUTF8(out.data(), out.size());
}

TempDir::TempDir()
{
    // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal. On
    // failure the path stays empty and the destructor removes nothing.
    char pattern[] = "/tmp/zmtest-XXXXXX";
    const char* made = mkdtemp(pattern);
    m_path = made ? wxString::FromUTF8(made) : wxString();
}

TempDir::~TempDir()
{
    // Not through the toolkit: the home sandbox goes at exit, after the
    // toolkit, while a media thread may still write into it; a failure
    // reported then would use the toolkit's translations, gone by then.
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(std::filesystem::path(m_path.utf8_string()), ignored);
}

wxString TempDir::File(const wxString& name) const
{
    return wxFileName(m_path, name).GetFullPath();
}

ReadOnlyFolder::ReadOnlyFolder(const wxString& path) : m_path(path)
{
    RunShell(wxS("chmod a-w ") + ShellQuote(path));
    // Root writes through permissions; not through the immutable flag.
    if (geteuid() == 0) {
        EXPECT_EQ(RunShell(wxS("chattr +i ") + ShellQuote(path)), 0);
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // The flag goes first: while it is set, chmod fails even for root.
    if (geteuid() == 0)
        RunShell(wxS("chattr -i ") + ShellQuote(m_path));
    RunShell(wxS("chmod u+w ") + ShellQuote(m_path));
}

// Checks that read does not hang on a FIFO nobody writes to, where a plain open for reading
// blocks. It runs on a thread of its own and has five seconds to return.
bool ReturnsOnAFifo(const wxString& path, const std::function<void()>& read)
{
    if (::mkfifo(path.fn_str(), 0600) != 0) {
        ADD_FAILURE() << "no FIFO at " << path;
        return false;
    }
    std::future<void> done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return true;
    // A writer that comes and goes frees the blocked reader: its open succeeds and its read meets
    // the end of the file. O_NONBLOCK keeps this open from blocking in turn when there is no
    // reader.
    const int writer = ::open(path.fn_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0)
        ::close(writer);
    done.wait();
    return false;
}

// Starts this same test in a new process and returns without waiting; the caller has to reap the
// child. The variables are how the test can tell that it is the child, and without such a check it
// would spawn itself again. -1 means nothing was started.
pid_t SpawnCurrentTest(const std::vector<std::pair<wxString, wxString>>& variables, const wxString& output)
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0)
        return -1;
    exe[length] = '\0';
    std::vector<std::string> added;
    for (const auto& [name, value] : variables)
        added.push_back(std::string(name.utf8_str()) + "=" + std::string(value.utf8_str()));
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.push_back(*entry);
    // Pointers are taken once the list of strings is complete, since growing it could move them.
    // The strings must live until posix_spawn returns.
    for (std::string& variable : added)
        environment.push_back(&variable[0]);
    environment.push_back(nullptr);
    char* argv[] = {exe, const_cast<char*>(filter.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output alone goes to the file; standard error stays shared with this process.
    if (!output.empty())
        posix_spawn_file_actions_addopen(&actions, 1, output.fn_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    if (posix_spawn(&child, exe, &actions, nullptr, argv, environment.data()) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Runs the check in a forked child that sees a 1 MiB tmpfs on the folder. 0 means it passed, 1
// that it failed or threw, and 77 that the disk could not be mounted, as without the privileges
// for it. The child has the calling thread only, so the check cannot count on others.
int RunOnSmallDisk(const wxString& folder, const std::function<bool()>& check)
{
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return 1;
    const std::string path(folder.fn_str());
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        // The tree is made private before the mount, or the tmpfs could spread to the namespace
        // outside. The mount disappears with the child.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", path.c_str(), "tmpfs", 0, "size=1m") != 0)
            _exit(77);
        bool passed = false;
        try {
            passed = check();
        } catch (...) {
        }
        // _exit skips the exit handlers and static destructors copied from the parent, which would
        // otherwise run a second time.
        _exit(passed ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return 1;
    return WEXITSTATUS(status);
}

// Writes until a block no longer fits and leaves the file there to hold the space. Meant for a
// disk such as RunOnSmallDisk provides; elsewhere it fills the real one. True says that the filler
// could be opened.
bool FillDisk(const wxString& folder)
{
    FILE* filler = std::fopen(wxFileName(folder, wxS("filler")).GetFullPath().fn_str(), "w");
    if (!filler)
        return false;
    const std::string block(4096, '\0');
    // Flushing after each block brings the error out in the same round instead of leaving it in
    // the buffer.
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
    return true;
}

ReadOnlyFile::ReadOnlyFile(const wxString& path) : m_path(path)
{
    ::chmod(path.fn_str(), 0444);
    if (geteuid() == 0) {
        // Remembered so that the destructor clears the flag only where it was set here. The mode
        // stays 0444 afterwards.
        m_immutable = RunShell(wxS("chattr +i ") + ShellQuote(path)) == 0;
        EXPECT_TRUE(m_immutable);
    }
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_immutable)
        RunShell(wxS("chattr -i ") + ShellQuote(m_path));
}

bool ReadOnlyFile::IsWritable() const
{
    // "rb+" neither creates nor truncates, so asking leaves the content as it was.
    FILE* file = std::fopen(m_path.fn_str(), "rb+");
    if (file)
        std::fclose(file);
    return file != nullptr;
}

// Takes the place of the user interface for as long as it lives. The destructor installs null, not
// the previous one, so two of these must not overlap.
RecordingUserInterface::RecordingUserInterface()
{
    SetUserInterface(this);
}

RecordingUserInterface::~RecordingUserInterface()
{
    SetUserInterface(nullptr);
}

int RecordingUserInterface::ShowMessage(const wxString& text, const wxString& caption, long style, wxWindow*)
{
    messages.push_back({text, caption, style});
    // Queued replies are used up in order; after the last one, messageReply answers every further
    // message.
    if (messageReplies.empty())
        return messageReply;
    const int reply = messageReplies.front();
    messageReplies.pop_front();
    return reply;
}

bool RecordingUserInterface::AskText(const wxString& message, const wxString& caption, const wxString&,
                                     wxString& answer, wxWindow*)
{
    textQuestions.push_back({message, caption, 0});
    // With no reply queued the question counts as cancelled, and answer is left untouched.
    if (textReplies.empty())
        return false;
    answer = textReplies.front();
    textReplies.pop_front();
    return true;
}

wxString RecordingUserInterface::ChooseFile(const wxString& message, const wxString& folder, const wxString&,
                                            long style, wxWindow*)
{
    fileQuestions.push_back({message, wxString(), style});
    fileFolders.push_back(folder);
    // An empty path is the answer of a cancelled dialog.
    if (fileReplies.empty())
        return wxString();
    const wxString reply = fileReplies.front();
    fileReplies.pop_front();
    return reply;
}

int RecordingUserInterface::ChooseOne(const wxString& message, const wxString& caption, const wxArrayString&,
                                      int, wxWindow*)
{
    // Recorded among the messages, so a test that counts those counts choices too.
    messages.push_back({message, caption, 0});
    return choiceReply;
}

bool RecordingUserInterface::OpenLink(const wxString& url)
{
    links.push_back(url);
    return true;
}

bool RecordingUserInterface::OpenFolder(const wxString& folder)
{
    folders.push_back(folder);
    return true;
}

namespace {

// Counts the paints of one window.
class PaintCounter : public wxEvtHandler
{
public:
    void OnPaint(wxPaintEvent& event)
    {
        ++paints;
        // Lets the window's own paint handler run as well; without it the window would be counted
        // but not drawn.
        event.Skip();
    }

    int paints = 0;
};

// Whether the display has mapped the window's top-level window: GTK paints
// as soon as it asked for the map, and what it paints before the display
// mapped the window is lost.
bool MappedByDisplay(wxWindow* window)
{
    GdkWindow* own = gtk_widget_get_window(window->GetHandle());
    return own && gdk_window_is_viewable(own) &&
           !(gdk_window_get_state(gdk_window_get_toplevel(own)) & GDK_WINDOW_STATE_WITHDRAWN);
}

} // namespace

// False when the window is not mapped or not painted in time. Each of the two waits has the full
// timeout, so a call can take twice timeoutMs.
bool RepaintOnScreen(wxWindow* window, int timeoutMs)
{
    // Windows destroyed earlier go now, not at the next idle time, so that
    // none of them still covers this one.
    wxTheApp->ProcessIdle();
    if (!PumpUntil([window] { return MappedByDisplay(window); }, timeoutMs))
        return false;
    PaintCounter counter;
    window->Bind(wxEVT_PAINT, &PaintCounter::OnPaint, &counter);
    window->Refresh();
    window->Update();
    const bool painted = PumpUntil([&counter] { return counter.paints > 0; }, timeoutMs);
    // The counter lives on this stack frame, so it must be unbound before the function returns.
    window->Unbind(wxEVT_PAINT, &PaintCounter::OnPaint, &counter);
    return painted;
}

wxImage CaptureScreen(const wxRect& rect)
{
    TempDir folder;
    const wxString file = folder.File(wxS("shot.png"));
    RunShell(wxString::Format(wxS("import -silent -window root -crop %dx%d+%d+%d +repage '%s'"), rect.width,
                              rect.height, rect.x, rect.y, file));
    wxImage shot;
    // A failed capture gives a black image of the size asked for, so that pixel checks fail
    // instead of reading outside an image.
    if (!wxFileExists(file) || !shot.LoadFile(file, wxBITMAP_TYPE_PNG))
        shot.Create(rect.width, rect.height);
    return shot;
}

// Unlike the capture of a rectangle, this gives an invalid image when the window could not be
// repainted.
wxImage CaptureScreen(wxWindow* window)
{
    if (!RepaintOnScreen(window))
        return wxImage();
    // The capture is of the root window, so screen coordinates are needed: a 300x200 client area
    // at (100, 50) is cropped as 300x200+100+50.
    return CaptureScreen(wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize()));
}

// Handles what is waiting and returns without blocking for more. True means that the native queue
// had an event; pending events handled first do not count.
bool PumpEventsOnce()
{
    // Headless suites run a wxAppConsole, which wxTheApp would call a wxApp.
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app)
        return false;
    bool did = false;
    app->ProcessPendingEvents();
    while (app->Pending()) {
        app->Dispatch();
        did = true;
    }
    return did;
}

} // namespace test

// Hands key down and key up straight to the window's handlers, so neither focus nor a display
// server takes part. No wxEVT_CHAR follows, and modifiers stay unset.
void test::TypeKey(wxWindow* window, int keyCode)
{
    for (wxEventType type : {wxEVT_KEY_DOWN, wxEVT_KEY_UP}) {
        wxKeyEvent key(type);
        key.m_keyCode = keyCode;
        key.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(key);
    }
}
