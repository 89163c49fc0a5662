/*
 * Builds the common frame of the photo tools in two steps: SetItems makes the private list, then
 * Create makes the window and puts a strip over that list. From then on the frame, the strip and
 * the subclass share the one list through m_items. Events about changed lists or a changed
 * language lead to UpdateTitle, which counts the items afresh. The destructor gathers the
 * outside-file items from the list, the strip and m_discarded and frees each once.
 */
#include "phototools/PhotoWizardBase.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "phototools/DlgSelectAlbum.h"
#include "ui/ShowToolWindow.h"
#include "views/ThumbnailStrip.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include <set>

namespace {

// wxPLURAL chooses the form by count, so languages with more than two plural forms come out right
// too.
wxString CountOf(int count, bool videos)
{
    return videos ? wxString::Format(wxPLURAL("%d video", "%d videos", count), count)
                  : wxString::Format(wxPLURAL("%d photo", "%d photos", count), count);
}

// "1 photo", "2 videos", "2 photos, 1 video": what the strip holds, by the
// items' own kinds; an empty strip by the tool's media type.
wxString CountItems(const ContentList* items, int mediaType)
{
    int photos = 0;
    int videos = 0;
    for (int i = 0; items && i < items->GetCount(); ++i) {
        if (items->GetItem(i)->GetMediaType() == ContentItem::MEDIA_VIDEO)
            ++videos;
        else
            ++photos;
    }
    // From here on at most one of the two counts is above zero, so their sum is the count to show:
    // 0 photos and 3 videos give "3 videos". With both at zero, the media type picks between "0
    // videos" and "0 photos".
    if (photos > 0 && videos > 0)
        return CountOf(photos, false) + wxS(", ") + CountOf(videos, true);
    return CountOf(photos + videos, videos > 0 || (photos == 0 && mediaType == ContentItem::MEDIA_VIDEO));
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(PhotoWizardBase, VDFrameBase);

wxBEGIN_EVENT_TABLE(PhotoWizardBase, VDFrameBase)
    EVT_COMMAND(wxID_ANY, wxEVT_LANGUAGE_CHANGED, PhotoWizardBase::OnLanguageChanged)
    EVT_COMMAND(wxID_ANY, wxEVT_PROGRESS_CANCELLED, PhotoWizardBase::OnProgressCancelEvent)
    EVT_COMMAND(wxID_ANY, wxEVT_CONTENT_LIST_UPDATED, PhotoWizardBase::OnContentListUpdated)
    EVT_CONTEXT_MENU(PhotoWizardBase::OnContextMenu)
    EVT_CLOSE(PhotoWizardBase::OnClose)
    EVT_BUTTON(ThumbnailStrip::ID_ADD_ALBUM, PhotoWizardBase::OnAddAlbum)
wxEND_EVENT_TABLE()

PhotoWizardBase::PhotoWizardBase()
{
    Init();
}

PhotoWizardBase::~PhotoWizardBase()
{
    // A set, because the same item can turn up in more than one of the three sources and must be
    // deleted only once.
    std::set<ContentItem*> outside(m_discarded.begin(), m_discarded.end());
    if (m_strip) {
        for (ContentItem* item : m_strip->TakeRemovedOutsideItems())
            outside.insert(item);
        // The strip is a child window and is destroyed only after this body has run, so it has to
        // let go of the list before the list is deleted.
        m_strip->SetItems(nullptr, false);
    }
    for (int i = 0; m_items && i < m_items->GetCount(); ++i) {
        ContentItem* item = m_items->GetItem(i);
        if (item->IsOutsideFile())
            outside.insert(item);
    }
    // The list goes before the items it points to.
    delete m_items;
    for (ContentItem* item : outside)
        delete item;
}

void PhotoWizardBase::Init()
{
    // The pointers are overwritten, not freed, so this belongs on a fresh object, before SetItems
    // and Create.
    m_items = nullptr;
    m_title.clear();
    m_created = false;
    m_mediaType = 0;
    m_stripContainer = wxS("ThumbnailStrip");
    m_strip = nullptr;
}

bool PhotoWizardBase::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxString&,
                             const wxPoint& position, const wxSize& size, long style, const wxString& name)
{
    // Without a parent there is no search, and a second window of the same name can open.
    if (parent) {
        wxWindow* open = wxWindow::FindWindowByName(name);
        if (!open)
            open = wxWindow::FindWindowByLabel(name);
        if (open) {
            // The window found may be nested inside another, so its top-level window is the one to
            // raise.
            ShowToolWindow(wxGetTopLevelParent(open));
            open->SetFocus();
            return false;
        }
    }
    if (!wxFrame::Create(parent, id, wxGetTranslation(title), position, size, style, name))
        return false;
    m_created = true;
    if (const GraphicsFolder* graphics = GetGraphicsFolderInstance())
        SetIcon(graphics->GetAppIcon());
    m_title = title;

    m_strip = new ThumbnailStrip(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, m_stripContainer);
    // The strip gets whatever list SetItems stored, which is why SetItems comes first.
    m_strip->SetItems(m_items, false);
    m_strip->SetMediaType(m_mediaType);
    // Only the tools that edit their items let the strip change them.
    m_strip->SetReadOnly(true);
    m_sizer = new wxBoxSizer(wxVERTICAL);
    m_sizer->Add(m_strip, 0, wxEXPAND);
    SetSizer(m_sizer);
    m_sizer->SetSizeHints(this);

    const wxSize best = GetBestSize();
    // The best size is used only when it is at least as large as the requested one both ways. A
    // best size of 640 x 400 against a requested 640 x 480 gives 640 x 480.
    SetInitialSize(best.x < size.x || best.y < size.y ? size : best);
    UpdateTitle();
    SetFocus();
    return true;
}

void PhotoWizardBase::SetItems(ContentList* source, int mediaType, bool selectedOnly)
{
    if (source) {
        m_items = source->Clone(selectedOnly);
        const int current = m_items->GetCurrent();
        for (int i = 0; i < m_items->GetCount(); ++i) {
            if (i != current)
                m_items->GetItem(i)->SetSelected(false);
        }
    } else {
        m_items = new ContentList();
        // The destructor deletes outside-file items itself, so the list must not delete them as
        // well.
        m_items->SetOwnsItems(false);
    }
    m_mediaType = mediaType;
    UpdateTitle();
}

void PhotoWizardBase::UpdateTitle()
{
    // SetItems calls this before the strip exists; Create calls it again once it does.
    if (!m_strip)
        return;
    if (!m_strip->IsShown()) {
        SetTitle(wxGetTranslation(m_title));
        return;
    }
    SetTitle(wxString::Format(wxS("%s (%s)"), wxGetTranslation(m_title), CountItems(m_items, m_mediaType)));
}

void PhotoWizardBase::EnableStripEditing()
{
    if (m_strip)
        m_strip->SetReadOnly(false);
}

wxSize PhotoWizardBase::DoGetBestSize() const
{
    // wxWidgets can ask for the best size while the window is still being created, before there is
    // a strip to measure.
    if (!m_strip)
        return VDFrameBase::DoGetBestSize();
    return wxSize(640, m_strip->GetToolbarHeight() + 5 * m_strip->GetRowHeight());
}

void PhotoWizardBase::Retranslate()
{
    if (m_strip)
        m_strip->ReloadInstructionImage();
}

void PhotoWizardBase::OnContentListUpdated(wxCommandEvent& event)
{
    const int mediaType = event.GetInt();
    if (mediaType < 0 || mediaType > 2)
        return;
    const void* node = event.GetClientData();
    // The title is left alone only when both nodes are known and differ. An event without a node,
    // or a list without an owner, can't be ruled out and so counts as a match.
    if (!node || !m_items || !m_items->GetOwner() || node == m_items->GetOwner())
        UpdateTitle();
}

void PhotoWizardBase::OnProgressCancel(wxCommandEvent&)
{
}

void PhotoWizardBase::OnLanguageChanged(wxCommandEvent&)
{
    UpdateTitle();
    Retranslate();
}

void PhotoWizardBase::OnProgressCancelEvent(wxCommandEvent& event)
{
    // Passes the event to the virtual method, so a subclass only overrides that and needs no table
    // entry.
    OnProgressCancel(event);
}

// Handled without Skip, so the event ends here and does not travel on to the parent window.
void PhotoWizardBase::OnContextMenu(wxContextMenuEvent&)
{
}

void PhotoWizardBase::OnClose(wxCloseEvent& event)
{
    if (wxWindow* parent = GetParent())
        parent->SetFocus();
    // Skip lets the default close handling run; without it the window would stay open.
    event.Skip();
}

void PhotoWizardBase::OnAddAlbum(wxCommandEvent&)
{
    if (!m_items || !m_strip)
        return;
    // Noted before the dialog runs, because the dialog works on m_items itself and its old items
    // can't be read from it afterwards.
    std::vector<ContentItem*> outside;
    for (int i = 0; i < m_items->GetCount(); ++i) {
        if (m_items->GetItem(i)->IsOutsideFile())
            outside.push_back(m_items->GetItem(i));
    }
    DlgSelectAlbum chooser(m_items, this);
    if (chooser.ShowModal() != wxID_OK)
        return;
    // Items that dropped out of the list are only remembered here; the destructor deletes them.
    for (ContentItem* item : outside) {
        if (m_items->IndexOf(item) == -1)
            m_discarded.push_back(item);
    }
    m_strip->ShowAlbum();
}
