// Application event types: one distinct type per index in creation order,
// second names that are the same type, and payloads that travel intact from a
// worker thread to a handler on the GUI thread.

#include "core/AppEvents.h"
#include "core/ThreadRegistry.h"
#include "core/VDThread.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using EventTag = wxEventTypeTag<wxCommandEvent>;

// Holds the tag's address, so the type number is read from the tag itself when a test uses it.
struct Indexed
{
    int index;
    const EventTag* type;
};

// The entries must stay in rising index order, since the test compares each one with its
// neighbour. Gaps are allowed: 4 is followed by 7, and 63 by 70.
const std::vector<Indexed>& AllTypes()
{
    static const std::vector<Indexed> types = {
        {0, &wxEVT_CONTENT_ITEM_ACTIVATED},
        {1, &wxEVT_CONTENT_SELECTION_CHANGED},
        {2, &wxEVT_VIDEO_WINDOW_DCLICK},
        {3, &wxEVT_THUMBNAILS_LOADED},
        {4, &wxEVT_LANGUAGE_CHANGED},
        {7, &wxEVT_NODE_TRANSFER_STARTED},
        {8, &wxEVT_NODE_TRANSFER_FINISHED},
        {9, &wxEVT_VIEW_STATUS_TEXT},
        {10, &wxEVT_RESIZE_PICTURES_DONE},
        {11, &wxEVT_RESIZE_PICTURES_PROGRESS},
        {12, &wxEVT_PROGRESS_CANCELLED},
        {13, &wxEVT_VDGO_COMMAND},
        {14, &wxEVT_SLIDESHOW_CLOSED},
        {15, &wxEVT_CONTENT_LIST_UPDATED},
        {16, &wxEVT_SONG_LOOKUP_DONE},
        {17, &wxEVT_VIDEO_LOOKUP_DONE},
        {18, &wxEVT_VIDEO_LOOKUP_SEARCH_STARTED},
        {19, &wxEVT_VIDEO_LOOKUP_RESULT},
        {20, &wxEVT_VIDEO_LOOKUP_LAST_RESULT},
        {21, &wxEVT_MANUAL_TAG_LOOKUP_DONE},
        {22, &wxEVT_MANUAL_TAG_LOOKUP_RESULTS},
        {23, &wxEVT_AUTO_TAG_LOOKUP_DONE},
        {24, &wxEVT_APPLY_DLG_APPLY},
        {25, &wxEVT_APPLY_DLG_CANCEL},
        {26, &wxEVT_TIMELINE_CLICKED},
        {27, &wxEVT_IMPORT_COUNTS},
        {28, &wxEVT_GET_MEDIA_DONE},
        {29, &wxEVT_GET_MEDIA_ITEMS},
        {30, &wxEVT_IMPORT_SCANNING},
        {31, &wxEVT_REFRESH_CURRENT_VIEW},
        {32, &wxEVT_MEDIA_IMPORT_DONE},
        {33, &wxEVT_COPY_TO_DEVICE_DONE},
        {34, &wxEVT_UPLOAD_FINISHED},
        {35, &wxEVT_START_GET_MEDIA},
        {36, &wxEVT_START_COPY_TO_DEVICE},
        {37, &wxEVT_ITEM_TAGS_CHANGED},
        {38, &wxEVT_WEB_LOGIN_STARTED},
        {39, &wxEVT_WEB_LOADING_STARTED},
        {42, &wxEVT_WEB_ACTIVITY_FINISHED},
        {43, &wxEVT_MAIL_SENDING_STARTED},
        {44, &wxEVT_MAIL_SENDING_FINISHED},
        {45, &wxEVT_EMAIL_WIZARD_START},
        {46, &wxEVT_CROPPED_IMAGE_READY},
        {47, &wxEVT_NODE_BEGIN_DRAG},
        {48, &wxEVT_FULL_VIEW_TOGGLED},
        {49, &wxEVT_SLIDER_CHANGED},
        {50, &wxEVT_REFRESH_PHOTO_NODE},
        {51, &wxEVT_REFRESH_MUSIC_NODE},
        {52, &wxEVT_PROGRESS_PANEL_TEXT},
        {53, &wxEVT_PROGRESS_PANEL_ITEM_TEXT},
        {56, &wxEVT_STOP_VIDEO_PLAYBACK},
        {57, &wxEVT_DEVICE_REMOVED},
        {58, &wxEVT_AUDIO_CD_REMOVED},
        {59, &wxEVT_BLANK_CD_STOP_PLAYBACK},
        {60, &wxEVT_BITMAP_LIST_SELECTED},
        {61, &wxEVT_AUDIO_CD_INFO_CHANGED},
        {62, &wxEVT_AUDIO_CD_STREAM_OPENED},
        {63, &wxEVT_RIP_CANCELLED},
        {70, &wxEVT_RIP_FINISHED},
        {71, &wxEVT_RIP_PROGRESS},
        {72, &wxEVT_RIP_STEP_STARTED},
        {73, &wxEVT_RIP_STARTED},
        {74, &wxEVT_RIP_ERROR},
        {75, &wxEVT_RIP_ITEM_NAME},
        {76, &wxEVT_STOP_AUDIO_PLAYBACK},
        {78, &wxEVT_AUDIO_CD_TOC_READ},
        {79, &wxEVT_AUDIO_CD_SCAN_DONE},
        {81, &wxEVT_BURN_STEP},
        {82, &wxEVT_BURN_FINISHED},
        {85, &wxEVT_PROJECT_NOTICE_A},
        {86, &wxEVT_PROJECT_NOTICE_B},
        {88, &wxEVT_ORDER_PRINTS_UPLOAD_DONE},
        {98, &wxEVT_TRANSFER_LIST_CHANGED},
        {99, &wxEVT_PLAY_SONG},
        {100, &wxEVT_SONG_PLAYING_CHANGED},
        {103, &wxEVT_BURN_PROGRESS},
        {104, &wxEVT_DLNA_SERVER_ADDED},
        {105, &wxEVT_DLNA_SERVER_REMOVED},
        {106, &wxEVT_BATCH_RIP_ENCODE_NEXT},
    };
    return types;
}

// Puts every type into a set, where a failed insert reveals a shared number, and compares each
// with the one before. wxWidgets hands out new event types in rising order, so a larger number
// means a later creation. Comparing neighbours is enough to prove the order of the whole table.
// For example, wxEVT_LANGUAGE_CHANGED (4) must have a smaller type than
// wxEVT_NODE_TRANSFER_STARTED (7), though not by exactly three.
TEST(AppEvents, EachIndexIsADistinctTypeMadeInIndexOrder)
{
    std::set<wxEventType> seen;
    const Indexed* previous = nullptr;
    for (const Indexed& t : AllTypes()) {
        const wxEventType type = *t.type;
        EXPECT_NE(type, wxEVT_NULL) << t.index;
        EXPECT_TRUE(seen.insert(type).second) << "index " << t.index << " shares its type";
        // The first entry has no predecessor to be compared with.
        if (previous) {
            EXPECT_LT(previous->index, t.index);
            EXPECT_LT(wxEventType(*previous->type), type) << "index " << t.index << " made out of order";
        }
        previous = &t;
    }
    // None collides with a type of the toolkit.
    EXPECT_EQ(seen.count(wxEVT_COMMAND_BUTTON_CLICKED), 0u);
    // The set now holds all the listed types, so a count of zero rules out a clash with any of
    // them.
    EXPECT_EQ(seen.count(wxEVT_THREAD), 0u);
}

// One type may have several second names: wxEVT_AUDIO_CD_LOOKUP_NEEDED, wxEVT_AUDIO_CD_INFO_NEEDED
// and wxEVT_SHOW_AUDIO_CD_INFO all stand for wxEVT_AUDIO_CD_SCAN_DONE. A handler for one of these
// names therefore receives events sent under any of them, and has to cope with that.
TEST(AppEvents, SecondNamesAreTheSameType)
{
    const std::vector<std::pair<const EventTag*, const EventTag*>> aliases = {
        {&wxEVT_VIDEO_SEARCH_DONE, &wxEVT_VIDEO_LOOKUP_SEARCH_STARTED},
        {&wxEVT_VIDEO_MOVIE_DETAILS, &wxEVT_VIDEO_LOOKUP_RESULT},
        {&wxEVT_VIDEO_MOVIE_DETAILS_LOADED, &wxEVT_VIDEO_LOOKUP_RESULT},
        {&wxEVT_VIDEO_RELEASE_DETAILS, &wxEVT_VIDEO_LOOKUP_LAST_RESULT},
        {&wxEVT_VIDEO_RELEASE_DETAILS_LOADED, &wxEVT_VIDEO_LOOKUP_LAST_RESULT},
        {&wxEVT_APPLY_DIALOG_APPLY, &wxEVT_APPLY_DLG_APPLY},
        {&wxEVT_APPLY_DIALOG_CANCEL, &wxEVT_APPLY_DLG_CANCEL},
        {&wxEVT_TIMELINE_FILTER_CHANGED, &wxEVT_TIMELINE_CLICKED},
        {&wxEVT_EMAIL_WIZARD_OPENED, &wxEVT_EMAIL_WIZARD_START},
        {&wxEVT_SLIDER_PRESSED, &wxEVT_SLIDER_CHANGED},
        {&wxEVT_PROGRESS_MESSAGE, &wxEVT_PROGRESS_PANEL_TEXT},
        {&wxEVT_PROGRESS_DETAIL, &wxEVT_PROGRESS_PANEL_ITEM_TEXT},
        {&wxEVT_BURN_TOOLS_ENABLE, &wxEVT_BLANK_CD_STOP_PLAYBACK},
        {&wxEVT_ENABLE_MUSIC_VIEWS, &wxEVT_BLANK_CD_STOP_PLAYBACK},
        {&wxEVT_RIP_TRACK_REQUESTED, &wxEVT_AUDIO_CD_STREAM_OPENED},
        {&wxEVT_SINGLE_RIP_ENDED, &wxEVT_RIP_CANCELLED},
        {&wxEVT_RIP_ITEM_STARTED, &wxEVT_RIP_STEP_STARTED},
        {&wxEVT_RIP_STOP_REQUESTED, &wxEVT_RIP_STARTED},
        {&wxEVT_RIP_FAILED, &wxEVT_RIP_ERROR},
        {&wxEVT_STOP_MUSIC_PLAYBACK, &wxEVT_STOP_AUDIO_PLAYBACK},
        {&wxEVT_AUDIO_CD_TOC_READY, &wxEVT_AUDIO_CD_TOC_READ},
        {&wxEVT_AUDIO_CD_LOOKUP_NEEDED, &wxEVT_AUDIO_CD_SCAN_DONE},
        {&wxEVT_AUDIO_CD_INFO_NEEDED, &wxEVT_AUDIO_CD_SCAN_DONE},
        {&wxEVT_SHOW_AUDIO_CD_INFO, &wxEVT_AUDIO_CD_SCAN_DONE},
        {&wxEVT_BURN_NEXT_STEP, &wxEVT_BURN_STEP},
        {&wxEVT_PAGE_TEXT_SELECTED, &wxEVT_PROJECT_NOTICE_A},
        {&wxEVT_PAGE_TEXT_ITEM_SELECTED, &wxEVT_PROJECT_NOTICE_A},
        {&wxEVT_PAGE_TEXT_DESELECTED, &wxEVT_PROJECT_NOTICE_B},
        {&wxEVT_PAGE_TEXT_ITEM_DESELECTED, &wxEVT_PROJECT_NOTICE_B},
    };
    for (const auto& alias : aliases) {
        // Compares addresses: a second name has to be the very same tag object, not another tag
        // with an equal number.
        EXPECT_EQ(alias.first, alias.second);
        EXPECT_EQ(wxEventType(*alias.first), wxEventType(*alias.second));
    }
}

// A static event table under a second name catches the owner's events.
class ApplyListener : public wxEvtHandler
{
public:
    int applied = 0;
    int cancelled = 0;

private:
    void OnApply(wxCommandEvent&) { ++applied; }
    void OnCancel(wxCommandEvent&) { ++cancelled; }
    wxDECLARE_EVENT_TABLE();
};

// One entry uses a second name and the other a first name, while the test sends each event under
// the opposite name, so both directions are covered. wxID_ANY accepts the events whatever their
// id.
wxBEGIN_EVENT_TABLE(ApplyListener, wxEvtHandler)
    EVT_COMMAND(wxID_ANY, wxEVT_APPLY_DIALOG_APPLY, ApplyListener::OnApply)
    EVT_COMMAND(wxID_ANY, wxEVT_APPLY_DLG_CANCEL, ApplyListener::OnCancel)
wxEND_EVENT_TABLE()

TEST(AppEvents, EventTablesAcceptEitherName)
{
    ApplyListener listener;
    wxCommandEvent apply(wxEVT_APPLY_DLG_APPLY, 0);
    wxCommandEvent cancel(wxEVT_APPLY_DIALOG_CANCEL, 0);
    // ProcessEvent calls the handler before it returns, so the counters can be checked without
    // running an event loop.
    listener.ProcessEvent(apply);
    listener.ProcessEvent(cancel);
    EXPECT_EQ(listener.applied, 1);
    EXPECT_EQ(listener.cancelled, 1);
}

// The starting values differ from what the worker sends (mediaType is -1 against 2, the pointers
// are null), so a payload that got lost cannot pass for one that arrived.
struct Received
{
    int count = 0;
    bool allOnMainThread = true;
    int mediaType = -1;
    void* node = nullptr;
    wxString command;
    wxString scanned;
    wxObject* eventObject = nullptr;
};

// Receives the worker's three events. Posted events are queued and handled when the GUI thread
// runs its pending events, so got is written and read on that thread alone and needs no lock.
class Sink : public wxEvtHandler
{
public:
    Sink()
    {
        Bind(wxEVT_CONTENT_LIST_UPDATED, &Sink::OnListUpdated, this);
        Bind(wxEVT_VDGO_COMMAND, &Sink::OnCommand, this);
        Bind(wxEVT_IMPORT_SCANNING, &Sink::OnScanning, this);
    }
    Received got;

private:
    // Each handler calls this first. The flag starts true and, once a handler has run on another
    // thread, stays false, so one wrong delivery among the three is enough to fail the test.
    void Note() { ++got.count; got.allOnMainThread = got.allOnMainThread && wxThread::IsMain(); }
    void OnListUpdated(wxCommandEvent& e)
    {
        Note();
        got.mediaType = e.GetInt();
        // The client data is an address owned by the test; it is only stored, neither followed nor
        // freed.
        got.node = e.GetClientData();
    }
    void OnCommand(wxCommandEvent& e)
    {
        Note();
        got.command = e.GetString();
    }
    void OnScanning(wxCommandEvent& e)
    {
        Note();
        // The heap payload belongs to the handler.
        std::unique_ptr<wxString> folder(static_cast<wxString*>(e.GetClientData()));
        // Copies the text out before the unique_ptr frees the string at the end of the handler.
        got.scanned = *folder;
        got.eventObject = e.GetEventObject();
    }
};

// Reports the way every worker does: posts and forgets.
class PostingThread : public VDThread
{
public:
    // Both pointers are borrowed: the sink and the node must outlive the thread.
    PostingThread(Sink* sink, void* node) : m_sink(sink), m_node(node) {}

    // Runs on the worker thread and sends three kinds of payload: a number with a borrowed
    // pointer, a text, and a heap string with an event object. It never waits for the handlers, so
    // nothing it posts may depend on a local variable that is gone once it returns.
    ExitCode Entry() override
    {
        wxCommandEvent updated(wxEVT_CONTENT_LIST_UPDATED);
        updated.SetInt(2);
        updated.SetClientData(m_node);
        wxPostEvent(m_sink, updated);

        // The accented letters take two bytes each in UTF-8, so the comparison at the end also
        // covers text beyond ASCII.
        wxString command = wxString::FromUTF8("VDGO:MANAGEPHOTOS \xc3\xa9t\xc3\xa9");
        wxCommandEvent go(wxEVT_VDGO_COMMAND, -1);
        go.SetString(command);
        wxPostEvent(m_sink, go);
        command.clear();  // posting copied the event

        {
            // The event dies with this block before the thread ends. It does not own its untyped
            // client data, so the string survives, and the queued copy carries the same pointer to
            // the handler, which frees it.
            wxCommandEvent scanning(wxEVT_IMPORT_SCANNING, -1);
            scanning.SetClientData(new wxString(wxS("/home/user/Pictures/2009")));
            scanning.SetEventObject(m_sink);
            wxPostEvent(m_sink, scanning);
        }
        return nullptr;
    }
    void OnExit() override { LeaveRegistry(); }

private:
    Sink* m_sink;
    void* m_node;
};

// Starts the worker, runs the GUI thread's events until all three have been handled, and only then
// stops the threads and compares what arrived with what was sent.
TEST(AppEvents, PayloadsPostedByAWorkerReachTheGuiThreadIntact)
{
    // Set up before the thread is created and, being declared first, destroyed after the sink and
    // the node.
    ThreadRegistry registry;
    Sink sink;
    // Only the address matters: the handler must get back exactly this pointer, whatever the value
    // behind it.
    int node = 0;
    auto* thread = new PostingThread(&sink, &node);
    ASSERT_TRUE(thread->Start());
    // The handlers run inside this call, since the events wait in a queue until this thread
    // processes them. The wait ends at the count of three or fails after the default 10 seconds,
    // and a failure ends the test here, before fields that were never filled are compared.
    ASSERT_TRUE(test::PumpUntil([&] { return sink.got.count == 3; }));
    // Comes before the end of the scope because the worker holds pointers to sink and node, which
    // are local to the test.
    EXPECT_TRUE(registry.StopAllThreads());

    EXPECT_TRUE(sink.got.allOnMainThread);
    EXPECT_EQ(sink.got.mediaType, 2);
    EXPECT_EQ(sink.got.node, &node);
    EXPECT_EQ(sink.got.command, wxString::FromUTF8("VDGO:MANAGEPHOTOS \xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(sink.got.scanned, wxS("/home/user/Pictures/2009"));
    // The event object was set to the sink itself, so its address must come back unchanged.
    EXPECT_EQ(sink.got.eventObject, &sink);
}

} // namespace
