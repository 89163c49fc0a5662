// The upload window over a stub web node: the album choice, the options'
// states, what "Upload" queues and posts, the new album, the sign-in, one
// window at a time, the close notices and a language change.

#include "core/AppEvents.h"
#include "core/NodeTransferWindow.h"
#include "core/ThreadRegistry.h"
#include "tests/core/NodeFakes.h"
#include "tests/views/StripSkinFixture.h"
#include "ui/VDRadioButton.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLRadioButton.h"
#include "ui/wxTrnspStaticText.h"
#include "web/DlgUploadMedia.h"
#include "web/NodeInternet.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <mutex>

namespace {

// A web node whose sign-in, albums and album creation the test sets.
class StubSite : public NodeInternet
{
public:
    StubSite() { SetName(wxS("Stub Site")); }

    bool Login(wxWindow*, bool) override
    {
        ++logins;
        if (loginWorks)
            SetReady(true);
        return IsReady();
    }
    bool HasVideos() override { return true; }
    bool SupportsPhotoAlbums() override { return albums; }
    bool SupportsVideoAlbums() override { return albums; }
    bool CanCreateAlbums() override { return albums && canCreate; }
    bool LoadPhotoAlbums() override
    {
        m_photoNext = 0;
        return true;
    }
    bool GetNextPhotoAlbumName(wxString& name) override { return Next(photoAlbums, m_photoNext, name); }
    bool LoadVideoAlbums() override
    {
        m_videoNext = 0;
        return true;
    }
    bool GetNextVideoAlbumName(wxString& name) override { return Next(videoAlbums, m_videoNext, name); }
    bool CreatePhotoAlbum(const wxString& name) override
    {
        created.push_back(name);
        return createWorks;
    }

    bool loginWorks = true;
    bool albums = true;
    bool canCreate = true;
    bool createWorks = true;
    int logins = 0;
    std::vector<wxString> photoAlbums;
    std::vector<wxString> videoAlbums;
    std::vector<wxString> created;

private:
    static bool Next(const std::vector<wxString>& names, size_t& next, wxString& name)
    {
        if (next >= names.size())
            return false;
        name = names[next++];
        return true;
    }
    size_t m_photoNext = 0;
    size_t m_videoNext = 0;
};

class CountingWindow : public NodeTransferWindow
{
public:
    explicit CountingWindow(int* opened) : m_opened(opened) {}
    void OpenWindow() override { ++*m_opened; }
    void DestroyWindow() override {}
    void SetStopCaption() override {}
    void SetStartCaption() override {}
    void RefreshQueue(bool) override {}
    void RemoveDoneRow() override {}

private:
    int* m_opened;
};

struct Notice
{
    int count;
    void* node;
};

class DlgUploadMediaGui : public test::StripFixture
{
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        m_site = new StubSite;
        m_registry.AddNode(m_site);
        m_registry.SetTransferWindowFactory([this](ZoltNode*) { return new CountingWindow(&m_windowsOpened); });
        m_registry.SetTransferThreadFactory([this](ZoltNode* node) -> VDThread* {
            ++m_transfers;
            return new test::FakeTransferThread(node, [this, node](test::FakeTransferThread&) {
                int count = 0;
                while (ContentItem* item = node->GetFirstQueuedItem()) {
                    {
                        std::lock_guard<std::mutex> lock(m_lock);
                        m_uploaded.push_back({item->GetPath(), item->GetTargetAlbum()});
                    }
                    node->RemoveFirstQueuedItem();
                    ++count;
                }
                return count;
            });
        });
        m_parent = new wxFrame(nullptr, wxID_ANY, wxS("main"));
        m_parent->Show();
        wxTheApp->SetTopWindow(m_parent);
        m_parent->Bind(wxEVT_UPLOAD_FINISHED,
                       [this](wxCommandEvent& event) { m_notices.push_back({event.GetInt(), event.GetClientData()}); });
        m_parent->Bind(wxEVT_REFRESH_PHOTO_NODE, [this](wxCommandEvent& event) {
            m_refreshes.push_back(event.GetString());
            EXPECT_EQ(event.GetClientData(), m_site);
        });
        WritePicture(wxS("logo.png"), 48, 48, *wxRED);
    }

    void TearDown() override
    {
        m_threads.StopAllThreads();
        m_parent->Destroy();
        for (int i = 0; i < 3; ++i)
            test::PumpEventsOnce();
    }

    DlgUploadMedia* Open(ContentList* items, const wxString& notice = wxS("Your photos stay yours."))
    {
        auto* dialog = new DlgUploadMedia(m_parent, items, m_site, wxS("logo.png"), wxS("Upload to "),
                                          wxS("Upload to Stub Site"), notice);
        if (dialog->IsCreated())
            dialog->Show();
        return dialog;
    }

    static void Choose(DlgUploadMedia* dialog, XMLRadioButton* option)
    {
        option->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, option->GetRadioButton()->GetId());
        event.SetEventObject(option->GetRadioButton());
        event.SetInt(1);
        dialog->GetEventHandler()->ProcessEvent(event);
    }

    static void Click(DlgUploadMedia* dialog, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        dialog->GetEventHandler()->ProcessEvent(event);
    }

    // The target album of every item uploaded, once the transfer has run.
    std::vector<wxString> UploadedAlbums(size_t expected)
    {
        EXPECT_TRUE(test::PumpUntil([&] {
            test::PumpEventsOnce();
            std::lock_guard<std::mutex> lock(m_lock);
            return m_uploaded.size() >= expected;
        }));
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<wxString> albums;
        for (const auto& upload : m_uploaded)
            albums.push_back(upload.second);
        return albums;
    }

    // Until the notices came and every closed window is gone.
    void PumpNotices(size_t expected)
    {
        EXPECT_TRUE(test::PumpUntil([&] {
            test::PumpEventsOnce();
            wxTheApp->ProcessIdle();
            return m_notices.size() >= expected && !wxWindow::FindWindowByName(wxS("Upload Media"));
        }));
    }

    static bool Exists(wxWindow* window) { return window && wxTopLevelWindows.Find(window); }

    ThreadRegistry m_threads;
    StubSite* m_site = nullptr;
    wxFrame* m_parent = nullptr;
    int m_windowsOpened = 0;
    int m_transfers = 0;
    std::mutex m_lock;
    std::vector<std::pair<wxString, wxString>> m_uploaded;
    std::vector<Notice> m_notices;
    std::vector<wxString> m_refreshes;
};

TEST_F(DlgUploadMediaGui, AlbumChoiceIsSortedOnceAndTheOptionsEnableTheirFields)
{
    m_site->photoAlbums = {wxS("b"), wxS("a")};
    m_site->videoAlbums = {wxS("b")};
    auto items = MakeList(2);
    DlgUploadMedia* dialog = Open(items.get());
    ASSERT_TRUE(dialog->IsSignedIn());
    ASSERT_TRUE(dialog->IsCreated());
    EXPECT_EQ(dialog->GetName(), wxS("Upload Media"));
    EXPECT_EQ(dialog->GetId(), DlgUploadMedia::ID_WINDOW);
    EXPECT_EQ(dialog->GetSize(), wxSize(640, 505));

    wxChoice* choice = dialog->GetAlbumChoice();
    ASSERT_EQ(choice->GetCount(), 2u);
    EXPECT_EQ(choice->GetString(0), wxS("a"));
    EXPECT_EQ(choice->GetString(1), wxS("b"));
    EXPECT_EQ(choice->GetStringSelection(), wxS("a"));
    EXPECT_EQ(choice->GetName(), wxS("choice"));
    EXPECT_EQ(dialog->GetNewAlbumField()->GetName(), wxS("text"));
    EXPECT_FALSE(choice->IsEnabled());
    EXPECT_FALSE(dialog->GetNewAlbumField()->IsEnabled());
    EXPECT_TRUE(dialog->GetNoAlbumOption()->GetValue());
    EXPECT_TRUE(dialog->GetNewAlbumOption()->GetRadioButton()->IsEnabled());

    // What the window shows.
    auto* logo = dynamic_cast<wxStaticBitmap*>(dialog->FindWindow(wxS("logo")));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetBitmap().GetWidth(), 48);
    std::vector<wxString> texts;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* text = dynamic_cast<wxTrnspStaticText*>(child))
            texts.push_back(text->GetShownLabel());
    for (const wxChar* expected : {wxS("Upload"), wxS("Your photos stay yours."),
                                   wxS("Select a target album for your uploaded media:"), wxS("No Album"),
                                   wxS("Existing Album"), wxS("New Album")})
        EXPECT_NE(std::find(texts.begin(), texts.end(), wxString(expected)), texts.end()) << expected;
    EXPECT_EQ(dialog->GetUploadButton()->GetText(), wxS("Upload"));
    EXPECT_TRUE(dialog->GetUploadButton()->IsEnabled());

    Choose(dialog, dialog->GetExistingAlbumOption());
    EXPECT_TRUE(choice->IsEnabled());
    EXPECT_FALSE(dialog->GetNewAlbumField()->IsEnabled());
    EXPECT_EQ(wxWindow::FindFocus(), choice);

    Choose(dialog, dialog->GetNewAlbumOption());
    EXPECT_FALSE(choice->IsEnabled());
    EXPECT_TRUE(dialog->GetNewAlbumField()->IsEnabled());
    EXPECT_EQ(wxWindow::FindFocus(), dialog->GetNewAlbumField());

    Choose(dialog, dialog->GetNoAlbumOption());
    EXPECT_FALSE(choice->IsEnabled());
    EXPECT_FALSE(dialog->GetNewAlbumField()->IsEnabled());
    delete dialog;
}

TEST_F(DlgUploadMediaGui, WithoutAlbumsUploadQueuesCopiesWithoutAlbumAndTellsTheParentTwice)
{
    m_site->albums = false;
    auto items = MakeList(2);
    DlgUploadMedia* dialog = Open(items.get());
    ASSERT_TRUE(dialog->IsCreated());
    EXPECT_FALSE(dialog->GetNoAlbumOption()->GetRadioButton()->IsEnabled());
    EXPECT_FALSE(dialog->GetExistingAlbumOption()->GetRadioButton()->IsEnabled());
    EXPECT_FALSE(dialog->GetNewAlbumOption()->GetRadioButton()->IsEnabled());
    EXPECT_EQ(dialog->GetAlbumChoice()->GetCount(), 0u);

    Click(dialog, wxID_OK);
    EXPECT_EQ(UploadedAlbums(2), (std::vector<wxString>{wxString(), wxString()}));
    EXPECT_EQ(m_transfers, 1);
    EXPECT_EQ(m_windowsOpened, 1);
    PumpNotices(2);
    ASSERT_EQ(m_notices.size(), 2u);
    EXPECT_EQ(m_notices[0].count, 1);
    EXPECT_EQ(m_notices[0].node, m_site);
    EXPECT_EQ(m_notices[1].count, 0);
    EXPECT_EQ(m_notices[1].node, nullptr);
    EXPECT_FALSE(Exists(dialog)) << "the window closed after queueing";
    // The view's own items keep their album.
    for (int i = 0; i < items->GetCount(); ++i)
        EXPECT_TRUE(items->GetItem(i)->GetTargetAlbum().empty());
}

TEST_F(DlgUploadMediaGui, ExistingAlbumGivesEveryCopyTheChosenName)
{
    struct Case
    {
        std::vector<wxString> albums;
        int chosen;
        wxString expected;
    };
    const Case cases[] = {{{}, -1, wxString()}, {{wxS("b"), wxS("a")}, 0, wxS("a")}, {{wxS("b"), wxS("a")}, 1, wxS("b")}};
    for (const Case& c : cases) {
        m_uploaded.clear();
        m_site->photoAlbums = c.albums;
        auto items = MakeList(2);
        DlgUploadMedia* dialog = Open(items.get());
        ASSERT_TRUE(dialog->IsCreated());
        Choose(dialog, dialog->GetExistingAlbumOption());
        if (c.chosen >= 0)
            dialog->GetAlbumChoice()->SetSelection(c.chosen);
        const size_t notices = m_notices.size();
        Click(dialog, wxID_OK);
        EXPECT_EQ(UploadedAlbums(2), (std::vector<wxString>{c.expected, c.expected})) << c.expected;
        m_threads.StopAllThreads();
        PumpNotices(notices + 2);
    }
}

TEST_F(DlgUploadMediaGui, NewAlbumIsCreatedAndAnnouncedOnlyForANodeSignedInBefore)
{
    m_site->SetReady(true);
    auto items = MakeList(1);
    DlgUploadMedia* dialog = Open(items.get());
    Choose(dialog, dialog->GetNewAlbumOption());
    dialog->GetNewAlbumField()->ChangeValue(wxS("Trip"));
    Click(dialog, wxID_OK);
    // Synchronous, on the top window.
    EXPECT_EQ(m_refreshes, std::vector<wxString>{wxS("Trip")});
    EXPECT_EQ(m_site->created, std::vector<wxString>{wxS("Trip")});
    EXPECT_EQ(UploadedAlbums(1), std::vector<wxString>{wxS("Trip")});
    m_threads.StopAllThreads();
    PumpNotices(2);

    // Signed in by the window itself: the tree learns of it with the node.
    m_site->SetReady(false);
    m_uploaded.clear();
    m_refreshes.clear();
    dialog = Open(items.get());
    EXPECT_EQ(m_site->logins, 2);
    Choose(dialog, dialog->GetNewAlbumOption());
    dialog->GetNewAlbumField()->ChangeValue(wxS("Trip"));
    Click(dialog, wxID_OK);
    EXPECT_TRUE(m_refreshes.empty());
    EXPECT_EQ(UploadedAlbums(1), std::vector<wxString>{wxS("Trip")});
    PumpNotices(4);
}

TEST_F(DlgUploadMediaGui, AnAlbumThatCannotBeMadeStopsTheUploadAndSaysSo)
{
    struct Case
    {
        wxString name;
        bool createWorks;
    };
    for (const Case& c : {Case{wxS("Trip"), false}, Case{wxS("  "), true}}) {
        m_ui.messages.clear();
        m_site->createWorks = c.createWorks;
        auto items = MakeList(1);
        DlgUploadMedia* dialog = Open(items.get());
        Choose(dialog, dialog->GetNewAlbumOption());
        dialog->GetNewAlbumField()->ChangeValue(c.name);
        Click(dialog, wxID_OK);
        ASSERT_EQ(m_ui.messages.size(), 1u) << c.name;
        EXPECT_NE(m_ui.messages[0].text.Find(wxS("could not be created")), wxNOT_FOUND);
        for (int i = 0; i < 3; ++i)
            test::PumpEventsOnce();
        EXPECT_EQ(m_transfers, 0);
        EXPECT_EQ(m_site->GetFirstQueuedItem(), nullptr);
        EXPECT_TRUE(Exists(dialog)) << "the window stays for another choice";
        EXPECT_TRUE(m_notices.empty());
        delete dialog;
    }
}

TEST_F(DlgUploadMediaGui, FailedSignInMakesNoWindowAndASecondWindowIsRefused)
{
    m_site->loginWorks = false;
    auto items = MakeList(1);
    auto* failed = new DlgUploadMedia(m_parent, items.get(), m_site, wxS("logo.png"), wxS("Upload to "),
                                      wxS("Upload to "), wxString());
    EXPECT_FALSE(failed->IsSignedIn());
    EXPECT_FALSE(failed->IsCreated());
    EXPECT_EQ(failed->GetHandle(), nullptr);
    delete failed;
    EXPECT_EQ(wxWindow::FindWindowByName(wxS("Upload Media")), nullptr);

    m_site->loginWorks = true;
    DlgUploadMedia* first = Open(items.get());
    ASSERT_TRUE(first->IsCreated());
    DlgUploadMedia* second = Open(items.get());
    EXPECT_TRUE(second->IsSignedIn());
    EXPECT_FALSE(second->IsCreated()) << "one window at a time";
    delete second;
    EXPECT_TRUE(Exists(first));
    delete first;
}

TEST_F(DlgUploadMediaGui, EmptyListDisablesUploadAndLanguageChangeRelabels)
{
    ContentList empty;
    DlgUploadMedia* dialog = Open(&empty, wxString());
    ASSERT_TRUE(dialog->IsCreated());
    EXPECT_FALSE(dialog->GetUploadButton()->IsEnabled());
    Click(dialog, wxID_OK);
    for (int i = 0; i < 3; ++i) {
        test::PumpEventsOnce();
        wxTheApp->ProcessIdle();
    }
    EXPECT_EQ(m_transfers, 0);
    EXPECT_TRUE(m_notices.empty());
    EXPECT_TRUE(Exists(dialog));

    test::TempDir catalogs;
    ASSERT_TRUE(test::WriteCatalog(catalogs.Path(), wxS("fr"), wxS("ZoltUpload"),
                                   wxS("msgid \"No Album\"\nmsgstr \"Aucun album\"\n\n"
                                       "msgid \"Existing Album\"\nmsgstr \"Album existant\"\n\n"
                                       "msgid \"New Album\"\nmsgstr \"Nouvel album\"\n")));
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(catalogs.Path());
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage(wxS("fr"));
    ASSERT_TRUE(translations->AddCatalog(wxS("ZoltUpload")));
    wxCommandEvent changed(wxEVT_LANGUAGE_CHANGED);
    dialog->GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(dialog->GetNoAlbumOption()->GetLabel()->GetShownLabel(), wxS("Aucun album"));
    EXPECT_EQ(dialog->GetExistingAlbumOption()->GetLabel()->GetShownLabel(), wxS("Album existant"));
    EXPECT_EQ(dialog->GetNewAlbumOption()->GetLabel()->GetShownLabel(), wxS("Nouvel album"));
    wxTranslations::Set(nullptr);
    delete dialog;
}

TEST_F(DlgUploadMediaGui, CloseBoxAndCancelEachTellTheParentOnce)
{
    auto items = MakeList(1);
    for (bool cancel : {false, true}) {
        m_notices.clear();
        DlgUploadMedia* dialog = Open(items.get());
        ASSERT_TRUE(dialog->IsCreated());
        if (cancel)
            Click(dialog, wxID_CANCEL);
        else
            dialog->Close();
        PumpNotices(1);
        ASSERT_EQ(m_notices.size(), 1u) << cancel;
        EXPECT_EQ(m_notices[0].count, 0);
        EXPECT_EQ(m_notices[0].node, nullptr);
        EXPECT_FALSE(Exists(dialog));
    }
    EXPECT_EQ(m_transfers, 0);
}

} // namespace
