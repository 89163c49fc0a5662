/*
 * Drives the real upload dialog against a stub node and records what comes out of it. SetUp
 * registers the node and replaces the registry's window and thread factories, so a started
 * transfer only empties the node's queue and notes each item's path and album. A test sets the
 * stub's fields, calls Open, and acts through Choose and Click, which hand events straight to the
 * dialog. UploadedAlbums and PumpNotices then pump events until the results are in. The records of
 * uploads are shared with the transfer thread and need m_lock.
 */
#pragma once
// The upload windows' test bed: a stub web node (a print service once given
// a print kind) whose sign-in and albums the test sets, a transfer that
// records what it was given, and a parent frame that records the notices.

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/NodeTransferWindow.h"
#include "core/ThreadRegistry.h"
#include "tests/core/NodeFakes.h"
#include "tests/views/StripSkinFixture.h"
#include "ui/VDRadioButton.h"
#include "ui/XMLRadioButton.h"
#include "web/DlgUploadMedia.h"
#include "web/NodePrintService.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <mutex>
#include <vector>

namespace test {

// A web node whose sign-in, albums and album creation the test sets.
class StubSite : public NodePrintService
{
public:
    StubSite() { SetName(wxS("Stub Site")); }

    // Every call is counted, also a failing one. Nothing here takes readiness back, so clearing
    // loginWorks after a successful sign-in does not make the next call fail.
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
        // Loading rewinds the walk. Without it a second walk would start at the end and find no
        // album.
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
        // The name is recorded even when creation is set to fail, and it is not added to
        // photoAlbums, so a later walk does not show it.
        created.push_back(name);
        return createWorks;
    }
    void BeginPrintOrder(int count) override
    {
        printOrders.push_back(count);
        // The base still runs after the call is noted, so the print order's own bookkeeping stays
        // in force.
        NodePrintService::BeginPrintOrder(count);
    }
    bool RefreshAlbums() override
    {
        ++albumRefreshes;
        return NodePrintService::RefreshAlbums();
    }
    // Makes the node one of the print services.
    void AddPrintKind(unsigned kind) { AddKindBits(kind); }
    // One upload of a print order ended (null: it failed).
    void CountUpload(const ContentItem* uploaded) { CountPrintUpload(uploaded); }

    bool loginWorks = true;
    bool albums = true;
    bool canCreate = true;
    bool createWorks = true;
    int logins = 0;
    std::vector<wxString> photoAlbums;
    std::vector<wxString> videoAlbums;
    std::vector<wxString> created;
    std::vector<int> printOrders;
    int albumRefreshes = 0;

private:
    // Hands out one name a call and leaves name untouched at the end: for two albums the calls
    // give the first, the second, then false.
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

// Stands in for the transfer window and only counts its openings, in a counter it does not own and
// which must outlive it.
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

class UploadDialogFixture : public test::StripFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, because the registry used below is set up outside this class.
        StripFixture::SetUp();
        m_site = new StubSite;
        m_registry.AddNode(m_site);
        m_registry.SetTransferWindowFactory([this](ZoltNode*) { return new CountingWindow(&m_windowsOpened); });
        m_registry.SetTransferThreadFactory([this](ZoltNode* node) -> VDThread* {
            ++m_transfers;
            return new test::FakeTransferThread(node, [this, node](test::FakeTransferThread&) {
                int count = 0;
                // This loop runs on the transfer thread. Path and album are copied while the item
                // still heads the queue, and removing it is what lets the loop end. The inner
                // block gives up the lock before the queue is touched again.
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
        // Both handlers capture this, and the parent frame they hang on is destroyed in TearDown,
        // while the fixture still exists.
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
        // The threads stop first, since the transfer function writes to members of this fixture.
        // Destroying a frame is only completed later by the event loop, hence the rounds of
        // pumping.
        m_threads.StopAllThreads();
        m_parent->Destroy();
        for (int i = 0; i < 3; ++i)
            test::PumpEventsOnce();
    }

    // The dialog is returned even if it could not be created, in which case it is not shown, so a
    // test of that case has to ask IsCreated.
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
        // The event is built by hand and handled before Choose returns. It carries the button as
        // its object, so a handler can tell which option was chosen.
        wxCommandEvent event(wxEVT_RADIOBUTTON, option->GetRadioButton()->GetId());
        event.SetEventObject(option->GetRadioButton());
        event.SetInt(1);
        dialog->GetEventHandler()->ProcessEvent(event);
    }

    static void Click(DlgUploadMedia* dialog, int id)
    {
        // Only the id is sent, so this works without looking at whether the button is enabled or
        // even there.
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
        // The lock is taken again because the thread may still be adding. The result is in upload
        // order and can hold more than expected.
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
            // Closed windows are deleted in idle time, so without this the search by name could go
            // on finding them.
            wxTheApp->ProcessIdle();
            return m_notices.size() >= expected && !wxWindow::FindWindowByName(wxS("Upload Media"));
        }));
    }

    // Only the pointer is compared with the list of open windows, so it may be asked about a
    // window already deleted.
    static bool Exists(wxWindow* window) { return window && wxTopLevelWindows.Find(window); }

    ThreadRegistry m_threads;
    StubSite* m_site = nullptr;
    wxFrame* m_parent = nullptr;
    int m_windowsOpened = 0;
    int m_transfers = 0;
    std::mutex m_lock;
    // Path and target album of each item, in upload order, guarded by m_lock.
    std::vector<std::pair<wxString, wxString>> m_uploaded;
    std::vector<Notice> m_notices;
    std::vector<wxString> m_refreshes;
};

} // namespace test
