/*
 * Creates the program's event types at start-up and carries events from any thread to the top
 * window. PostToTopWindow takes the event over, queues a call on the application object and
 * returns; the GUI thread later runs that call, looks up the receiver and processes the event
 * there. The sender therefore never learns whether anything handled it.
 */
#include "core/AppEvents.h"

#include <wx/app.h>
#include <wx/window.h>

#include <memory>

// Defined in creation order: one translation unit initialises in order.

wxDEFINE_EVENT(wxEVT_CONTENT_ITEM_ACTIVATED, wxCommandEvent);
// Each definition draws the next free number from wxWidgets while the program starts. The numbers
// depend on what was created before, so they hold for the running process only and must not be
// stored.
wxDEFINE_EVENT(wxEVT_CONTENT_SELECTION_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_VIDEO_WINDOW_DCLICK, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_THUMBNAILS_LOADED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_LANGUAGE_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_NODE_TRANSFER_STARTED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_NODE_TRANSFER_FINISHED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_VIEW_STATUS_TEXT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_RESIZE_PICTURES_DONE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_RESIZE_PICTURES_PROGRESS, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_PROGRESS_CANCELLED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_VDGO_COMMAND, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_SLIDESHOW_CLOSED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_CONTENT_LIST_UPDATED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_SONG_LOOKUP_DONE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_VIDEO_LOOKUP_DONE, wxCommandEvent);
// The header binds a second name to this object as a reference. A window bound to both names would
// have two handlers for one type, not two separate events.
wxDEFINE_EVENT(wxEVT_VIDEO_LOOKUP_SEARCH_STARTED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_VIDEO_LOOKUP_RESULT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_VIDEO_LOOKUP_LAST_RESULT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_MANUAL_TAG_LOOKUP_DONE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_MANUAL_TAG_LOOKUP_RESULTS, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_AUTO_TAG_LOOKUP_DONE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_APPLY_DLG_APPLY, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_APPLY_DLG_CANCEL, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_TIMELINE_CLICKED, wxCommandEvent);
// Copying a wxCommandEvent copies only the client data pointer. Just one handler may therefore
// delete the counts, and it must not skip the event on to another that reads them.
wxDEFINE_EVENT(wxEVT_IMPORT_COUNTS, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_GET_MEDIA_DONE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_GET_MEDIA_ITEMS, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_IMPORT_SCANNING, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_REFRESH_CURRENT_VIEW, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_MEDIA_IMPORT_DONE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_COPY_TO_DEVICE_DONE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_UPLOAD_FINISHED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_START_GET_MEDIA, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_START_COPY_TO_DEVICE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_ITEM_TAGS_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_WEB_LOGIN_STARTED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_WEB_LOADING_STARTED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_WEB_ACTIVITY_FINISHED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_MAIL_SENDING_STARTED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_MAIL_SENDING_FINISHED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_EMAIL_WIZARD_START, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_CROPPED_IMAGE_READY, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_NODE_BEGIN_DRAG, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_FULL_VIEW_TOGGLED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_SLIDER_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_REFRESH_PHOTO_NODE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_REFRESH_MUSIC_NODE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_PROGRESS_PANEL_TEXT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_PROGRESS_PANEL_ITEM_TEXT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_STOP_VIDEO_PLAYBACK, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_DEVICE_REMOVED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_AUDIO_CD_REMOVED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_BLANK_CD_STOP_PLAYBACK, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_BITMAP_LIST_SELECTED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_AUDIO_CD_INFO_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_AUDIO_CD_STREAM_OPENED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_RIP_CANCELLED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_RIP_FINISHED, wxCommandEvent);
// The client data points at the ripper's live counts, not a snapshot: a handler that runs late
// reads the values of that moment, and the ripper must still exist then.
wxDEFINE_EVENT(wxEVT_RIP_PROGRESS, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_RIP_STEP_STARTED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_RIP_STARTED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_RIP_ERROR, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_RIP_ITEM_NAME, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_STOP_AUDIO_PLAYBACK, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_AUDIO_CD_TOC_READ, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_AUDIO_CD_SCAN_DONE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_BURN_STEP, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_BURN_FINISHED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_PROJECT_NOTICE_A, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_PROJECT_NOTICE_B, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_ORDER_PRINTS_UPLOAD_DONE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_TRANSFER_LIST_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_PLAY_SONG, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_SONG_PLAYING_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_BURN_PROGRESS, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_DLNA_SERVER_ADDED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_DLNA_SERVER_REMOVED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_BATCH_RIP_ENCODE_NEXT, wxCommandEvent);

void PostToTopWindow(wxEvent* event)
{
    // Ownership is taken before the checks so that an early return also frees the event. A shared
    // pointer is needed because CallAfter copies the lambda, which a unique pointer would forbid;
    // the event goes when the last copy does.
    std::shared_ptr<wxEvent> posted(event);
    // With no application object there is no queue to wait in, so the event is dropped.
    wxAppConsole* console = wxAppConsole::GetInstance();
    if (!console || !posted)
        return;
    // Even when called on the GUI thread, the event is processed only after this function has
    // returned, so a caller must not count on its effects yet.
    console->CallAfter([posted] {
        wxAppConsole* app = wxAppConsole::GetInstance();
        // A console application gives null here and so has no top window; it then receives the
        // event itself.
        auto* gui = dynamic_cast<wxApp*>(app);
        wxWindow* top = gui ? gui->GetTopWindow() : nullptr;
        // GetEventHandler gives the head of the window's handler chain, so handlers pushed onto
        // the window see the event before the window does.
        wxEvtHandler* target = top ? top->GetEventHandler() : app;
        if (target)
            target->ProcessEvent(*posted);
    });
}
