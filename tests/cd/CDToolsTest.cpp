// Finding the disc tools: the configured folder first, then PATH.

#include "cd/CDTools.h"
#include "tests/common/TestSupport.h"
#include "tests/core/ScopedTestConfig.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

// Each case names a configured folder and a tool. The full path is expected when the folder holds
// an executable of that name. Otherwise the bare name comes back, left for the PATH search.
TEST(CDTools, TheConfiguredFolderComesFirstThenThePathSearch)
{
    test::TempDir dir;
    const wxString tool = dir.File(CD_RECORDER_TOOL);
    // The temporary wxFFile closes at the end of the statement, so the text is on disk before the
    // next step touches the file.
    wxFFile(tool, wxS("w")).Write(wxS("#!/bin/sh\n"));
    const wxString plainFile = dir.File(CD_IMAGE_TOOL);
    wxFFile(plainFile, wxS("w")).Write(wxS("not a program\n"));
    // The recorder gets its execute bit here. The image tool stays a plain file, which the fourth
    // case relies on.
    ASSERT_EQ(test::RunShell(wxS("chmod 755 '") + tool + wxS("'")), 0);

    struct Case
    {
        const char* name;
        wxString folder;
        wxString tool;
        wxString found;
    };
    const Case cases[] = {
        {"executable in the folder", dir.Path(), CD_RECORDER_TOOL, tool},
        {"folder ending in a separator", dir.Path() + wxFileName::GetPathSeparator(), CD_RECORDER_TOOL, tool},
        {"not in the folder", dir.Path(), CD_RIPPER_TOOL, CD_RIPPER_TOOL},
        {"in the folder but not executable", dir.Path(), CD_IMAGE_TOOL, CD_IMAGE_TOOL},
        {"no folder set", wxString(), CD_RECORDER_TOOL, CD_RECORDER_TOOL},
    };
    for (const Case& c : cases) {
        test::ScopedTestConfig config;
        config.Get().Write(wxS("/Paths/CDTools"), c.folder);
        EXPECT_EQ(FindCDTool(c.tool), c.found) << c.name;
    }
}
