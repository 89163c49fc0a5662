// The notices web nodes send from their scan and transfer threads reach the
// window on top, on the GUI thread. The test application fails a test that
// reads the top window from a worker thread.

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "tests/common/TestSupport.h"
#include "tests/web/WebTestNode.h"
#include "web/NodePrintService.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/thread.h>

#include <thread>
#include <vector>

namespace {

class PrintTestNode : public NodePrintService
{
public:
    PrintTestNode() { SetName(wxS("Print Test")); }
    using NodePrintService::CountPrintUpload;
};

} // namespace

TEST(WebNoticesGui, NoticesFromWorkerThreadsReachTheTopWindowOnTheGuiThread)
{
    const std::vector<wxEventType> expected = {wxEVT_WEB_LOGIN_STARTED, wxEVT_WEB_LOADING_STARTED,
                                               wxEVT_CONTENT_LIST_UPDATED, wxEVT_WEB_ACTIVITY_FINISHED,
                                               wxEVT_ORDER_PRINTS_UPLOAD_DONE};
    wxFrame* top = new wxFrame(nullptr, wxID_ANY, wxS("top"));
    wxTheApp->SetTopWindow(top);
    std::vector<wxEventType> heard;
    bool onGuiThread = true;
    void* printNode = nullptr;
    for (const wxEventType type : expected) {
        top->Bind(wxEventTypeTag<wxCommandEvent>(type), [&](wxCommandEvent& event) {
            heard.push_back(event.GetEventType());
            onGuiThread = onGuiThread && wxThread::IsMain();
            if (event.GetEventType() == wxEVT_ORDER_PRINTS_UPLOAD_DONE)
                printNode = event.GetClientData();
        });
    }

    WebTestNode scanned;
    PrintTestNode printer;
    printer.BeginPrintOrder(1);
    CIPhoto photo(wxS("/photos/print.jpg"));
    // A scan thread's notices, then the transfer thread's count of the
    // order's one upload.
    std::thread worker([&] {
        scanned.NotifyLoginStart();
        scanned.NotifyLoadingStart();
        scanned.PostContentListUpdated(ContentItem::MEDIA_PHOTO);
        scanned.NotifyProgressEnd();
        printer.CountPrintUpload(&photo);
    });
    worker.join();
    EXPECT_TRUE(test::PumpUntil([&] { return heard.size() >= expected.size(); }));
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(onGuiThread);
    EXPECT_EQ(printNode, static_cast<void*>(&printer));
    EXPECT_EQ(printer.GetPrintList().GetCount(), 1);

    wxTheApp->SetTopWindow(nullptr);
    top->Destroy();
    test::PumpEventsOnce();
}
