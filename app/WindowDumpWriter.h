#pragma once
// For the end-to-end tests of the program: while the environment names a file
// in ZM_WINDOW_DUMP, the listing of every window of the program is written
// there a few times a second, whole files only, whenever it changed. Nothing
// runs otherwise. GUI thread.

#include <wx/timer.h>

#include <memory>

class WindowDumpWriter : public wxTimer
{
public:
    // Null unless the environment asks for the listing.
    static std::unique_ptr<WindowDumpWriter> StartFromEnvironment();

    void Notify() override;

private:
    explicit WindowDumpWriter(const wxString& path) : m_path(path) {}

    wxString m_path;
    wxString m_written;
};
