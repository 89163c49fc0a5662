// The settings saved while the program runs: written whole or not at all,
// private to the user, and a save that fails is told with the file and the
// cause, keeping every value for the next save.

#include "core/SettingsFile.h"

#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/dir.h>

#include <sys/stat.h>

namespace {

// Installs settings as the global ones for the object's lifetime.
class GlobalSettings
{
public:
    explicit GlobalSettings(wxConfigBase* settings) : m_previous(wxConfigBase::Set(settings)) {}
    ~GlobalSettings() { delete wxConfigBase::Set(m_previous); }
    GlobalSettings(const GlobalSettings&) = delete;
    GlobalSettings& operator=(const GlobalSettings&) = delete;

private:
    wxConfigBase* m_previous;
};

const wxString kOldText = wxS("[Web]\nLogin=ann\n[Updates]\nPeriodId=0\n");

} // namespace

TEST(SettingsFile, ASaveOntoAFullDiskKeepsTheFileAndNamesItWithTheCause)
{
    test::TempDir dir;
    const wxString folder = dir.File(wxS("small"));
    const wxString path = folder + wxS("/Config.txt");
    const int status = test::RunOnSmallDisk(folder, [&] {
        if (!test::WriteTextFile(path, kOldText))
            return false;
        test::RecordingUserInterface ui;
        GlobalSettings global(new SettingsFile(path));
        wxConfigBase::Get()->Write(wxS("/Updates/PeriodId"), 1L);
        if (!test::FillDisk(folder))
            return false;

        const bool refused = !SaveSettings();
        const bool kept = test::ReadTextFile(path) == kOldText;
        const wxString wanted = wxS("The settings could not be saved in ") + path +
                                wxS(": the disk holding the folder ") + folder + wxS(" is full.");
        const bool told = ui.messages.size() == 1 && ui.messages[0].text == wanted &&
                          ui.messages[0].caption == wxS("Settings");
        for (const auto& message : ui.messages)
            if (!told)
                std::fprintf(stderr, "message: %s\n", static_cast<const char*>(message.text.utf8_str()));
        if (!refused || !kept)
            std::fprintf(stderr, "the save was not refused, or the file changed\n");

        // With room again, the next save writes what the file held and what changed.
        wxRemoveFile(folder + wxS("/filler"));
        const bool saved = SaveSettings() && ui.messages.size() == 1;
        const wxString text = test::ReadTextFile(path);
        const bool whole = text.Contains(wxS("Login=ann")) && text.Contains(wxS("PeriodId=1"));
        struct stat info;
        const bool private_ = ::stat(path.fn_str(), &info) == 0 && (info.st_mode & 0777) == 0600;
        // Nothing of the failed save is left beside the file.
        wxArrayString files;
        wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        if (!saved || !whole || !private_ || files.size() != 1)
            std::fprintf(stderr, "the second save: %d, file: %s, private: %d, files: %zu\n", saved,
                         static_cast<const char*>(text.utf8_str()), private_, files.size());
        return refused && kept && told && saved && whole && private_ && files.size() == 1;
    });
    if (status == 77)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0);
}
