#pragma once
// The main frame over the shipped skin, with the process-wide objects the
// application would own.

#include "app/NodeController.h"
#include "core/ThreadRegistry.h"
#include "app/ZoltFrame.h"
#include "core/GraphicsFolder.h"
#include "core/MenuManager.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/SkinFixture.h"
#include "ui/ControlsDocument.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/weakref.h>
#include <wx/xml/xml.h>

namespace test {

class ZoltFrameGui : public ::testing::Test
{
protected:
    ZoltFrameGui()
    {
        m_config->SetRecordDefaults(true);
        m_config->Write(wxS("/Paths/Graphics"), wxS("graphics"));
        m_config->Write(wxS("/ShowTutorial"), wxS("no"));
        // The shipped skin supports DLNA: no search leaves the machine.
        m_config->Write(wxS("/DLNA/Interface"), wxS("none"));
        SetGraphicsFolderInstance(&m_folder);
        SetMenuManagerInstance(&m_menus);
        EXPECT_TRUE(m_skin.Load());
    }

    ~ZoltFrameGui() override
    {
        if (m_frame)
            m_frame->Destroy();
        test::PumpEventsOnce();
        // Thumbnail loaders and scans work on the library, which goes with
        // the controller: they end first, now that no view can restart them.
        if (ThreadRegistry* threads = GetThreadRegistry())
            threads->StopAllThreads();
        SetMenuManagerInstance(nullptr);
        SetGraphicsFolderInstance(nullptr);
    }

    void WriteGeometry(int x, int y, int w, int h, bool maximised)
    {
        m_config->Write(wxS("/FramePosition/x"), x);
        m_config->Write(wxS("/FramePosition/y"), y);
        m_config->Write(wxS("/FramePosition/w"), w);
        m_config->Write(wxS("/FramePosition/h"), h);
        m_config->Write(wxS("/FramePosition/Maximized"), maximised);
    }

    // The frame as its constructor leaves it, before any event is handled: a
    // first start's import has begun, and what it queued waits.
    ZoltFrame* Create()
    {
        m_frame = new ZoltFrame(wxS("Content Zolt"));
        return m_frame;
    }

    ZoltFrame* Open()
    {
        if (!m_frame)
            Create();
        m_frame->Show();
        test::PumpUntil([this] { return m_frame->IsShownOnScreen(); });
        test::PumpEventsOnce();
        return m_frame;
    }

    // Runs the event loop until the frame has been deleted; false when it
    // stays. Top-level windows go when the application is idle.
    bool WaitUntilFrameGone()
    {
        return test::PumpUntil(
            [this] {
                wxTheApp->ProcessIdle();
                return !m_frame;
            },
            3000);
    }

    bool IsShown(wxSizer* item) const { return m_frame->GetSizer()->IsShown(item); }
    bool IsShown(wxWindow* window) const { return window && window->IsShown(); }

    wxXmlNode* ImportItem() const
    {
        for (wxXmlNode* item = m_skin.FindContainer(wxS("ImportMedia"))->GetChildren(); item; item = item->GetNext())
            if (item->GetAttribute(wxS("Id")) == wxS("126"))
                return item;
        return nullptr;
    }

    test::ActiveEventLoop m_loop;
    test::ScopedConfig m_config;
    GraphicsFolder m_folder;
    MenuManager m_menus;
    ControlsDocument m_skin;
    NodeController m_controller;
    wxWeakRef<ZoltFrame> m_frame;
};

} // namespace test
