/*
 * Hosts one view at a time between two tool bars and an optional status bar, inside a frame drawn
 * from the skin's bitmaps. Create builds the bars and looks up the tools; SetContent and SetView
 * then supply the list and the view, in either order. A search swaps m_contentList for a filtered
 * list and keeps the full one in m_unfilteredList until the search ends. Events reach the view
 * later through ForwardToView, and deletion asks first, then goes through the list's node item by
 * item.
 */
#include "views/EnvelopeBase.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/UserInterface.h"
#include "core/WriteFailure.h"
#include "core/ZoltNode.h"
#include "devices/disk/NodeDisk.h"
#include "library/NodeDB.h"
#include "ui/AppState.h"
#include "ui/ControlsDocument.h"
#include "ui/DlgDBDeletePrompt.h"
#include "ui/Toolbar.h"
#include "ui/VDSlider.h"
#include "views/BlankDiscCapacity.h"
#include "views/ControlBase.h"
#include "views/EnvelopeStatusBar.h"
#include "views/ViewFunctions.h"

#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>

namespace {

const int ID_SEARCH_FIELD = 6158;
const int ID_CLEAR_SEARCH = 6159;
const int ID_EXIT_FULL_VIEW = 6699;
const int ID_FULL_VIEW = 6700;
const int ID_BLANK_DISC_CAPACITY = 6701;
const int ID_CAPACITY_TEXT = 6702;
const int ID_CAPACITY_GAUGE = 6703;
const int ID_COPY_TO_DEVICE = 6710;

void ShowWindow(wxWindow* window, bool show)
{
    // Tools are optional in a skin, so a null window is accepted.
    if (window)
        window->Show(show);
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(EnvelopeBase, wxWindow);

wxBEGIN_EVENT_TABLE(EnvelopeBase, wxWindow)
    EVT_PAINT(EnvelopeBase::OnPaint)
    EVT_SIZE(EnvelopeBase::OnSize)
    EVT_COMMAND(wxID_ANY, wxEVT_VIEW_STATUS_TEXT, EnvelopeBase::OnViewStatusText)
    EVT_CONTEXT_MENU(EnvelopeBase::OnContextMenu)
    EVT_TEXT(ID_SEARCH_FIELD, EnvelopeBase::OnSearchText)
    EVT_BUTTON(ID_CLEAR_SEARCH, EnvelopeBase::OnClearSearch)
    EVT_BUTTON(ID_FULL_VIEW, EnvelopeBase::OnEnterFullView)
    EVT_BUTTON(ID_EXIT_FULL_VIEW, EnvelopeBase::OnLeaveFullView)
    EVT_BUTTON(ID_COPY_TO_DEVICE, EnvelopeBase::OnCopyToDevice)
    EVT_COMMAND(wxID_ANY, wxEVT_BURN_TOOLS_ENABLE, EnvelopeBase::OnBurnToolsEnable)
    EVT_ERASE_BACKGROUND(EnvelopeBase::OnEraseBackground)
    EVT_CHAR_HOOK(EnvelopeBase::OnCharHook)
wxEND_EVENT_TABLE()

EnvelopeBase::EnvelopeBase() : m_skinName(wxS("NoNameSet")) {}

EnvelopeBase::~EnvelopeBase()
{
    // The views may still hold the search list while they go.
    DestroyChildren();
    delete m_searchList;
}

bool EnvelopeBase::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                          const wxString& name)
{
    // The frame paint covers the whole area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The background style has to be set before the native window exists, hence the order.
    if (!wxWindow::Create(parent, id, pos, size, style, name))
        return false;
    // The envelope does not keep the focus itself but leaves it to its children.
    m_container.DisableSelfFocus();
    m_skinName = GetName();
    const ControlsDocument* skin = GetControlsDocument();
    // Read before SetSize below, because DoGetBestSize returns this value.
    if (skin)
        m_skinMinSize = skin->GetMinSize(this, m_skinName);

    m_topToolbar = new Toolbar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxS("Toolbar"));
    m_bottomToolbar = new Toolbar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxS("Toolbar"));
    // One side below 1 is enough to take the skin's size: 800 x 0 becomes GetBestSize. The bars
    // exist by now, so the size event can place them.
    SetSize(size.x < 1 || size.y < 1 ? GetBestSize() : size);

    if (skin) {
        skin->BuildToolbars(m_topToolbar, m_bottomToolbar, m_topTools, m_bottomTools, m_skinName, wxS("Tools"));
        skin->LoadToolbarBackground(m_topToolbar, wxS("Top"), m_skinName);
        skin->LoadToolbarBackground(m_bottomToolbar, wxS("Bottom"), m_skinName);

        wxString graphic;
        int verticalMargin = 0;
        int leftMargin = 0;
        FontSpec font;
        if (skin->GetStatusBarStyle(graphic, verticalMargin, leftMargin, font, m_skinName))
            m_statusBar = new EnvelopeStatusBar(this, graphic, verticalMargin, leftMargin, font, wxID_ANY,
                                                wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
                                                wxS("EnvelopeStatusBar"));

        FrameGraphics names;
        if (skin->GetBitmapFrame(m_skinName, names))
            LoadFrameBitmaps(names, m_frameBitmaps);
    }

    m_topToolbar->AddItems(m_topTools);
    m_bottomToolbar->AddItems(m_bottomTools);

    // These lookups need the tool lists filled by BuildToolbars. A tool that the skin does not
    // define stays null, and the code using it tests for that.
    m_exitFullViewTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_EXIT_FULL_VIEW);
    m_fullViewTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_FULL_VIEW);
    m_copyToDeviceTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_COPY_TO_DEVICE);
    if (FindToolWindowInEither(m_topTools, m_bottomTools, ID_BLANK_DISC_CAPACITY)) {
        m_capacityText = FindWindow(ID_CAPACITY_TEXT);
        m_capacityGauge = FindWindow(ID_CAPACITY_GAUGE);
        // The gauge only displays.
        if (auto* gauge = dynamic_cast<VDSlider*>(m_capacityGauge))
            gauge->m_clickable = false;
    }

    // An envelope starts outside full view. The bars are laid out afterwards so that the hidden
    // tool is taken into account.
    ShowWindow(m_exitFullViewTool, false);
    m_topToolbar->Layout();
    m_bottomToolbar->Layout();
    return true;
}

wxSize EnvelopeBase::DoGetBestSize() const
{
    return m_skinMinSize;
}

void EnvelopeBase::SetSearchTools(wxWindow* searchField, wxWindow* clearSearchButton)
{
    m_searchField = searchField;
    m_clearSearchButton = clearSearchButton;
}

// Shows new content and ends a running search. The search list goes first, so what is compared
// below is either the list shown before or the pointer of that search list. Passing the list
// already shown does not refresh the view, but the tools are still updated.
void EnvelopeBase::SetContent(ContentList* list)
{
    m_unfilteredList = nullptr;
    // ChangeValue sends no text event; SetValue would start OnSearchText in the middle of this
    // change.
    if (auto* field = dynamic_cast<wxTextCtrl*>(m_searchField))
        field->ChangeValue(wxString());
    if (m_clearSearchButton)
        m_clearSearchButton->Disable();
    DeleteSearchList();

    if (list != m_contentList) {
        m_contentList = list;
        RefreshContent();
    }
    UpdateNodeTools();
    UpdateCopyToDeviceTool();
}

void EnvelopeBase::UpdateCopyToDeviceTool()
{
    ZoltNode* node = m_contentList ? m_contentList->GetOwner() : nullptr;
    // Without an owner the tool keeps its last state.
    if (!node || !m_copyToDeviceTool)
        return;
    // The kind bit is tested before the cast, and a node that is not a disk gives null, which
    // hides the tool.
    const auto* disk = (node->GetKindBits() & ZoltNode::KIND_DISK) ? dynamic_cast<NodeDisk*>(node) : nullptr;
    m_copyToDeviceTool->Show(disk && disk->IsImportMediaDevice());
}

void EnvelopeBase::RefreshContent()
{
    if (m_view)
        m_view->Refresh();
}

void EnvelopeBase::SetContentList(ContentList* list)
{
    m_contentList = list;
    RefreshContent();
}

void EnvelopeBase::Activate()
{
    if (m_active)
        return;
    // Set before the view is activated. The envelope's menus are merged before the view's, and
    // Deactivate takes them out in the reverse order.
    m_active = true;
    if (const ControlsDocument* skin = GetControlsDocument())
        skin->MergeViewMenus(this, m_skinName, true);
    if (m_view)
        m_view->Activate();
}

void EnvelopeBase::Deactivate()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_view)
        m_view->Deactivate();
    if (const ControlsDocument* skin = GetControlsDocument())
        skin->MergeViewMenus(this, m_skinName, false);
}

bool EnvelopeBase::UpdateMenus()
{
    const ControlsDocument* skin = GetControlsDocument();
    return skin && skin->MergeViewMenus(this, m_skinName, m_active);
}

int EnvelopeBase::FrameWidth(FrameSlot slot) const
{
    const wxBitmap& piece = m_frameBitmaps[slot];
    // A missing frame piece counts as 0, so the layout closes the gap.
    return piece.IsOk() ? piece.GetWidth() : 0;
}

int EnvelopeBase::BestHeight(const wxWindow* window)
{
    return window ? window->GetBestSize().y : 0;
}

// The area left for the view. In 800 x 600 with frame pieces of 10, bars 30 high and a status bar
// 20 high, x is 10 and y is 40, the width is 780 and the height is 600 - 40 - 40 - 20 = 500.
wxRect EnvelopeBase::GetViewRect(int width, int height)
{
    const int x = FrameWidth(FRAME_LEFT);
    const int y = FrameWidth(FRAME_TOP) + BestHeight(m_topToolbar);
    const int viewWidth = width - FrameWidth(FRAME_RIGHT) - FrameWidth(FRAME_LEFT);
    const int viewHeight =
        height - (FrameWidth(FRAME_BOTTOM) + BestHeight(m_bottomToolbar)) - y - BestHeight(m_statusBar);
    // An envelope not laid out yet is smaller than its bars; GTK refuses
    // negative sizes.
    return wxRect(x, y, std::max(viewWidth, 0), std::max(viewHeight, 0));
}

void EnvelopeBase::SetView(ControlBase* view)
{
    // The old view leaves before the new one comes, as both put their tools on the same bars. In
    // an inactive envelope the new view stays inactive until Activate.
    if (m_view)
        m_view->Deactivate();
    m_view = view;
    m_viewWindow = view ? view->GetWindow() : nullptr;
    if (m_active && m_view)
        m_view->Activate();
}

// With force the tools, the layout and the notice to the parent are repeated even when the state
// is unchanged. The focus moves only on a real change into full view.
void EnvelopeBase::SetFullView(bool on, bool force)
{
    if (on == m_fullView && !force)
        return;
    // Has to be worked out before m_fullView is overwritten on the next line.
    const bool entering = on && !m_fullView;
    m_fullView = on;
    ShowWindow(m_exitFullViewTool, on);
    ShowWindow(m_fullViewTool, !on);
    SendSizeEvent();
    // The tree goes: the keys go to the view, where Escape leaves again.
    if (entering)
        FocusView();
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent toggled(wxEVT_FULL_VIEW_TOGGLED, GetId());
        toggled.SetInt(on ? 1 : 0);
        toggled.SetEventObject(this);
        // Posted, so the parent reacts after the current event is done and not inside this call.
        wxPostEvent(parent, toggled);
    }
}

bool EnvelopeBase::FocusView()
{
    // A view that is not visible is not focused; false lets SetFocus fall back to the usual search
    // for a child.
    if (!m_viewWindow || !m_viewWindow->IsShownOnScreen())
        return false;
    m_viewWindow->SetFocus();
    return true;
}

void EnvelopeBase::SetFocus()
{
    if (!FocusView())
        wxNavigationEnabled<wxWindow>::SetFocus();
}

bool EnvelopeBase::RemoveItem(ContentItem* item)
{
    bool removed = m_contentList && m_contentList->Remove(item);
    // During a search the item may be in both lists, so it is taken from both. The full list then
    // decides the result, as it holds the matches and the rest.
    if (m_unfilteredList)
        removed = m_unfilteredList->Remove(item);
    return removed;
}

void EnvelopeBase::ForgetItem(ContentItem* item)
{
    ReleaseItem(item);
    RemoveItem(item);
}

void EnvelopeBase::ReleaseNode(const ZoltNode* node)
{
    for (const ContentList* list : {m_contentList, m_unfilteredList, m_searchList}) {
        // One match is enough, because SetContent(nullptr) drops the shown, the full and the
        // search list together.
        if (list && list->GetOwner() == node) {
            SetContent(nullptr);
            return;
        }
    }
}

void EnvelopeBase::UpdateNodeTools()
{
    ZoltNode* node = m_contentList ? m_contentList->GetOwner() : nullptr;
    // Without a node the capacity tools keep their last state.
    if (!node)
        return;
    const bool blankDisc = (node->GetKindBits() & ZoltNode::KIND_BLANK_CD) != 0;
    if (m_capacityGauge) {
        m_capacityGauge->Show(blankDisc);
        // The text sits in a parent window of its own, which has to appear and vanish with it.
        if (m_capacityText)
            ShowWindow(m_capacityText->GetParent(), blankDisc);
    }
    ShowWindow(m_capacityText, blankDisc);
    // Null for a node that is no blank disc or does not offer a capacity; the tools are already
    // shown or hidden by then.
    const auto* capacity = blankDisc ? dynamic_cast<BlankDiscCapacity*>(node) : nullptr;
    if (!capacity)
        return;
    if (m_capacityText)
        m_capacityText->SetLabel(capacity->GetCapacityText());
    if (auto* gauge = dynamic_cast<VDSlider*>(m_capacityGauge))
        gauge->SetValue(capacity->GetUsedPercent());
}

// Hands a copy of the event to the view once the current event is finished. The original is
// skipped, so its normal handling goes on as well.
void EnvelopeBase::ForwardToView(wxEvent& event)
{
    // What the view lets through comes up here again; this window and its
    // parents saw the event already.
    if (m_forwarding)
        return;
    event.Skip();
    if (!m_viewWindow)
        return;
    wxWeakRef<wxWindow> target(m_viewWindow);
    // The original event is gone when the call runs, so a clone is kept. The shared pointer lets
    // the stored function be copied without copying the event.
    std::shared_ptr<wxEvent> copy(event.Clone());
    CallAfter([this, target, copy]() {
        // The view may have changed meanwhile; the copy still goes to the
        // window it was meant for, unless that is gone.
        if (!target)
            return;
        // A command event that the view skips climbs back to this window; while the flag is set it
        // is not forwarded again, which would go on without end.
        m_forwarding = true;
        target->GetEventHandler()->ProcessEvent(*copy);
        m_forwarding = false;
    });
}

// The search list is the only one of the three lists that the envelope deletes. m_contentList may
// still hold its address afterwards, so the callers give it a new value before using it.
void EnvelopeBase::DeleteSearchList()
{
    if (!m_searchList)
        return;
    // While this is set ShowSearchMatches ignores text, so a text event handled during the stop
    // cannot delete the same list a second time.
    m_searchBusy = true;
    m_searchList->StopLoader();
    delete m_searchList;
    m_searchList = nullptr;
    m_searchBusy = false;
}

void EnvelopeBase::OnPaint(wxPaintEvent& event)
{
    // A paint handler has to create the paint DC even if nothing is drawn, or the system keeps
    // asking for a repaint.
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    DrawBitmapFrame(dc, 0, 0, size.x, size.y, m_frameBitmaps, wxNullColour);
}

void EnvelopeBase::OnSize(wxSizeEvent& event)
{
    // Size events can arrive while the native window is being created, before there are any bars.
    if (!m_topToolbar)
        return;
    const wxSize size = event.GetSize();
    const int bottomHeight = BestHeight(m_bottomToolbar);

    m_topToolbar->SetSize(FrameWidth(FRAME_LEFTTOP), FrameWidth(FRAME_TOP),
                          size.x - FrameWidth(FRAME_RIGHTTOP) - FrameWidth(FRAME_LEFTTOP),
                          BestHeight(m_topToolbar));
    m_topToolbar->Layout();
    m_topToolbar->Refresh();

    // The status bar sits on top of the bottom bar. With a height of 600, bars of 30 and 20 and a
    // bottom piece of 10, it starts at 540 and the bottom bar at 560.
    if (m_statusBar)
        m_statusBar->SetSize(FrameWidth(FRAME_LEFT),
                             size.y - bottomHeight - BestHeight(m_statusBar) - FrameWidth(FRAME_BOTTOM),
                             size.x - FrameWidth(FRAME_RIGHT) - FrameWidth(FRAME_LEFT), BestHeight(m_statusBar));

    m_bottomToolbar->SetSize(FrameWidth(FRAME_LEFTBOTTOM), size.y - bottomHeight - FrameWidth(FRAME_BOTTOM),
                             size.x - FrameWidth(FRAME_RIGHTBOTTOM) - FrameWidth(FRAME_LEFTBOTTOM), bottomHeight);
    m_bottomToolbar->Layout();
    m_bottomToolbar->Refresh();
    event.Skip();
}

void EnvelopeBase::OnViewStatusText(wxCommandEvent& event)
{
    // A skin without a status bar style leaves this null, and the text is dropped.
    if (m_statusBar)
        m_statusBar->SetText(event.GetString());
}

void EnvelopeBase::OnContextMenu(wxContextMenuEvent& event)
{
    if (m_view)
        m_view->ShowContextMenu(event);
}

// Filters by the text and reports what became of it: ignored, search ended because the text is
// empty, or matches shown. On SEARCH_ENDED the search list is already deleted and the caller has
// to show the full list again.
EnvelopeBase::SearchStep EnvelopeBase::ShowSearchMatches(const wxString& text, ContentList* source)
{
    if (m_searchBusy)
        return SEARCH_IGNORED;
    DeleteSearchList();
    if (m_clearSearchButton)
        m_clearSearchButton->Enable(!text.empty());
    if (text.empty())
        return SEARCH_ENDED;
    // Kept from the first letter only. With later letters the source passed in is the former
    // search list, which was deleted just above.
    if (!m_unfilteredList)
        m_unfilteredList = source;
    if (!m_unfilteredList)
        return SEARCH_IGNORED;
    // Filters the full list each time, so shortening "beach" to "bea" brings back items that the
    // longer text had removed.
    m_searchList = m_unfilteredList->Filter(text);
    SetContentList(m_searchList);
    return SEARCH_SHOWN;
}

void EnvelopeBase::OnSearchText(wxCommandEvent& event)
{
    // An empty field without a search before it has nothing to restore. SetContent itself empties
    // the field without an event and can therefore not come back here.
    if (ShowSearchMatches(event.GetString(), m_contentList) != SEARCH_ENDED || !m_unfilteredList)
        return;
    m_restoring = true;
    // The pointer is passed by value, so SetContent may clear m_unfilteredList and still show this
    // list.
    SetContent(m_unfilteredList);
    m_restoring = false;
}

void EnvelopeBase::OnClearSearch(wxCommandEvent& event)
{
    if (auto* field = dynamic_cast<wxTextCtrl*>(m_searchField))
        field->SetValue(wxString());
}

void EnvelopeBase::OnEnterFullView(wxCommandEvent& event)
{
    if (!m_fullView)
        SetFullView(true, true);
}

void EnvelopeBase::OnLeaveFullView(wxCommandEvent& event)
{
    if (m_fullView)
        SetFullView(false, true);
}

void EnvelopeBase::OnCharHook(wxKeyEvent& event)
{
    // The hook sees the key before the focused child does. Escape with a modifier, or outside full
    // view, is skipped and reaches the child as usual.
    if (m_fullView && event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
        SetFullView(false, true);
    else
        event.Skip();
}

void EnvelopeBase::OnCopyToDevice(wxCommandEvent& event)
{
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent repost(wxEVT_BUTTON, event.GetId());
        repost.SetEventObject(this);
        // wxPostEvent queues a copy, so the local event may go out of scope. The copy names the
        // envelope as its source in place of the button.
        wxPostEvent(parent, repost);
    }
}

void EnvelopeBase::OnBurnToolsEnable(wxCommandEvent& event)
{
    // Stops here; the music envelope handles it itself.
}

void EnvelopeBase::OnEraseBackground(wxEraseEvent& event)
{
    // The frame paint covers the area.
}

namespace {

const int ID_DELETE_PROMPT = 6027;

} // namespace

namespace {

// What the delete command says for each media type.
struct DeleteTexts
{
    // wxTRANSLATE only marks the texts for the catalogue; Translated looks them up when they are
    // shown, in the language then in use.
    const char* cannotDelete;
    const char* fromAlbum;
    const char* caption;
    const char* kept;
    // The selection holds none that the view shows.
    const char* noneShown;
    // "%d photos", singular and plural.
    const char* one;
    const char* many;
};

DeleteTexts TextsFor(int mediaType)
{
    switch (mediaType) {
    // Media types other than video and music get the photo texts; DeleteThroughNode divides them
    // in the same way.
    case ContentItem::MEDIA_VIDEO:
        return {wxTRANSLATE("You can not delete video(s) from %s."), wxTRANSLATE("Remove Video(s) from Album?"),
                wxTRANSLATE("Confirm Delete"), wxTRANSLATE("%d video(s) could not be deleted and were kept."),
                wxTRANSLATE("No video shown is selected: nothing was deleted."), wxTRANSLATE("%d video"), wxTRANSLATE("%d videos")};
    case ContentItem::MEDIA_MUSIC:
        return {wxTRANSLATE("You can not delete songs(s) from %s."), wxTRANSLATE("Remove song(s) from playlist?"),
                wxTRANSLATE("Confirm delete"), wxTRANSLATE("%d song(s) could not be deleted and were kept."),
                wxTRANSLATE("No song shown is selected: nothing was deleted."), wxTRANSLATE("%d song"), wxTRANSLATE("%d songs")};
    default:
        return {wxTRANSLATE("You can not delete photo(s) from %s."), wxTRANSLATE("Remove Photo(s) from Album?"),
                wxTRANSLATE("Confirm delete"), wxTRANSLATE("%d photo(s) could not be deleted and were kept."),
                wxTRANSLATE("No photo shown is selected: nothing was deleted."), wxTRANSLATE("%d photo"), wxTRANSLATE("%d photos")};
    }
}

wxString Translated(const char* text)
{
    return wxGetTranslation(wxString::FromUTF8(text));
}

// What the prompt names: the one file, or how many items go.
wxString NameWhatGoes(const ContentList& going, const DeleteTexts& texts)
{
    const int count = going.GetCount();
    // One item reads "beach.jpg" in quotes, without its folder; three photos read "3 photos", in
    // the plural form the catalogue has for 3.
    if (count == 1)
        return wxString::Format(wxS("\"%s\""), wxFileName(going.GetItem(0)->GetPath()).GetFullName());
    return wxString::Format(wxGetTranslation(wxString::FromUTF8(texts.one), wxString::FromUTF8(texts.many),
                                             static_cast<unsigned>(count)),
                            count);
}

} // namespace

// Checks that the node allows deletion, collects the selected items the view shows, asks the user,
// deletes and reports what was kept. Leaving at any step before DeleteItems changes nothing.
void EnvelopeBase::DeleteSelectedItems(int mediaType)
{
    ZoltNode* node = m_contentList ? m_contentList->GetOwner() : nullptr;
    const AppState* state = GetAppState();
    // The command is also ignored while a tool window is open.
    if (!node || (state && state->GetToolWindowCount() > 0))
        return;
    const DeleteTexts texts = TextsFor(mediaType);
    if (!node->CanDeleteItems()) {
        ShowMessageBox(wxString::Format(Translated(texts.cannotDelete), wxGetTranslation(node->GetName())),
                       _("Delete Error"), wxOK, this);
        return;
    }
    // A separate list, so taking deleted items out of the shown list does not disturb the loop
    // over these.
    const std::unique_ptr<ContentList> going = CloneShownSelection(m_contentList, m_view, mediaType);
    if (going->GetCount() == 0) {
        // A selection the view hides (a timeline filter, a search) would
        // otherwise make the command do nothing without a word.
        if (CloneShownSelection(m_contentList, nullptr, mediaType)->GetCount() > 0)
            ShowMessageBox(Translated(texts.noneShown), Translated(texts.caption), wxOK, this);
        return;
    }
    const bool album = m_contentList->GetAlbumFlag() != 0;
    int choice = DlgDBDeletePrompt::CHOICE_NONE;
    // Only library content outside an album offers a choice of where to delete from. Albums and
    // other nodes get a yes or no question, and the choice stays CHOICE_NONE.
    if ((node->GetKindBits() & ZoltNode::KIND_LIBRARY) && !album) {
        DlgDBDeletePrompt prompt(this, ID_DELETE_PROMPT, _("Remove media from your system"), wxDefaultPosition,
                                 wxSize(330, 240),
                                 wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL,
                                 wxString::Format(_("Remove %s from:"), NameWhatGoes(*going, texts)));
        if (prompt.ShowModal() != wxID_OK)
            return;
        choice = prompt.GetChoice();
    } else {
        const wxString text = album ? Translated(texts.fromAlbum)
                                    : wxString::Format(node->GetDeleteConfirmText(), going->GetCount());
        if (ShowMessageBox(text, Translated(texts.caption), wxYES_NO, this) != wxYES)
            return;
    }

    // Created before the deletion so that it covers the failures that happen there.
    const WriteFailureWatch watch;
    int refused = 0;
    {
        // The block ends the busy cursor before a message box can open.
        wxBusyCursor busy;
        refused = DeleteItems(*going, mediaType, choice);
    }
    if (refused > 0) {
        // Why, when the file side of the node could say.
        const wxString cause = DescribeWriteFailure(watch.GetFailure());
        wxString text = wxString::Format(Translated(texts.kept), refused);
        if (!cause.empty())
            text += wxS(" ") + wxString::Format(_("Reason: %s."), cause);
        ShowMessageBox(text, _("Delete Error"), wxOK, this);
    }
    // Also needed after refusals, because other items may have gone.
    RefreshContent();
}

namespace {

// The node's operations that delete an item of the media type: from an album
// (or playlist), the library's record alone, and the item itself.
bool DeleteThroughNode(ZoltNode* node, NodeDB* library, int mediaType, bool album, bool recordOnly,
                       const wxString& albumName, const wxString& path)
{
    // The album is tested first in each case, so an item is then only taken out of the album. The
    // library pointer is used only with recordOnly, which DeleteItems sets only when the library
    // is not null.
    switch (mediaType) {
    case ContentItem::MEDIA_VIDEO:
        if (album)
            return node->RemoveFromVideoAlbum(albumName, path);
        return recordOnly ? library->DeleteVideoRecord(path) : node->DeleteVideo(path);
    case ContentItem::MEDIA_MUSIC:
        if (album)
            return node->RemoveFromPlaylist(albumName, path);
        return recordOnly ? library->DeleteSongRecord(path) : node->DeleteSong(path);
    default:
        if (album)
            return node->RemoveFromPhotoAlbum(albumName, path);
        return recordOnly ? library->DeletePhotoRecord(path) : node->DeletePhoto(path);
    }
}

} // namespace

// Returns how many items the node refused. Needs a current list with an owner, which
// DeleteSelectedItems has checked before it asks the user.
int EnvelopeBase::DeleteItems(const ContentList& going, int mediaType, int libraryChoice)
{
    ZoltNode* node = m_contentList->GetOwner();
    const bool album = m_contentList->GetAlbumFlag() != 0;
    auto* library = dynamic_cast<NodeDB*>(node);
    // False for a node that is not the library, whatever the choice, so such a node deletes the
    // item itself.
    const bool recordOnly = library && libraryChoice == DlgDBDeletePrompt::CHOICE_LIBRARY_ONLY;
    int refused = 0;
    for (int i = going.GetCount() - 1; i >= 0; --i) {
        ContentItem* item = going.GetItem(i);
        // Comes before the deletion, so the item is released even if the node then refuses to
        // delete it.
        ReleaseItem(item);
        // An item the node kept stays in view, so nothing looks gone that
        // is still there.
        if (DeleteThroughNode(node, library, mediaType, album, recordOnly, m_contentList->GetName(), item->GetPath()))
            RemoveItem(item);
        else
            ++refused;
    }
    return refused;
}
