#pragma once
// For the end-to-end tests of the program: while the environment names a file
// in ZM_WINDOW_DUMP, the listing of every window of the program is written
// there ten times a second, whole files only, after a line "dump N" that
// counts the listings, so that a reader can wait for one taken after its
// action. Nothing runs otherwise. GUI thread.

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
    long m_count = 0;
};
