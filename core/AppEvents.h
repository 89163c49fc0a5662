#pragma once
// Program-defined event types. Components report to each other, and above all
// worker threads to the GUI thread, by posting wxCommandEvents of these types
// with wxPostEvent; handlers run on the GUI thread and accept any id.
//
// Payload rules: int, string, client data and event object as noted below. A
// poster reporting on behalf of a sink puts the sink as event object. A heap
// object passed as client data belongs to the handler, which deletes it; a
// node or content list passed as client data is only borrowed.
//
// The number before each type is its place in creation order. Some windows
// know an event under a second name; those names refer to the same type.

#include <wx/event.h>

// 0: int = item index; event object = the view
wxDECLARE_EVENT(wxEVT_CONTENT_ITEM_ACTIVATED, wxCommandEvent);
// 1: int = item index
wxDECLARE_EVENT(wxEVT_CONTENT_SELECTION_CHANGED, wxCommandEvent);
// 2: the native video window was double-clicked; processed on its target, id 0
wxDECLARE_EVENT(wxEVT_VIDEO_WINDOW_DCLICK, wxCommandEvent);
// 3: event object = the sink; client data = the ContentList (borrowed)
wxDECLARE_EVENT(wxEVT_THUMBNAILS_LOADED, wxCommandEvent);
// 4: no payload; the window re-translates itself
wxDECLARE_EVENT(wxEVT_LANGUAGE_CHANGED, wxCommandEvent);
// 7: event object = the node's sink; client data = the node
wxDECLARE_EVENT(wxEVT_NODE_TRANSFER_STARTED, wxCommandEvent);
// 8: event object = the node's sink; client data = the node; int = items transferred
wxDECLARE_EVENT(wxEVT_NODE_TRANSFER_FINISHED, wxCommandEvent);
// 9: string = status text
wxDECLARE_EVENT(wxEVT_VIEW_STATUS_TEXT, wxCommandEvent);
// 10: event object = the sink
wxDECLARE_EVENT(wxEVT_RESIZE_PICTURES_DONE, wxCommandEvent);
// 11: event object = the sink
wxDECLARE_EVENT(wxEVT_RESIZE_PICTURES_PROGRESS, wxCommandEvent);
// 12: event object = the progress dialog's parent
wxDECLARE_EVENT(wxEVT_PROGRESS_CANCELLED, wxCommandEvent);
// 13: string = the "VDGO:" command
wxDECLARE_EVENT(wxEVT_VDGO_COMMAND, wxCommandEvent);
// 14: no payload
wxDECLARE_EVENT(wxEVT_SLIDESHOW_CLOSED, wxCommandEvent);
// 15: int = media type of the changed list (0 = any); client data = the node (null = any)
wxDECLARE_EVENT(wxEVT_CONTENT_LIST_UPDATED, wxCommandEvent);
// 16: int = 1 on success
wxDECLARE_EVENT(wxEVT_SONG_LOOKUP_DONE, wxCommandEvent);
// 17: int = 1 when the search succeeded
wxDECLARE_EVENT(wxEVT_VIDEO_LOOKUP_DONE, wxCommandEvent);
// 18: int = 1 when the search request succeeded
wxDECLARE_EVENT(wxEVT_VIDEO_LOOKUP_SEARCH_STARTED, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_VIDEO_SEARCH_DONE = wxEVT_VIDEO_LOOKUP_SEARCH_STARTED;
// 19: int = index of the movie; string = the searched title
wxDECLARE_EVENT(wxEVT_VIDEO_LOOKUP_RESULT, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_VIDEO_MOVIE_DETAILS = wxEVT_VIDEO_LOOKUP_RESULT;
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_VIDEO_MOVIE_DETAILS_LOADED = wxEVT_VIDEO_LOOKUP_RESULT;
// 20: int = index of the release; string = the searched title
wxDECLARE_EVENT(wxEVT_VIDEO_LOOKUP_LAST_RESULT, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_VIDEO_RELEASE_DETAILS = wxEVT_VIDEO_LOOKUP_LAST_RESULT;
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_VIDEO_RELEASE_DETAILS_LOADED = wxEVT_VIDEO_LOOKUP_LAST_RESULT;
// 21: no payload
wxDECLARE_EVENT(wxEVT_MANUAL_TAG_LOOKUP_DONE, wxCommandEvent);
// 22: int = number of results
wxDECLARE_EVENT(wxEVT_MANUAL_TAG_LOOKUP_RESULTS, wxCommandEvent);
// 23: no payload
wxDECLARE_EVENT(wxEVT_AUTO_TAG_LOOKUP_DONE, wxCommandEvent);
// 24: no payload
wxDECLARE_EVENT(wxEVT_APPLY_DLG_APPLY, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_APPLY_DIALOG_APPLY = wxEVT_APPLY_DLG_APPLY;
// 25: no payload
wxDECLARE_EVENT(wxEVT_APPLY_DLG_CANCEL, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_APPLY_DIALOG_CANCEL = wxEVT_APPLY_DLG_CANCEL;
// 26: no payload
wxDECLARE_EVENT(wxEVT_TIMELINE_CLICKED, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_TIMELINE_FILTER_CHANGED = wxEVT_TIMELINE_CLICKED;
// 27: client data = heap import counts (receiver deletes); event object = the sink
wxDECLARE_EVENT(wxEVT_IMPORT_COUNTS, wxCommandEvent);
// 28: no payload
wxDECLARE_EVENT(wxEVT_GET_MEDIA_DONE, wxCommandEvent);
// 29: client data = the library node
wxDECLARE_EVENT(wxEVT_GET_MEDIA_ITEMS, wxCommandEvent);
// 30: client data = heap wxString of the folder or item (receiver deletes)
wxDECLARE_EVENT(wxEVT_IMPORT_SCANNING, wxCommandEvent);
// 31: no payload
wxDECLARE_EVENT(wxEVT_REFRESH_CURRENT_VIEW, wxCommandEvent);
// 32: no payload
wxDECLARE_EVENT(wxEVT_MEDIA_IMPORT_DONE, wxCommandEvent);
// 33: no payload
wxDECLARE_EVENT(wxEVT_COPY_TO_DEVICE_DONE, wxCommandEvent);
// 34: int = items uploaded; client data = target node
wxDECLARE_EVENT(wxEVT_UPLOAD_FINISHED, wxCommandEvent);
// 35: int = 1 to start
wxDECLARE_EVENT(wxEVT_START_GET_MEDIA, wxCommandEvent);
// 36: int = 1 to start
wxDECLARE_EVENT(wxEVT_START_COPY_TO_DEVICE, wxCommandEvent);
// 37: int = close code of the properties window (1 saved), or 1 to regroup the music area
wxDECLARE_EVENT(wxEVT_ITEM_TAGS_CHANGED, wxCommandEvent);
// 38: no payload
wxDECLARE_EVENT(wxEVT_WEB_LOGIN_STARTED, wxCommandEvent);
// 39: no payload
wxDECLARE_EVENT(wxEVT_WEB_LOADING_STARTED, wxCommandEvent);
// 42: no payload
wxDECLARE_EVENT(wxEVT_WEB_ACTIVITY_FINISHED, wxCommandEvent);
// 43: string = the recipient
wxDECLARE_EVENT(wxEVT_MAIL_SENDING_STARTED, wxCommandEvent);
// 44: no payload
wxDECLARE_EVENT(wxEVT_MAIL_SENDING_FINISHED, wxCommandEvent);
// 45: no payload; the wizard to itself
wxDECLARE_EVENT(wxEVT_EMAIL_WIZARD_START, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_EMAIL_WIZARD_OPENED = wxEVT_EMAIL_WIZARD_START;
// 46: string = path of the saved picture, or empty
wxDECLARE_EVENT(wxEVT_CROPPED_IMAGE_READY, wxCommandEvent);
// 47: client data = the album's tree item; event object = the tree
wxDECLARE_EVENT(wxEVT_NODE_BEGIN_DRAG, wxCommandEvent);
// 48: int = 1 when full view is on
wxDECLARE_EVENT(wxEVT_FULL_VIEW_TOGGLED, wxCommandEvent);
// 49: sent by the skinned slider when a press begins
wxDECLARE_EVENT(wxEVT_SLIDER_CHANGED, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_SLIDER_PRESSED = wxEVT_SLIDER_CHANGED;
// 50: client data = node; string = album name
wxDECLARE_EVENT(wxEVT_REFRESH_PHOTO_NODE, wxCommandEvent);
// 51: client data = node; string = playlist name
wxDECLARE_EVENT(wxEVT_REFRESH_MUSIC_NODE, wxCommandEvent);
// 52: client data = heap wxString, the progress panel's first line (receiver deletes)
wxDECLARE_EVENT(wxEVT_PROGRESS_PANEL_TEXT, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_PROGRESS_MESSAGE = wxEVT_PROGRESS_PANEL_TEXT;
// 53: client data = heap wxString, the progress panel's second line (receiver deletes)
wxDECLARE_EVENT(wxEVT_PROGRESS_PANEL_ITEM_TEXT, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_PROGRESS_DETAIL = wxEVT_PROGRESS_PANEL_ITEM_TEXT;
// 56: no payload
wxDECLARE_EVENT(wxEVT_STOP_VIDEO_PLAYBACK, wxCommandEvent);
// 57: string = root path of the removed device
wxDECLARE_EVENT(wxEVT_DEVICE_REMOVED, wxCommandEvent);
// 58: int = kind bits; string = disc identifier
wxDECLARE_EVENT(wxEVT_AUDIO_CD_REMOVED, wxCommandEvent);
// 59: int = 1 enables, 0 disables the music area's views and burn tools
wxDECLARE_EVENT(wxEVT_BLANK_CD_STOP_PLAYBACK, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_BURN_TOOLS_ENABLE = wxEVT_BLANK_CD_STOP_PLAYBACK;
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_ENABLE_MUSIC_VIEWS = wxEVT_BLANK_CD_STOP_PLAYBACK;
// 60: string = the chosen cell's name
wxDECLARE_EVENT(wxEVT_BITMAP_LIST_SELECTED, wxCommandEvent);
// 61: client data = the audio-CD node
wxDECLARE_EVENT(wxEVT_AUDIO_CD_INFO_CHANGED, wxCommandEvent);
// 62: client data = the audio-CD node
wxDECLARE_EVENT(wxEVT_AUDIO_CD_STREAM_OPENED, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_RIP_TRACK_REQUESTED = wxEVT_AUDIO_CD_STREAM_OPENED;
// 63: client data = the audio-CD node
wxDECLARE_EVENT(wxEVT_RIP_CANCELLED, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_SINGLE_RIP_ENDED = wxEVT_RIP_CANCELLED;
// 70: no payload
wxDECLARE_EVENT(wxEVT_RIP_FINISHED, wxCommandEvent);
// 71: client data = the ripper's progress counts (borrowed)
wxDECLARE_EVENT(wxEVT_RIP_PROGRESS, wxCommandEvent);
// 72: int = total; string = message
wxDECLARE_EVENT(wxEVT_RIP_STEP_STARTED, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_RIP_ITEM_STARTED = wxEVT_RIP_STEP_STARTED;
// 73: no payload
wxDECLARE_EVENT(wxEVT_RIP_STARTED, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_RIP_STOP_REQUESTED = wxEVT_RIP_STARTED;
// 74: string = message
wxDECLARE_EVENT(wxEVT_RIP_ERROR, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_RIP_FAILED = wxEVT_RIP_ERROR;
// 75: string = item name
wxDECLARE_EVENT(wxEVT_RIP_ITEM_NAME, wxCommandEvent);
// 76: no payload
wxDECLARE_EVENT(wxEVT_STOP_AUDIO_PLAYBACK, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_STOP_MUSIC_PLAYBACK = wxEVT_STOP_AUDIO_PLAYBACK;
// 78: client data = the audio-CD node
wxDECLARE_EVENT(wxEVT_AUDIO_CD_TOC_READ, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_AUDIO_CD_TOC_READY = wxEVT_AUDIO_CD_TOC_READ;
// 79: client data = the audio-CD node whose album the user should identify
wxDECLARE_EVENT(wxEVT_AUDIO_CD_SCAN_DONE, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_AUDIO_CD_LOOKUP_NEEDED = wxEVT_AUDIO_CD_SCAN_DONE;
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_AUDIO_CD_INFO_NEEDED = wxEVT_AUDIO_CD_SCAN_DONE;
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_SHOW_AUDIO_CD_INFO = wxEVT_AUDIO_CD_SCAN_DONE;
// 81: client data = the burner
wxDECLARE_EVENT(wxEVT_BURN_STEP, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_BURN_NEXT_STEP = wxEVT_BURN_STEP;
// 82: no payload
wxDECLARE_EVENT(wxEVT_BURN_FINISHED, wxCommandEvent);
// 85: a click made a text item of a page the selection
wxDECLARE_EVENT(wxEVT_PROJECT_NOTICE_A, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_PAGE_TEXT_SELECTED = wxEVT_PROJECT_NOTICE_A;
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_PAGE_TEXT_ITEM_SELECTED = wxEVT_PROJECT_NOTICE_A;
// 86: a click on a page selected no text item
wxDECLARE_EVENT(wxEVT_PROJECT_NOTICE_B, wxCommandEvent);
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_PAGE_TEXT_DESELECTED = wxEVT_PROJECT_NOTICE_B;
inline const wxEventTypeTag<wxCommandEvent>& wxEVT_PAGE_TEXT_ITEM_DESELECTED = wxEVT_PROJECT_NOTICE_B;
// 88: client data = node
wxDECLARE_EVENT(wxEVT_ORDER_PRINTS_UPLOAD_DONE, wxCommandEvent);
// 98: no payload
wxDECLARE_EVENT(wxEVT_TRANSFER_LIST_CHANGED, wxCommandEvent);
// 99: int = song index (-1 = current)
wxDECLARE_EVENT(wxEVT_PLAY_SONG, wxCommandEvent);
// 100: no payload
wxDECLARE_EVENT(wxEVT_SONG_PLAYING_CHANGED, wxCommandEvent);
// 103: client data = heap burn progress record (receiver deletes)
wxDECLARE_EVENT(wxEVT_BURN_PROGRESS, wxCommandEvent);
// 104: posted and handled by the DLNA manager only
wxDECLARE_EVENT(wxEVT_DLNA_SERVER_ADDED, wxCommandEvent);
// 105: posted and handled by the DLNA manager only
wxDECLARE_EVENT(wxEVT_DLNA_SERVER_REMOVED, wxCommandEvent);
// 106: client data = the encoder thread
wxDECLARE_EVENT(wxEVT_BATCH_RIP_ENCODE_NEXT, wxCommandEvent);

// Hands event (taken) from any thread to the window on top. The top-window
// list is the GUI thread's to read, so the event waits in the application's
// queue and is processed on the GUI thread by the window on top then; by the
// application itself while there is none (before the main window, in tests).
void PostToTopWindow(wxEvent* event);
