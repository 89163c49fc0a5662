#pragma once
// Installs a configuration of the test's own as the global one for its
// lifetime and puts the previous one back afterwards.

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/memconf.h>

namespace test {

class ScopedTestConfig
{
public:
    // An empty in-memory configuration.
    ScopedTestConfig() : m_previous(wxConfigBase::Set(new wxMemoryConfig)) {}
    // The configuration read from an INI file (not written back).
    explicit ScopedTestConfig(const wxString& path)
        : m_previous(wxConfigBase::Set(new wxFileConfig(wxString(), wxString(), path, wxString(),
                                                        wxCONFIG_USE_LOCAL_FILE)))
    {
    }
    ~ScopedTestConfig() { delete wxConfigBase::Set(m_previous); }
    ScopedTestConfig(const ScopedTestConfig&) = delete;
    ScopedTestConfig& operator=(const ScopedTestConfig&) = delete;

    wxConfigBase& Get() { return *wxConfigBase::Get(false); }

private:
    wxConfigBase* m_previous;
};

} // namespace test
