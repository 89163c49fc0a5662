#include "app/CameraDriverRun.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <string>
#include <vector>

CameraDriverRun* CameraDriverRun::Start(const wxString& program, const wxString& folder, bool remove, Done done)
{
    std::vector<std::string> words = {std::string(program.utf8_str()), std::string(folder.utf8_str())};
    if (remove)
        words.emplace_back("-d");
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    argv.push_back(nullptr);

    auto* run = new CameraDriverRun(std::move(done));
    if (wxExecute(argv.data(), wxEXEC_ASYNC, run) <= 0) {
        wxLogDebug(wxS("The camera driver %s did not start"), program);
        delete run;
        return nullptr;
    }
    return run;
}

void CameraDriverRun::OnTerminate(int, int status)
{
    // The end may be seen before Start has returned this run to its owner,
    // so the owner hears of it from the event loop.
    wxTheApp->CallAfter([this, status] {
        if (m_done)
            m_done(status);
        delete this;
    });
}
