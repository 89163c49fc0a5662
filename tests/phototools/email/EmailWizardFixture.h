#pragma once
// The e-mail wizard's test surroundings: the strip's skin with the wizard's
// buttons, a configuration file of the test's own with the picture sizes
// (small 640 x 480, medium 32 x 24, large 1600 x 1200), a parent window, a
// recording stand-in of the desktop's mail program and a node that can hold
// the resizing thread inside a photo's load.

#include "core/ThreadRegistry.h"
#include "phototools/email/AdvancedSettingsPanel.h"
#include "phototools/email/ComoposeEmailPanel.h"
#include "phototools/email/EmailPhotoWizard.h"
#include "tests/phototools/email/EmailPhotoSupport.h"
#include "tests/phototools/ShownParentFixture.h"
#include "ui/ProgressDialog.h"

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>

#include <memory>
#include <vector>

namespace test {

class EmailWizardFixture : public ShownParentFixture
{
protected:
    void SetUp() override
    {
        ShownParentFixture::SetUp();
        WritePicture(wxS("wiz_btn_bottom.png"), 80, 24, *wxLIGHT_GREY);
        WritePicture(wxS("wiz_btn_body_third.png"), 60, 24, *wxLIGHT_GREY);
        WritePicture(wxS("dlg_btn_bottom.png"), 80, 24, *wxLIGHT_GREY);
        // A configuration file of the test's own, read back by the tests.
        m_configPath = m_configDir.File(wxS("Config.txt"));
        m_fileConfig = new wxFileConfig(wxString(), wxString(), m_configPath, wxString(), wxCONFIG_USE_LOCAL_FILE);
        m_previousConfig = wxConfigBase::Set(m_fileConfig);
        m_fileConfig->Write(wxS("/Paths/Graphics"), m_previousConfig->Read(wxS("/Paths/Graphics")));
        // The installed configuration's key of the saved passwords.
        m_fileConfig->Write(wxS("/Security/PasswordKey"), wxS("CFLUIPMKCFBTUAUZ"));
        for (const auto& size : {std::make_pair("Small", wxSize(640, 480)), std::make_pair("Medium", wxSize(32, 24)),
                                 std::make_pair("Large", wxSize(1600, 1200))}) {
            m_fileConfig->Write(wxString(wxS("/PictureScaling/")) + size.first + wxS("Width"), size.second.x);
            m_fileConfig->Write(wxString(wxS("/PictureScaling/")) + size.first + wxS("Height"), size.second.y);
        }
    }
    void TearDown() override
    {
        if (EmailPhotoWizard* wizard = Find())
            delete wizard;
        ShownParentFixture::TearDown();
        delete wxConfigBase::Set(m_previousConfig);
    }

    // The configuration file as written now.
    wxString ConfigText()
    {
        m_fileConfig->Flush();
        wxString text;
        wxFFile file(m_configPath, wxS("r"));
        if (file.IsOpened())
            file.ReadAll(&text);
        return text;
    }

    static EmailPhotoWizard* Find()
    {
        return dynamic_cast<EmailPhotoWizard*>(wxWindow::FindWindowByName(wxS("Email Wizard")));
    }

    // A list of the gated node over count photos of width x height.
    std::unique_ptr<ContentList> MakePhotos(int count, const wxSize& size = wxSize(64, 48))
    {
        std::vector<wxString> paths;
        for (int i = 1; i <= count; ++i) {
            paths.push_back(m_media.File(wxString::Format(wxS("photo%02d.jpg"), i)));
            EXPECT_TRUE(MakeExifJpeg(paths.back(), size.x, size.y));
        }
        return MakePhotoList(&m_gated, paths);
    }

    // Runs events until the wizard has gone (its deletion waits for idle time).
    static bool WaitClosed()
    {
        return PumpUntil(
            [] {
                wxTheApp->ProcessIdle();
                return Find() == nullptr;
            },
            60000);
    }

    EmailPhotoWizard* Open(ContentList* list)
    {
        EXPECT_TRUE(OpenEmailPhotoWizard(list, m_parent));
        EmailPhotoWizard* wizard = Find();
        // The open check runs once the window is up.
        PumpUntil([] { return false; }, 50);
        return wizard;
    }

    static void Click(wxWindow* page, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(page->FindWindow(id));
        page->GetEventHandler()->ProcessEvent(click);
    }

    wxString ProgressText(EmailPhotoWizard* wizard) const
    {
        return wizard->GetProgress() ? wizard->GetProgress()->GetMessageText() : wxString();
    }

    std::vector<wxString> MessageTexts() const
    {
        std::vector<wxString> texts;
        for (const auto& message : m_ui.messages)
            texts.push_back(message.text);
        return texts;
    }

    TempDir m_configDir;
    wxString m_configPath;
    wxFileConfig* m_fileConfig = nullptr;
    wxConfigBase* m_previousConfig = nullptr;
    ThreadRegistry m_threads;
    GatedNode m_gated;
    MailComposerStub m_stub;
};

} // namespace test
