/*
 * Switches one area between several views of the same photo list and turns tool and menu commands
 * into work on that list. The constructor makes the views except the map, which waits until it is
 * first shown. SetContent and SetContentList hand a list to every view that exists, hidden or not;
 * the Show methods then size a view, make it the current one through SetView and mark its button.
 * Thumbnails and timeline share one window and differ only in the filter set on it. Photo tools
 * are opened through PhotoToolServices, while wizard and shop commands are posted to the parent as
 * words.
 */
#include "views/PhotoEnvelope.h"

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/ProgramFolders.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "ui/Toolbar.h"
#include "ui/VDBitmapButton.h"
#include "views/ContentListTable.h"
#include "views/GoogleMapControl.h"
#include "views/PhotoDetailsControl.h"
#include "views/SinglePhotoControl.h"
#include "views/ThumbnailControl.h"
#include "views/TimeLineFilterControl.h"
#include "views/ViewFunctions.h"

#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <map>
#include <memory>

namespace {

// The two rotate ids must match those in PhotoDetailsControl.cpp, where they arrive as button
// events.
const int ID_ROTATE_LEFT = 6102;
const int ID_ROTATE_RIGHT = 6103;
const int ID_GET_MEDIA = 6110;
const int ID_EDIT = 6111;
const int ID_EMAIL = 6112;
const int ID_PRINT = 6113;
const int ID_SLIDESHOW = 6114;
const int ID_BURN = 6115;
const int ID_COPY = 6129;
const int ID_GEOTAG = 6142;
const int ID_FRAME_MAKER = 6143;
const int ID_PROPERTIES = 6157;
const int ID_SEARCH_FIELD = 6158;
const int ID_CLEAR_SEARCH = 6159;
const int ID_SEARCH_GROUP = 6164;
const int ID_DIARY = 6171;
const int ID_STORY_BOOK = 6172;
const int ID_SCRAPBOOK = 6170;
const int ID_STICKERS = 6173;
const int ID_SHOP = 6174;
const int ID_ORDER_PRINTS = 6175;
const int ID_SHOW_TITLES = 6176;
const int ID_WALMART = 6709;

const wxChar* const DISPLAY_TITLE_KEY = wxS("/PhotoPreferences/DisplayTitle");

// The frame's words for the upload wizards, print orders and the shop.
const std::map<int, const wxChar*>& VdgoCommands()
{
    // An id works only when the event table also routes it to OnPostVdgoCommand, so a new entry
    // needs a line in both places.
    static const std::map<int, const wxChar*> commands = {
        {6145, wxS("VDGO:WIZFLIKR")},     {6146, wxS("VDGO:WIZFACEBOOK")},     {6147, wxS("VDGO:WIZPICASA")},
        {6148, wxS("VDGO:WIZPHOTOBUCKET")}, {6166, wxS("VDGO:WIZMYSPACE")},  {6167, wxS("VDGO:WIZSHUTTERFLY")},
        {6168, wxS("VDGO:WIZKODAK")},     {ID_WALMART, wxS("VDGO:WIZWALMART")}, {6711, wxS("VDGO:TWITPIC")},
        {6712, wxS("VDGO:TWITGOO")},      {6714, wxS("VDGO:WIZTWITTER")},     {ID_ORDER_PRINTS, wxS("VDGO:WIZORDERPRINTS")},
        {ID_SHOP, wxS("VDGO:GIFTGENERATOR")},
    };
    return commands;
}

// The tools that open over the whole list.
const std::map<int, PhotoToolServices::Tool>& ListTools()
{
    // As with the words above, each id here also needs its button and menu lines in the event
    // table, leading to OnOpenListTool.
    static const std::map<int, PhotoToolServices::Tool> tools = {
        {ID_PROPERTIES, PhotoToolServices::TOOL_PROPERTIES}, {ID_FRAME_MAKER, PhotoToolServices::TOOL_FRAME_MAKER},
        {ID_SCRAPBOOK, PhotoToolServices::TOOL_SCRAPBOOK},   {ID_STICKERS, PhotoToolServices::TOOL_STICKERS},
        {ID_DIARY, PhotoToolServices::TOOL_DIARY},           {ID_STORY_BOOK, PhotoToolServices::TOOL_STORY_BOOK},
    };
    return tools;
}

// Queues the command, so its handler runs from the event loop after the current handler has
// returned. The target takes the event over and deletes it; with no target none is made.
void PostCommand(wxEvtHandler* target, wxEventType type, int id, const wxString& text = wxString())
{
    if (!target)
        return;
    auto* event = new wxCommandEvent(type, id);
    event->SetString(text);
    target->QueueEvent(event);
}

} // namespace

wxIMPLEMENT_CLASS(PhotoEnvelope, EnvelopeBase);

// The view ids are bound in two ways: a button switches the view directly, while a menu goes
// through OnViewMenu, which posts the button event. Rotation and titles have menu entries only,
// because the current view handles them as buttons. Most tool commands are bound to one handler
// for both kinds.
wxBEGIN_EVENT_TABLE(PhotoEnvelope, EnvelopeBase)
    EVT_SIZE(PhotoEnvelope::OnSize)
    EVT_COMMAND(wxID_ANY, wxEVT_TIMELINE_FILTER_CHANGED, PhotoEnvelope::OnTimelineChanged)
    EVT_COMMAND(PhotoEnvelope::ID_THUMBNAIL_VIEW, wxEVT_CONTENT_ITEM_ACTIVATED, PhotoEnvelope::OnItemActivated)
    EVT_COMMAND(PhotoEnvelope::ID_DETAILS_VIEW, wxEVT_CONTENT_ITEM_ACTIVATED, PhotoEnvelope::OnItemActivated)
    EVT_BUTTON(ID_SHOW_SINGLE, PhotoEnvelope::OnShowSingle)
    EVT_BUTTON(ID_SHOW_THUMBNAILS, PhotoEnvelope::OnShowThumbnails)
    EVT_BUTTON(ID_SHOW_TIMELINE, PhotoEnvelope::OnShowTimeline)
    EVT_BUTTON(PhotoEnvelope::ID_SHOW_DETAILS, PhotoEnvelope::OnShowDetails)
    EVT_BUTTON(PhotoEnvelope::ID_SHOW_MAP, PhotoEnvelope::OnShowMap)
    EVT_MENU(ID_SHOW_SINGLE, PhotoEnvelope::OnViewMenu)
    EVT_MENU(ID_SHOW_THUMBNAILS, PhotoEnvelope::OnViewMenu)
    EVT_MENU(ID_SHOW_TIMELINE, PhotoEnvelope::OnViewMenu)
    EVT_MENU(PhotoEnvelope::ID_SHOW_MAP, PhotoEnvelope::OnViewMenu)
    EVT_MENU(PhotoEnvelope::ID_SHOW_DETAILS, PhotoEnvelope::OnViewMenu)
    EVT_MENU(ID_ROTATE_LEFT, PhotoEnvelope::OnForwardCommandToView)
    EVT_MENU(ID_ROTATE_RIGHT, PhotoEnvelope::OnForwardCommandToView)
    EVT_MENU(ID_SHOW_TITLES, PhotoEnvelope::OnForwardCommandToView)
    EVT_BUTTON(ID_EDIT, PhotoEnvelope::OnOpenEditor)
    EVT_MENU(ID_EDIT, PhotoEnvelope::OnOpenEditor)
    EVT_BUTTON(ID_PRINT, PhotoEnvelope::OnOpenPrint)
    EVT_MENU(ID_PRINT, PhotoEnvelope::OnOpenPrint)
    EVT_BUTTON(ID_EMAIL, PhotoEnvelope::OnOpenEmail)
    EVT_MENU(ID_EMAIL, PhotoEnvelope::OnOpenEmail)
    EVT_BUTTON(ID_SLIDESHOW, PhotoEnvelope::OnStartSlideshow)
    EVT_MENU(ID_SLIDESHOW, PhotoEnvelope::OnStartSlideshow)
    EVT_BUTTON(ID_GEOTAG, PhotoEnvelope::OnOpenGeotag)
    EVT_MENU(ID_GEOTAG, PhotoEnvelope::OnOpenGeotag)
    EVT_BUTTON(ID_PROPERTIES, PhotoEnvelope::OnOpenListTool)
    EVT_MENU(ID_PROPERTIES, PhotoEnvelope::OnOpenListTool)
    EVT_BUTTON(ID_FRAME_MAKER, PhotoEnvelope::OnOpenListTool)
    EVT_MENU(ID_FRAME_MAKER, PhotoEnvelope::OnOpenListTool)
    EVT_BUTTON(ID_SCRAPBOOK, PhotoEnvelope::OnOpenListTool)
    EVT_MENU(ID_SCRAPBOOK, PhotoEnvelope::OnOpenListTool)
    EVT_BUTTON(ID_STICKERS, PhotoEnvelope::OnOpenListTool)
    EVT_MENU(ID_STICKERS, PhotoEnvelope::OnOpenListTool)
    EVT_BUTTON(ID_DIARY, PhotoEnvelope::OnOpenListTool)
    EVT_MENU(ID_DIARY, PhotoEnvelope::OnOpenListTool)
    EVT_BUTTON(ID_STORY_BOOK, PhotoEnvelope::OnOpenListTool)
    EVT_MENU(ID_STORY_BOOK, PhotoEnvelope::OnOpenListTool)
    EVT_MENU(ID_DELETE, PhotoEnvelope::OnDelete)
    EVT_MENU(ID_COPY, PhotoEnvelope::OnCopyToClipboard)
    EVT_UPDATE_UI(ID_COPY, PhotoEnvelope::OnUpdateCopy)
    EVT_MENU(6145, PhotoEnvelope::OnPostVdgoCommand)
    EVT_MENU(6146, PhotoEnvelope::OnPostVdgoCommand)
    EVT_MENU(6147, PhotoEnvelope::OnPostVdgoCommand)
    EVT_MENU(6148, PhotoEnvelope::OnPostVdgoCommand)
    EVT_MENU(6166, PhotoEnvelope::OnPostVdgoCommand)
    EVT_MENU(6167, PhotoEnvelope::OnPostVdgoCommand)
    EVT_MENU(6168, PhotoEnvelope::OnPostVdgoCommand)
    EVT_MENU(ID_WALMART, PhotoEnvelope::OnPostVdgoCommand)
    EVT_BUTTON(ID_WALMART, PhotoEnvelope::OnPostVdgoCommand)
    EVT_MENU(6711, PhotoEnvelope::OnPostVdgoCommand)
    EVT_MENU(6712, PhotoEnvelope::OnPostVdgoCommand)
    EVT_MENU(6714, PhotoEnvelope::OnPostVdgoCommand)
    EVT_BUTTON(ID_ORDER_PRINTS, PhotoEnvelope::OnPostVdgoCommand)
    EVT_MENU(ID_SHOP, PhotoEnvelope::OnPostVdgoCommand)
    EVT_BUTTON(ID_SHOP, PhotoEnvelope::OnPostVdgoCommand)
wxEND_EVENT_TABLE()

PhotoEnvelope::PhotoEnvelope(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                             long style, const wxString& name)
{
    // After a failure every view and tool pointer stays null, which is why the methods below test
    // before they use one.
    if (!Create(parent, id, position, size, style, name))
        return;
    // These four controls are made together, so a test of one stands for all of them later. Being
    // child windows, they are deleted by wxWidgets along with the envelope, and the members are
    // plain pointers.
    m_thumbnailControl = new ThumbnailControl(this, ID_THUMBNAIL_VIEW, wxDefaultPosition, wxDefaultSize,
                                              wxVSCROLL | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE,
                                              wxS("ThumbnailControl"));
    m_timelineControl = new TimeLineFilterControl(this, ID_TIMELINE_BAR, wxDefaultPosition, wxDefaultSize,
                                                  wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, wxS("TimelineControl"));
    m_timelineControl->Hide();
    m_singlePhotoControl = new SinglePhotoControl(this, ID_SINGLE_VIEW, wxDefaultPosition, wxDefaultSize,
                                                  wxVSCROLL | wxBORDER_NONE, wxS("SinglePhotoControl"));
    m_singlePhotoControl->Hide();
    m_detailsControl = new PhotoDetailsControl(this, ID_DETAILS_VIEW, wxDefaultPosition, wxDefaultSize,
                                               wxWANTS_CHARS | wxVSCROLL | wxHSCROLL | wxBORDER_NONE,
                                               wxS("PhotoDetailsControl"));
    m_detailsControl->Hide();
    // The map is not in this loop, since it does not exist yet.
    for (ControlBase* view :
         std::initializer_list<ControlBase*>{m_thumbnailControl, m_singlePhotoControl, m_detailsControl})
        view->SetTools(m_topToolbar, m_bottomToolbar, this, wxEventHandler(EnvelopeBase::ForwardToView));

    // A skin may lack some of these tools and leave their pointers null. ShowTool and
    // UpdateViewButtons accept that, and ShowMapView takes a missing map tool to mean that no map
    // is wanted.
    m_singleTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_SHOW_SINGLE);
    m_thumbnailsTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_SHOW_THUMBNAILS);
    m_mapTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_SHOW_MAP);
    m_detailsTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_SHOW_DETAILS);
    m_timelineTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_SHOW_TIMELINE);
    m_getMediaTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_GET_MEDIA);
    m_editTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_EDIT);
    m_emailTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_EMAIL);
    m_printTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_PRINT);
    m_slideshowTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_SLIDESHOW);
    m_burnTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_BURN);
    m_geotagTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_GEOTAG);

    // The search windows are looked up only when one of the thumbnail view's own tool sets holds
    // the search group.
    if (FindToolWindow(m_thumbnailControl->GetTopTools(), ID_SEARCH_GROUP) ||
        FindToolWindow(m_thumbnailControl->GetBottomTools(), ID_SEARCH_GROUP))
        SetSearchTools(FindWindow(ID_SEARCH_FIELD), FindWindow(ID_CLEAR_SEARCH));

    bool showTitles = false;
    // Read returns false when nothing is stored, and the control then keeps its own default.
    if (wxConfigBase::Get()->Read(DISPLAY_TITLE_KEY, &showTitles))
        m_thumbnailControl->SetShowTitles(showTitles);
    m_thumbnailControl->SetPublishStatus(true);
}

// Takes the list of a newly chosen node or album: puts it in order, gives it to the views, fits
// the tools to its node and asks for the thumbnails. SetContentList only swaps the list and leaves
// order, tools and view alone.
void PhotoEnvelope::SetContent(ContentList* list)
{
    // Done before the views get the list, so that they all start from the final positions.
    KeepInOrder(list);
    if (m_thumbnailControl) {
        m_thumbnailControl->SetContentList(list);
        m_singlePhotoControl->SetContentList(list);
        m_detailsControl->SetContentList(list);
    }
    // Null until the map is first shown; ShowMapView gives a new map the list of that moment.
    if (m_mapControl)
        m_mapControl->SetContentList(list);
    EnvelopeBase::SetContent(list);
    ZoltNode* node = list ? list->GetOwner() : nullptr;
    // With no list or no node the tools stay as they were, and no change of view is posted.
    if (!node)
        return;
    // The kind is a set of bits, so each one is masked out and tested by itself.
    const bool web = (node->GetKindBits() & ZoltNode::KIND_INTERNET) != 0;
    const bool blankDisc = (node->GetKindBits() & ZoltNode::KIND_BLANK_CD) != 0;
    // For a web node these five go, while get media, email and print stay. For a blank disc both
    // groups go and the burn tool is the one shown. For other nodes everything but the burn tool
    // shows.
    for (wxWindow* tool : {m_editTool, m_mapTool, m_geotagTool, m_slideshowTool, m_timelineTool})
        ShowTool(tool, !web && !blankDisc);
    ShowTool(m_burnTool, blankDisc);
    for (wxWindow* tool : {m_getMediaTool, m_emailTool, m_printTool})
        ShowTool(tool, !blankDisc);
    // Showing or hiding a tool does not move its neighbours, so the bars are laid out once after
    // the last change.
    LayoutToolbars();
    // A new node or album comes up in the thumbnails; the end of a search
    // keeps the view the user had.
    if (!m_restoring)
        PostCommand(GetEventHandler(), wxEVT_BUTTON, ID_SHOW_THUMBNAILS);
}

void PhotoEnvelope::RefreshContent()
{
    // A scan or an import may have added photos anywhere in the order.
    KeepInOrder(m_contentList);
    // Comes after the ordering, so the refresh already works with the new positions.
    EnvelopeBase::RefreshContent();
}

// Puts the list in the photo area's order unless the details table has a sort type of 0 or more,
// meaning the user picked a column. Before the first list there is no table yet, so that list is
// put in order too.
void PhotoEnvelope::KeepInOrder(ContentList* list)
{
    const ContentListTable* table = m_detailsControl ? m_detailsControl->GetContentTable() : nullptr;
    if (table && table->GetSortType() >= 0)
        return;
    m_order.Keep(list);
}

// Swaps the list in every view without a switch of view. The list is taken in the order it comes
// in.
void PhotoEnvelope::SetContentList(ContentList* list)
{
    if (m_thumbnailControl) {
        m_thumbnailControl->SetContentList(list);
        m_singlePhotoControl->SetContentList(list);
        m_detailsControl->SetContentList(list);
    }
    if (m_mapControl)
        m_mapControl->SetContentList(list);
    EnvelopeBase::SetContentList(list);
    LayoutToolbars();
}

// Passes the update on to every view that exists, hidden ones included, so that none comes up
// later with old texts. The result is false whatever the base or the views return.
bool PhotoEnvelope::UpdateMenus()
{
    EnvelopeBase::UpdateMenus();
    if (m_thumbnailControl)
        m_thumbnailControl->UpdateMenus();
    if (m_timelineControl)
        m_timelineControl->Retranslate();
    if (m_detailsControl)
        m_detailsControl->UpdateMenus();
    if (m_singlePhotoControl)
        m_singlePhotoControl->UpdateMenus();
    if (m_mapControl)
        m_mapControl->UpdateMenus();
    return false;
}

bool PhotoEnvelope::IsThumbnailViewActive() const
{
    return m_thumbnailControl && m_view == m_thumbnailControl;
}

bool PhotoEnvelope::IsSingleViewActive() const
{
    return m_singlePhotoControl && m_view == m_singlePhotoControl;
}

bool PhotoEnvelope::IsDetailsViewActive() const
{
    return m_detailsControl && m_view == m_detailsControl;
}

bool PhotoEnvelope::IsMapViewActive() const
{
    // Without a map the current view can be null as well; the first test keeps two null pointers
    // from counting as a match.
    return m_mapControl && m_view == m_mapControl;
}

bool PhotoEnvelope::IsShowingTitles() const
{
    return m_thumbnailControl && m_thumbnailControl->IsShowingTitles();
}

void PhotoEnvelope::ShowTool(wxWindow* tool, bool show)
{
    if (tool)
        tool->Show(show);
}

void PhotoEnvelope::LayoutToolbars()
{
    for (Toolbar* bar : {m_bottomToolbar, m_topToolbar}) {
        // The base may have been built without one of the bars.
        if (!bar)
            continue;
        bar->Layout();
        bar->Refresh();
    }
}

void PhotoEnvelope::ShowSingleView()
{
    if (!m_singlePhotoControl)
        return;
    // Gives the view a photo to start with when the list has none current, and has to come before
    // the view is brought up.
    EnsureCurrent();
    LeaveTimeline();
    const wxSize client = GetClientSize();
    // A first size for the bars as they are now; it is checked again below, once SetView has run.
    m_singlePhotoControl->SetSize(GetViewRect(client.x, client.y));
    SetView(m_singlePhotoControl);
    // The view's tools may have changed the bars' heights: fit again in the
    // rectangle left.
    const wxRect rect = GetViewRect(client.x, client.y);
    if (rect != m_singlePhotoControl->GetRect()) {
        m_singlePhotoControl->SetSize(rect);
        m_singlePhotoControl->Refresh();
    }
    // Runs after SetView, because the buttons are marked from the current view.
    UpdateViewButtons();
    // Its keys step through the photos at once, without a click first.
    m_singlePhotoControl->SetFocus();
}

void PhotoEnvelope::ShowThumbnailView()
{
    if (!m_thumbnailControl || IsThumbnailViewActive())
        return;
    LeaveTimeline();
    SetView(m_thumbnailControl);
    // Measured after SetView, since the view's tools may have changed the height of the bars.
    const wxRect rect = GetViewRect(GetClientSize().x, GetClientSize().y);
    m_thumbnailControl->PlaceInViewRect(rect.x, rect.y, rect.width, rect.height);
    UpdateViewButtons();
}

// Neither pointer is tested here: each caller has first checked a view made together with these
// two.
void PhotoEnvelope::LeaveTimeline()
{
    m_timelineControl->Hide();
    m_thumbnailControl->SetTimeLineFilter(nullptr);
}

void PhotoEnvelope::ShowMapView()
{
    // Stands for the timeline control too, which LeaveTimeline uses untested.
    if (!m_thumbnailControl)
        return;
    LeaveTimeline();
    // Made when first shown: each browser runs a web process of its own.
    if (m_mapTool && !m_mapControl) {
        // The new map stays hidden until SetView brings it up. It is given the current list here
        // because the earlier calls of SetContent passed it by; from now on they reach it.
        m_mapControl = new GoogleMapControl(this, ID_MAP_VIEW, wxS("WebBrowserDialog"), wxDefaultPosition,
                                            wxDefaultSize, wxVSCROLL | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
        m_mapControl->Hide();
        m_mapControl->SetContentList(m_contentList);
    }
    if (m_mapControl) {
        const wxSize client = GetClientSize();
        m_mapControl->SetSize(GetViewRect(client.x, client.y));
    }
    // Without a map there is no view.
    SetView(m_mapControl);
    // When there is no map the current view is null, and no view button is left marked.
    UpdateViewButtons();
}

void PhotoEnvelope::ShowDetailsView()
{
    if (!m_detailsControl)
        return;
    LeaveTimeline();
    const wxSize client = GetClientSize();
    // Sized once before the switch and once after, as the rectangle can differ between the two.
    m_detailsControl->SetSize(GetViewRect(client.x, client.y));
    SetView(m_detailsControl);
    // The view's tools may have changed the bars' heights.
    m_detailsControl->SetSize(GetViewRect(client.x, client.y));
    m_detailsControl->SyncSelectionToGrid();
    UpdateViewButtons();
}

// Brings up the thumbnail window with the date bar as its filter. This is the same window as in
// the plain thumbnail view, so IsThumbnailViewActive is true here as well.
void PhotoEnvelope::ShowTimelineView()
{
    if (!m_thumbnailControl)
        return;
    // Set before the view is brought up, so the grid does not first appear unfiltered.
    m_thumbnailControl->SetTimeLineFilter(m_timelineControl);
    SetView(m_thumbnailControl);
    // The bar's entries may be out of date while it was hidden; the grid's layout is then worked
    // out again before the bar shows.
    if (m_timelineControl->AreEntriesStale())
        m_thumbnailControl->RecalcLayout();
    m_timelineControl->Show();
    LayoutTimeline();
    UpdateViewButtons();
}

// Marks the button of the current view and clears the others. Thumbnails and timeline have the
// same window, so the filter decides: with one set the timeline button is marked, without one the
// thumbnails button.
void PhotoEnvelope::UpdateViewButtons()
{
    const bool filtered = m_thumbnailControl && m_thumbnailControl->GetTimeLineFilter();
    // The cast gives null both for a missing tool and for one that is another kind of window, and
    // either is passed over.
    if (auto* button = dynamic_cast<VDBitmapButton*>(m_singleTool))
        button->SetSelected(IsSingleViewActive());
    if (auto* button = dynamic_cast<VDBitmapButton*>(m_thumbnailsTool))
        button->SetSelected(IsThumbnailViewActive() && !filtered);
    if (auto* button = dynamic_cast<VDBitmapButton*>(m_timelineTool))
        button->SetSelected(IsThumbnailViewActive() && filtered);
    if (auto* button = dynamic_cast<VDBitmapButton*>(m_detailsTool))
        button->SetSelected(IsDetailsViewActive());
    if (auto* button = dynamic_cast<VDBitmapButton*>(m_mapTool))
        button->SetSelected(IsMapViewActive());
}

// Gives the grid the whole view rectangle and puts the date bar at its top, as wide as the
// rectangle and as high as it prefers. For a rectangle at y 60 and a bar 90 high, the bar covers y
// 60 to 149.
void PhotoEnvelope::LayoutTimeline()
{
    const wxRect rect = GetViewRect(GetClientSize().x, GetClientSize().y);
    m_thumbnailControl->PlaceInViewRect(rect.x, rect.y, rect.width, rect.height);
    m_timelineControl->SetRect(wxRect(rect.x, rect.y, rect.width, m_timelineControl->GetPreferredHeight()));
}

void PhotoEnvelope::OnSize(wxSizeEvent& event)
{
    // The base lays the tool bars and the status bar out.
    event.Skip();
    // Null until the views are made, and for good when the window could not be created.
    if (!m_thumbnailControl)
        return;
    LayoutTimeline();
    const wxRect rect = GetViewRect(event.GetSize().x, event.GetSize().y);
    // Hidden views are resized along with the one shown.
    m_singlePhotoControl->SetSize(rect);
    m_detailsControl->SetSize(rect);
    if (m_mapControl)
        m_mapControl->SetSize(rect);
}

void PhotoEnvelope::OnTimelineChanged(wxCommandEvent&)
{
    // The bar is handed over again even when it is the filter already; this call is how the grid
    // hears of the change from here.
    if (m_thumbnailControl)
        m_thumbnailControl->SetTimeLineFilter(m_timelineControl);
}

void PhotoEnvelope::OnItemActivated(wxCommandEvent&)
{
    // Nothing is read from the event, which may come from the thumbnails or the details: the
    // list's current item is what the views have in common.
    ShowSingleView();
}

void PhotoEnvelope::OnShowSingle(wxCommandEvent&)
{
    ShowSingleView();
}

void PhotoEnvelope::OnShowThumbnails(wxCommandEvent&)
{
    ShowThumbnailView();
}

void PhotoEnvelope::OnShowTimeline(wxCommandEvent&)
{
    ShowTimelineView();
}

void PhotoEnvelope::OnShowDetails(wxCommandEvent&)
{
    ShowDetailsView();
}

void PhotoEnvelope::OnShowMap(wxCommandEvent&)
{
    ShowMapView();
}

// Answers a view command from a menu with two queued events: the frame's word to the parent, then
// a button event with the menu's id to the envelope itself. That second event reaches the same
// handler as a click on the tool, so the switch is written only once.
void PhotoEnvelope::OnViewMenu(wxCommandEvent& event)
{
    // The frame switches to managing photos first, then the view changes.
    auto* manage = new wxCommandEvent(wxEVT_VDGO_COMMAND, GetId());
    manage->SetString(wxS("VDGO:MANAGEPHOTOS"));
    // QueueEvent takes the event over; without a parent nobody does, and it has to be deleted
    // here.
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->QueueEvent(manage);
    else
        delete manage;
    PostCommand(GetEventHandler(), wxEVT_BUTTON, event.GetId());
}

// Sends the menu command on to the current view as a button event with the same id: rotate left
// arrives in the details grid as button 6102 and runs its OnRotateLeft. The change of type
// matters, because a command the view leaves unhandled climbs back to its parent, and as a menu
// event it would land here again without end.
void PhotoEnvelope::OnForwardCommandToView(wxCommandEvent& event)
{
    if (m_viewWindow)
        PostCommand(m_viewWindow->GetEventHandler(), wxEVT_BUTTON, event.GetId());
}

void PhotoEnvelope::EnsureCurrent()
{
    // A current photo is kept, and an empty or missing list is left alone.
    if (m_contentList && m_contentList->GetCurrent() < 0 && m_contentList->GetCount() > 0)
        m_contentList->SetCurrent(0);
}

std::unique_ptr<ContentList> PhotoEnvelope::CloneSelectedOrNothing() const
{
    std::unique_ptr<ContentList> shown = CloneShownSelection(m_contentList, m_view, ContentItem::MEDIA_PHOTO);
    // An empty clone is turned into null, so callers pass a tool either a list with photos or no
    // list.
    if (shown->GetCount() == 0)
        shown.reset();
    return shown;
}

// Does nothing when no tool services are set. The list remains the caller's, and some callers pass
// one that is gone soon after this returns.
void PhotoEnvelope::OpenTool(PhotoToolServices::Tool tool, ContentList* list)
{
    if (PhotoToolServices* tools = GetPhotoToolServices())
        tools->OpenTool(tool, list, this);
}

void PhotoEnvelope::OnOpenEditor(wxCommandEvent&)
{
    // Covers a missing list as well as an empty one, so the editor is opened only with photos to
    // work on.
    if (!m_contentList || m_contentList->GetCount() == 0) {
        wxLogError(_("Please, select album with photos."));
        return;
    }
    EnsureCurrent();
    // The editor gets the whole list rather than the selection, with one photo current.
    OpenTool(PhotoToolServices::TOOL_EDITOR, m_contentList);
}

void PhotoEnvelope::OnOpenPrint(wxCommandEvent&)
{
    EnsureCurrent();
    // The clone lives until the end of this statement, so a tool that needs the photos for longer
    // has to hold its own copy. With nothing selected the tool gets null.
    OpenTool(PhotoToolServices::TOOL_PRINT, CloneSelectedOrNothing().get());
}

void PhotoEnvelope::OnOpenEmail(wxCommandEvent&)
{
    EnsureCurrent();
    // The clone is as short-lived here as it is for printing.
    OpenTool(PhotoToolServices::TOOL_EMAIL, CloneSelectedOrNothing().get());
}

// Without the date bar's filter the whole list is shown. With it, a temporary list is filled with
// just the photos that pass.
void PhotoEnvelope::OnStartSlideshow(wxCommandEvent&)
{
    TimeLineFilterControl* filter = m_thumbnailControl ? m_thumbnailControl->GetTimeLineFilter() : nullptr;
    if (!filter || !m_contentList) {
        OpenTool(PhotoToolServices::TOOL_SLIDESHOW, m_contentList);
        return;
    }
    // The photos the bar lets through, in the bar's order; the slideshow
    // keeps its own copy.
    ContentList shown(m_contentList->GetOwner());
    // The photos still belong to the envelope's list; if this one owned them, they would be
    // deleted when it goes out of scope.
    shown.SetOwnsItems(false);
    const int count = m_contentList->GetCount();
    for (int position = 0; position < count; ++position) {
        // Turns a place in the bar's order into an index in the list, or -1 past the last photo
        // let through. If the bar passes items 3 and 1 of five, positions 0 and 1 give 3 and 1,
        // position 2 gives -1 and the loop ends.
        const int index = filter->GetFilteredIndex(position);
        if (index == -1)
            break;
        shown.Append(m_contentList->GetItem(index), false);
    }
    OpenTool(PhotoToolServices::TOOL_SLIDESHOW, &shown);
}

void PhotoEnvelope::OnOpenGeotag(wxCommandEvent&)
{
    // Checked before the busy cursor is set, so the message box appears with the normal one.
    if (!IsInternetAvailable()) {
        ShowMessageBox(_("You must be connected to internet to run this wizard"), _("No internet connection."),
                       wxOK, this);
        return;
    }
    // The cursor stays busy until this object is destroyed at the end of the method, and so for
    // the whole OpenTool call.
    wxBusyCursor busy;
    OpenTool(PhotoToolServices::TOOL_GEOTAG, m_contentList);
}

// One handler for all the tools in ListTools, picked by the id of the button or menu item. An id
// not in the map does nothing.
void PhotoEnvelope::OnOpenListTool(wxCommandEvent& event)
{
    const auto found = ListTools().find(event.GetId());
    if (found != ListTools().end())
        OpenTool(found->second, m_contentList);
}

void PhotoEnvelope::OnPostVdgoCommand(wxCommandEvent& event)
{
    const auto found = VdgoCommands().find(event.GetId());
    // The event carries the envelope's own window id, not that of the button, so the receiver has
    // to go by the text: menu item 6145 arrives as "VDGO:WIZFLIKR".
    if (found != VdgoCommands().end() && GetParent())
        PostCommand(GetParent()->GetEventHandler(), wxEVT_VDGO_COMMAND, GetId(), found->second);
}

void PhotoEnvelope::OnDelete(wxCommandEvent&)
{
    // Limited to photos, like the selection cloned for printing and email.
    DeleteSelectedItems(ContentItem::MEDIA_PHOTO);
}

void PhotoEnvelope::OnCopyToClipboard(wxCommandEvent&)
{
    auto* photo = m_contentList ? dynamic_cast<CIPhoto*>(m_contentList->GetItem(m_contentList->GetCurrent()))
                                : nullptr;
    // Also ends here when the current item is not a photo.
    if (!photo)
        return;
    // Has to come before GetFullImage, which hands out a pointer to the image without passing on
    // its ownership.
    photo->LoadFullImage();
    const wxImage* image = photo->GetFullImage();
    // The clipboard is opened last, so none of these early returns leaves it open.
    if (!image || !image->IsOk() || !wxTheClipboard->Open())
        return;
    // The clipboard takes the data object over, so it must not be deleted here.
    wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(*image)));
    // Needed after every successful Open, since an open clipboard is closed to other programs.
    wxTheClipboard->Close();
}

void PhotoEnvelope::OnUpdateCopy(wxUpdateUIEvent& event)
{
    // Index 0 is a valid current photo; a negative one means none.
    event.Enable(m_contentList && m_contentList->GetCurrent() >= 0);
}
