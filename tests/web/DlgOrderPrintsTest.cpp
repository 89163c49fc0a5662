// The order-prints window over stub print services: the day's album, what
// the window shows, the print order announced on "Upload", the albums read
// at its opening, a failed sign-in and the close notices.

#include "tests/common/WindowTreeDump.h"
#include "tests/web/UploadDialogFixture.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"
#include "web/DlgOrderPrints.h"

#include <wx/statbmp.h>

#include <gtest/gtest.h>

namespace {

using test::StubSite;

// Five minutes after midnight and five minutes before the next one must give the same name. A name
// built from UTC would fail in any zone more than five minutes away: east of it 00:05 falls back
// to the 11th, west of it 23:55 moves on to the 13th. The January date shows that month and day
// are padded to two digits.
TEST(DlgOrderPrints, AlbumIsNamedAfterTheLocalDay)
{
    const wxDateTime morning(12, wxDateTime::Dec, 2026, 0, 5, 0);
    const wxDateTime night(12, wxDateTime::Dec, 2026, 23, 55, 0);
    EXPECT_EQ(DlgOrderPrints::MakePrintAlbumName(morning), wxS("Print orders 2026-12-12"));
    EXPECT_EQ(DlgOrderPrints::MakePrintAlbumName(night), wxS("Print orders 2026-12-12"));
    EXPECT_EQ(DlgOrderPrints::MakePrintAlbumName(wxDateTime(1, wxDateTime::Jan, 2027)), wxS("Print orders 2027-01-01"));
}

class DlgOrderPrintsGui : public test::UploadDialogFixture
{
protected:
    DlgOrderPrints* OpenOrder(ContentList* items)
    {
        auto* dialog = new DlgOrderPrints(m_parent, items, m_site, wxS("logo.png"));
        // A dialog that could not be created has no native window to show. The pointer is returned
        // either way, so the caller must check IsCreated() and delete the object itself when
        // nothing closes it.
        if (dialog->IsCreated())
            dialog->Show();
        return dialog;
    }

    static std::vector<wxString> ShownTexts(wxWindow* window)
    {
        // GetChildren() lists direct children and does not descend, so a text nested in another
        // control would be missed here.
        std::vector<wxString> texts;
        for (wxWindow* child : window->GetChildren())
            if (auto* text = dynamic_cast<wxTrnspStaticText*>(child))
                texts.push_back(text->GetShownLabel());
        return texts;
    }
};

TEST_F(DlgOrderPrintsGui, ShowsTheNoticeWithoutAlbumChoiceOrHeading)
{
    m_site->AddPrintKind(ZoltNode::KIND_SHUTTERFLY);
    auto items = MakeList(2);
    DlgOrderPrints* dialog = OpenOrder(items.get());
    ASSERT_TRUE(dialog->IsSignedIn());
    ASSERT_TRUE(dialog->IsCreated());
    EXPECT_EQ(dialog->GetName(), wxS("Upload Media"));
    EXPECT_TRUE(dialog->GetTitle().StartsWith(wxS("Order prints on Stub Site"))) << dialog->GetTitle();
    EXPECT_EQ(dialog->GetAlbumChoice(), nullptr);
    EXPECT_EQ(dialog->GetNoAlbumOption(), nullptr);
    const wxString album = DlgOrderPrints::MakePrintAlbumName();
    const std::vector<wxString> texts = ShownTexts(dialog);
    ASSERT_EQ(texts.size(), 1u) << "the notice alone, no heading";
    const wxString& notice = texts[0];
    // Five line breaks mean the notice has six lines.
    EXPECT_EQ(notice.Freq(wxS('\n')), 5u);
    size_t accounts = 0;
    // The search goes on one character past each hit, so it moves forward and ends at npos. The
    // quotes are part of the searched text, so a bare mention of the site does not count.
    for (size_t at = notice.find(wxS("\"Stub Site\"")); at != wxString::npos;
         at = notice.find(wxS("\"Stub Site\""), at + 1))
        ++accounts;
    EXPECT_EQ(accounts, 2u) << notice;
    EXPECT_NE(notice.find(wxS("\"") + album + wxS("\"")), wxString::npos) << notice;
    EXPECT_NE(dialog->FindWindow(wxS("logo")), nullptr);
    EXPECT_EQ(dialog->GetUploadButton()->GetText(), wxS("Upload"));
    test::PumpUntil([dialog] {
        test::PumpEventsOnce();
        return dialog->IsShownOnScreen();
    });
    test::SaveScreenshot(dialog, wxS("order_prints.png"));
    delete dialog;
}

TEST_F(DlgOrderPrintsGui, UploadAnnouncesThePrintOrderToPrintServicesOnly)
{
    // The orders are the photo counts the stub noted, one entry for each announced order: {3} is a
    // single order of three photos. Kind 0 leaves the node without a print kind, and nothing may
    // be announced to it.
    struct Case
    {
        unsigned kind;
        std::vector<int> orders;
    };
    const Case cases[] = {{ZoltNode::KIND_SHUTTERFLY, {3}}, {ZoltNode::KIND_WALMART, {3}}, {0, {}}};
    for (const Case& c : cases) {
        m_uploaded.clear();
        m_notices.clear();
        // Each case gets its own node, because print kinds are added to a node and its printOrders
        // would carry over into the next case.
        m_site = new StubSite;
        m_registry.AddNode(m_site);
        if (c.kind)
            m_site->AddPrintKind(c.kind);
        auto items = MakeList(3);
        DlgOrderPrints* dialog = OpenOrder(items.get());
        ASSERT_TRUE(dialog->IsCreated());
        Click(dialog, wxID_OK);
        const wxString album = DlgOrderPrints::MakePrintAlbumName();
        // The day's album is set on the copies for the plain node as well; the print kind decides
        // the announcement, not the album.
        EXPECT_EQ(UploadedAlbums(3), (std::vector<wxString>{album, album, album})) << c.kind;
        EXPECT_EQ(m_site->printOrders, c.orders) << c.kind;
        // Ends this case's transfer before the next round clears m_uploaded and swaps m_site.
        m_threads.StopAllThreads();
        PumpNotices(2);
        ASSERT_EQ(m_notices.size(), 2u);
        // The first notice comes from the upload and names the node, the second, with count 0,
        // from the window closing.
        EXPECT_EQ(m_notices[0].count, 1);
        EXPECT_EQ(m_notices[0].node, m_site);
        EXPECT_EQ(m_notices[1].count, 0);
    }
}

TEST_F(DlgOrderPrintsGui, EmptyListAnnouncesNothingAndClosingTellsOnce)
{
    m_site->AddPrintKind(ZoltNode::KIND_WALMART);
    ContentList empty;
    DlgOrderPrints* dialog = OpenOrder(&empty);
    ASSERT_TRUE(dialog->IsCreated());
    Click(dialog, wxID_OK);
    EXPECT_TRUE(m_site->printOrders.empty());
    // The click must leave the window open, so that the single notice below can be put down to
    // Close().
    EXPECT_TRUE(Exists(dialog));
    dialog->Close();
    PumpNotices(1);
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0].count, 0);
    EXPECT_EQ(m_transfers, 0);
}

TEST_F(DlgOrderPrintsGui, OpeningReadsTheAlbumsOfPrintServicesAndAFailedSignInMakesNoWindow)
{
    auto items = MakeList(1);
    // Not a print service: its albums are not announced.
    DlgOrderPrints* plain = OpenOrder(items.get());
    EXPECT_EQ(m_site->albumRefreshes, 0);
    EXPECT_TRUE(m_refreshes.empty());
    delete plain;

    // The same node is used again, so the print kind is what differs from the window opened
    // before.
    m_site->AddPrintKind(ZoltNode::KIND_SHUTTERFLY);
    DlgOrderPrints* dialog = OpenOrder(items.get());
    EXPECT_EQ(m_site->albumRefreshes, 1);
    // No events are pumped between the opening and this check, so the notice has to be handled
    // while the window is being opened. A posted one would arrive too late.
    EXPECT_EQ(m_refreshes, std::vector<wxString>{wxString()}) << "one notice, at once";
    delete dialog;

    m_refreshes.clear();
    // Puts the node back to signed out, so that the failing sign-in decides the outcome and not a
    // state left by the windows above.
    m_site->SetReady(false);
    m_site->loginWorks = false;
    auto* failed = new DlgOrderPrints(m_parent, items.get(), m_site, wxS("logo.png"));
    EXPECT_FALSE(failed->IsSignedIn());
    EXPECT_FALSE(failed->IsCreated());
    EXPECT_TRUE(m_refreshes.empty());
    // The C++ object exists although its window was never made, so it still has to be deleted.
    delete failed;
    EXPECT_EQ(wxWindow::FindWindowByName(wxS("Upload Media")), nullptr);
}

// The print order's count: failed uploads count too, the done notice comes
// once, after the last, when at least one photo went up.
TEST_F(DlgOrderPrintsGui, PrintOrderIsDoneOnceAfterItsLastUploadWithThePhotosThatWentUp)
{
    m_site->AddPrintKind(ZoltNode::KIND_SHUTTERFLY);
    std::vector<void*> done;
    // The notice carries the node as client data, which is compared with m_site below.
    m_parent->Bind(wxEVT_ORDER_PRINTS_UPLOAD_DONE,
                   [&done](wxCommandEvent& event) { done.push_back(event.GetClientData()); });
    auto items = MakeList(3);
    struct Case
    {
        std::vector<bool> uploads;  // false: failed
        size_t doneAfter;           // 0: never
        int printed;
    };
    // In the second case the failed upload still counts towards the three, so the order is done
    // after the third with two photos to print. In the last case a fourth upload follows a
    // finished order: no second notice comes and the list stays at three.
    const Case cases[] = {{{true, true, true}, 3, 3}, {{true, false, true}, 3, 2}, {{false, false, false}, 0, 0},
                          {{true, true, true, true}, 3, 3}};
    for (const Case& c : cases) {
        done.clear();
        // Starts the count and the print list afresh: the second case expects 2 photos right after
        // the first one ended with 3.
        m_site->BeginPrintOrder(3);
        for (size_t i = 0; i < c.uploads.size(); ++i) {
            // A null item reports a failed upload. The index wraps, so the fourth upload passes
            // item 0 again.
            m_site->CountUpload(c.uploads[i] ? items->GetItem(int(i % 3)) : nullptr);
            // Delivers a posted notice now, so that the check below ties it to upload i.
            wxTheApp->ProcessPendingEvents();
            // With doneAfter 3 this expects 0, 0, 1 and, for a fourth upload, still 1. With
            // doneAfter 0 it expects 0 throughout.
            EXPECT_EQ(done.size(), c.doneAfter && i + 1 >= c.doneAfter ? 1u : 0u) << i;
        }
        EXPECT_EQ(m_site->GetPrintList().GetCount(), c.printed);
        if (!done.empty()) {
            EXPECT_EQ(done[0], m_site);
        }
    }
    EXPECT_TRUE(m_site->GetPrintList().GetItem(0)->IsSelected());
}

} // namespace
