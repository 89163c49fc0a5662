#pragma once
// A skin of the test's own: Controls.xml and pictures in a temporary graphics
// folder that the configuration points at, loaded into a ControlsDocument.

#include "core/ProgramFolders.h"
#include "tests/core/Sandbox.h"
#include "ui/ControlsDocument.h"

#include <gtest/gtest.h>

#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <functional>

namespace test {

// A running toolkit loop for the test's lifetime: without one, the toolkit
// reports no pending events and timers never fire while a test pumps.
class ActiveEventLoop
{
public:
    ActiveEventLoop() : m_activator(&m_loop) {}

private:
    wxGUIEventLoop m_loop;
    wxEventLoopActivator m_activator;
};

class SkinFixture : public ::testing::Test
{
protected:
    SkinFixture()
    {
        // Configured folders are relative to the program's folder.
        wxFileName graphics = wxFileName::DirName(m_dir.Path());
        graphics.MakeRelativeTo(GetProgramFolderPath());
        m_config->Write(wxS("/Paths/Graphics"), graphics.GetPath());
    }

    bool LoadSkin(const wxString& text)
    {
        if (!WriteTextFile(m_dir.File(wxS("Controls.xml")), text))
            return false;
        wxLogNull quiet;
        return m_document.Load();
    }

    // A PNG of the graphics folder whose pixel (x, y) is colour(x, y).
    wxString WritePicture(const wxString& name, int width, int height,
                          const std::function<wxColour(int, int)>& colour)
    {
        wxImage image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const wxColour c = colour(x, y);
                image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
            }
        const wxString path = m_dir.File(name);
        EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG)) << path;
        return path;
    }

    wxString WritePicture(const wxString& name, int width, int height, const wxColour& colour)
    {
        return WritePicture(name, width, height, [colour](int, int) { return colour; });
    }

    TempDir m_dir;
    ScopedConfig m_config;
    ControlsDocument m_document;
};

} // namespace test
