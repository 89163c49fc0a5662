// Every node makes its folders in the user data folder when it is built, so
// the whole suite runs with a data folder of its own instead of the user's.
// Tests that need a home of their own (HomeSandbox) still set theirs.

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <memory>

namespace {

class PrivateDataHome : public testing::Environment
{
public:
    void SetUp() override
    {
        m_dir = std::make_unique<test::TempDir>();
        m_hadOld = wxGetEnv(wxS("XDG_DATA_HOME"), &m_old);
        wxSetEnv(wxS("XDG_DATA_HOME"), m_dir->Path());
    }
    void TearDown() override
    {
        if (m_hadOld)
            wxSetEnv(wxS("XDG_DATA_HOME"), m_old);
        else
            wxUnsetEnv(wxS("XDG_DATA_HOME"));
        m_dir.reset();
    }

private:
    std::unique_ptr<test::TempDir> m_dir;
    wxString m_old;
    bool m_hadOld = false;
};

testing::Environment* const g_privateDataHome = testing::AddGlobalTestEnvironment(new PrivateDataHome);

} // namespace
