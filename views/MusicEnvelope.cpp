/*
 * Runs the music view: a strip of groups above the song grid, with the player bar below.
 * SetContent takes a node's list and sets the tools for its kind; SetViewMode then shows either
 * all songs or the groups of one genre, album or artist. RebuildGroups sorts the songs into
 * borrowed lists and sends the strip's selection event, which OnGroupChosen answers by showing
 * that group. m_nodeList is the node's whole list and m_contentList the one on show, which may be
 * a search result or a group. The player borrows songs too, so removing an item or releasing a
 * node deals with the player before the lists.
 */
#include "views/MusicEnvelope.h"

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "core/NodeRegistry.h"
#include "core/PhotoToolServices.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "ui/ControlsDocument.h"
#include "ui/Toolbar.h"
#include "ui/VDBitmapButton.h"
#include "ui/wxMultiMediaCtrl.h"
#include "views/BlankDiscCapacity.h"
#include "views/ContentListTable.h"
#include "views/MusicDetailsControl.h"
#include "views/MusicPlayer.h"
#include "views/SelectColumns.h"
#include "views/ThumbnailStrip.h"
#include "views/ViewFunctions.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>
#include <wx/xml/xml.h>

namespace {

// The constructor finds the search windows by these ids, and the event table listens to the
// field's.
const int ID_SEARCH_FIELD = 6158;
const int ID_CLEAR_SEARCH = 6159;
const int ID_SEARCH_GROUP = 6164;
// The index of an id is its view mode: OnViewModeCommand passes the index on to SetViewMode, and
// m_modeTools is filled in the same order. A change of order here must match the MODE_ constants.
const int MODE_TOOL_IDS[] = {MusicEnvelope::ID_ALL_SONGS, MusicEnvelope::ID_GENRES, MusicEnvelope::ID_ALBUMS,
                             MusicEnvelope::ID_ARTISTS};
const wxChar* const STRIP_CONTAINER = wxS("MusicThumbnailStrip");

// A missing list or a list without an owner counts as not having the kind.
bool HasKind(const ContentList* list, unsigned kind)
{
    const ZoltNode* node = list ? list->GetOwner() : nullptr;
    return node && (node->GetKindBits() & kind) != 0;
}

// The field of the song that names its group in the mode, trailing white
// space removed; "Empty" when nothing is left.
wxString GroupName(const CISong* song, int mode)
{
    // Leading spaces stay, so " Rock" and "Rock" name two groups while "Rock " and "Rock" name
    // one. A mode without a field of its own leaves the name empty and so ends at "Empty".
    wxString name;
    switch (mode) {
    case MusicEnvelope::MODE_GENRES: name = song->GetGenre(); break;
    case MusicEnvelope::MODE_ALBUMS: name = song->GetAlbum(); break;
    case MusicEnvelope::MODE_ARTISTS: name = song->GetArtist(); break;
    default: break;
    }
    name.Trim(true);
    return name.empty() ? _("Empty") : name;
}

} // namespace

wxIMPLEMENT_CLASS(MusicEnvelope, EnvelopeBase);

// Commands bound both as a button and as a menu entry share one handler, so the tool bar and the
// menus act alike. Events that come with any window id are told apart in their handlers, as
// OnGroupChosen does by the event's sender.
wxBEGIN_EVENT_TABLE(MusicEnvelope, EnvelopeBase)
    EVT_SIZE(MusicEnvelope::OnSize)
    EVT_BUTTON(MusicEnvelope::ID_ALL_SONGS, MusicEnvelope::OnViewModeCommand)
    EVT_MENU(MusicEnvelope::ID_ALL_SONGS, MusicEnvelope::OnViewModeCommand)
    EVT_BUTTON(MusicEnvelope::ID_ALBUMS, MusicEnvelope::OnViewModeCommand)
    EVT_MENU(MusicEnvelope::ID_ALBUMS, MusicEnvelope::OnViewModeCommand)
    EVT_BUTTON(MusicEnvelope::ID_GENRES, MusicEnvelope::OnViewModeCommand)
    EVT_MENU(MusicEnvelope::ID_GENRES, MusicEnvelope::OnViewModeCommand)
    EVT_BUTTON(MusicEnvelope::ID_ARTISTS, MusicEnvelope::OnViewModeCommand)
    EVT_MENU(MusicEnvelope::ID_ARTISTS, MusicEnvelope::OnViewModeCommand)
    EVT_MENU(MusicEnvelope::ID_PLAY, MusicEnvelope::OnPlayFromMenu)
    EVT_MENU(MusicEnvelope::ID_PAUSE, MusicEnvelope::OnPauseFromMenu)
    EVT_MENU(MusicEnvelope::ID_DELETE, MusicEnvelope::OnDelete)
    EVT_BUTTON(MusicEnvelope::ID_PROPERTIES, MusicEnvelope::OnProperties)
    EVT_MENU(MusicEnvelope::ID_PROPERTIES, MusicEnvelope::OnProperties)
    EVT_MENU(MusicEnvelope::ID_TAG_PREFERENCES, MusicEnvelope::OnPreferences)
    EVT_MENU(MusicEnvelope::ID_SEARCH_PREFERENCES, MusicEnvelope::OnPreferences)
    EVT_MENU(MusicEnvelope::ID_ARRANGE_COLUMNS, MusicEnvelope::OnArrangeColumns)
    EVT_BUTTON(MusicEnvelope::ID_BURN_AUDIO, MusicEnvelope::OnBurnMode)
    EVT_BUTTON(MusicEnvelope::ID_BURN_DATA, MusicEnvelope::OnBurnMode)
    EVT_TEXT(ID_SEARCH_FIELD, MusicEnvelope::OnSearchText)
    EVT_COMMAND(wxID_ANY, wxEVT_PLAY_SONG, MusicEnvelope::OnPlaySong)
    EVT_COMMAND(wxID_ANY, wxEVT_SONG_PLAYING_CHANGED, MusicEnvelope::OnSongPlayingChanged)
    EVT_COMMAND(wxID_ANY, wxEVT_STOP_MUSIC_PLAYBACK, MusicEnvelope::OnStopPlayback)
    EVT_COMMAND(wxID_ANY, wxEVT_DEVICE_REMOVED, MusicEnvelope::OnDeviceRemoved)
    EVT_COMMAND(wxID_ANY, wxEVT_ITEM_TAGS_CHANGED, MusicEnvelope::OnTagsChanged)
    EVT_COMMAND(wxID_ANY, wxEVT_BURN_TOOLS_ENABLE, MusicEnvelope::OnBurnToolsEnable)
    EVT_COMMAND(wxID_ANY, wxEVT_CONTENT_SELECTION_CHANGED, MusicEnvelope::OnGroupChosen)
wxEND_EVENT_TABLE()

MusicEnvelope::MusicEnvelope(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                             long style, const wxString& name)
{
    const ControlsDocument* skin = GetControlsDocument();
    const wxXmlNode* images = skin ? skin->FindContainer(STRIP_CONTAINER, wxS("DefaultImages")) : nullptr;
    // A skin without the container or the attribute falls back to blank_album.png. Without a
    // graphics folder the bare file name is kept.
    const auto picture = [images](const wxString& attribute) {
        wxString file = images ? images->GetAttribute(attribute) : wxString();
        if (file.empty())
            file = wxS("blank_album.png");
        const GraphicsFolder* folder = GetGraphicsFolderInstance();
        return folder ? folder->FindGraphicsFile(file) : file;
    };
    m_defaultGenreImage = picture(wxS("Genre"));
    m_defaultAlbumImage = picture(wxS("Album"));
    m_defaultArtistImage = picture(wxS("Artist"));

    // When the window cannot be created, the panel, grid, strip and player below are not made
    // either.
    if (!Create(parent, id, position, size, style, name))
        return;

    m_propertiesTool = FindToolWindow(m_bottomTools, ID_PROPERTIES);
    // A tool may sit in either bar or in none, so later code checks for null or casts with
    // dynamic_cast, which passes null through.
    for (int mode = 0; mode < 4; ++mode)
        m_modeTools[mode] = FindToolWindowInEither(m_topTools, m_bottomTools, MODE_TOOL_IDS[mode]);
    m_burnTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_BURN);
    m_burnAudioTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_BURN_AUDIO);
    m_burnDataTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_BURN_DATA);
    m_ripTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_RIP);
    m_cdInfoTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_CD_INFO);
    m_tagCleaningTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_TAG_CLEANING);
    // The search windows are looked up only when the top bar holds the search group.
    if (FindToolWindow(m_topTools, ID_SEARCH_GROUP))
        SetSearchTools(FindWindow(ID_SEARCH_FIELD), FindWindow(ID_CLEAR_SEARCH));

    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                          wxS("panel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_panel->SetSizer(sizer);
    m_detailsControl = new MusicDetailsControl(m_panel, ID_DETAILS_VIEW, wxDefaultPosition, wxDefaultSize,
                                               wxWANTS_CHARS | wxBORDER_NONE, wxS("MusicDetailsControl"));
    m_detailsControl->SetTools(m_topToolbar, m_bottomToolbar, this, wxEventHandler(EnvelopeBase::ForwardToView));
    m_panel->SetBackgroundColour(m_detailsControl->GetViewBackgroundColour());

    m_groupStrip = new ThumbnailStrip(m_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
                                      STRIP_CONTAINER);
    m_groupStrip->EnableDrop(false);
    m_groupStrip->SetMediaType(ContentItem::MEDIA_PHOTO);
    m_player = new MusicPlayer(m_panel, ID_PLAYER, wxDefaultPosition, wxDefaultSize, 0, wxS("MusicPlayer"));
    m_mediaCtrl = new wxMultiMediaCtrl(m_player, ID_MEDIA_CONTROL, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                       wxDefaultValidator, wxS("mediaCtrl"));
    m_mediaCtrl->Hide();
    // The player is given the addresses of these two members, so they must stay valid for as long
    // as it lives. The other methods here only read m_playingItem.
    m_player->Attach(m_mediaCtrl, &m_playerState, &m_playingItem);
    m_player->PlayIndex(-1);

    // The grid alone has a share of the spare height; the strip and the player keep their own. A
    // hidden strip takes no room, so the grid moves up when all songs are shown.
    sizer->Add(m_groupStrip, 0, wxEXPAND);
    sizer->Add(m_detailsControl, 1, wxEXPAND);
    sizer->Add(m_player, 0, wxEXPAND);
    SetView(m_detailsControl);
    // Comes last because it uses the mode tools, the strip, the panel and the grid made above.
    SetViewMode(MODE_ALL_SONGS);
}

MusicEnvelope::~MusicEnvelope()
{
    // The player stops with its media control.
    if (m_player)
        m_player->PlayIndex(-1);
    // Deleting a window takes it out of its parent's children, so DestroyChildren does not meet it
    // a second time.
    delete m_mediaCtrl;
    m_mediaCtrl = nullptr;
    if (m_groupStrip)
        m_groupStrip->SetItems(nullptr, false);
    // The grid and the strip go before the lists they show.
    DestroyChildren();
    // Members are destroyed before the base class runs its destructor. Left to that destructor,
    // the child windows would outlive the lists they point to.
    m_groupItems.reset();
    m_groups.clear();
}

// Switches the view to another node's list, or empties it for null. The order matters: the old
// node's columns are saved while the table still has its list, the tools are set for the new kind,
// and then the grid, the base and the view mode take the list over.
void MusicEnvelope::SetContent(ContentList* list)
{
    m_nodeList = list;
    if (!list) {
        // Nothing of the list before may stay in the grid or the groups.
        m_groupStrip->SetItems(nullptr, false);
        m_groupItems.reset();
        m_groups.clear();
        m_detailsControl->SetContentList(nullptr);
        EnvelopeBase::SetContent(nullptr);
        return;
    }
    ZoltNode* node = list->GetOwner();
    if (!node)
        return;
    // The columns are stored per node kind.
    if (m_contentList && m_contentList->GetOwner() != node && m_detailsControl->GetContentTable())
        m_detailsControl->GetContentTable()->SaveColumnSettings();

    const bool audioCd = (node->GetKindBits() & ZoltNode::KIND_AUDIO_CD) != 0;
    const bool blankCd = (node->GetKindBits() & ZoltNode::KIND_BLANK_CD) != 0;
    ShowTool(m_tagCleaningTool, !audioCd && !blankCd);
    ShowTool(m_propertiesTool, !audioCd && !blankCd);
    // The rip and disc information tools show for every audio disc but can be used only once its
    // songs have been read.
    const bool contentsRead = audioCd && node->IsContentLoaded(ContentItem::MEDIA_MUSIC);
    for (wxWindow* tool : {m_ripTool, m_cdInfoTool}) {
        ShowTool(tool, audioCd);
        if (tool)
            tool->Enable(contentsRead);
    }
    for (wxWindow* tool : {m_burnTool, m_burnAudioTool, m_burnDataTool})
        ShowTool(tool, blankCd);
    // An audio disc is always shown by album, so it has no choice of mode.
    for (wxWindow* tool : m_modeTools)
        ShowTool(tool, !audioCd);

    // The grid first: the base drops the search list it may show.
    m_detailsControl->SetContentList(list);
    EnvelopeBase::SetContent(list);
    // This shows the whole list and clears the selection left in it. For an audio disc the album
    // mode then builds its groups on top of that.
    SetViewMode(MODE_ALL_SONGS);
    // An audio disc shows its album in the strip.
    if (audioCd)
        SetViewMode(MODE_ALBUMS);
    // Reads the owner of m_contentList, so it has to wait until the new list is in place.
    UpdateBurnModeTools();
    LayoutToolbar(m_topToolbar);
    LayoutToolbar(m_bottomToolbar);
}

void MusicEnvelope::RefreshContent()
{
    // ShowList takes the same lock, so the list on show is not swapped by another thread while the
    // base refreshes it.
    wxCriticalSectionLocker lock(m_listLock);
    EnvelopeBase::RefreshContent();
}

void MusicEnvelope::SetContentList(ContentList* list)
{
    if (m_detailsControl)
        m_detailsControl->SetContentList(list);
    EnvelopeBase::SetContentList(list);
    LayoutToolbar(m_bottomToolbar);
    LayoutToolbar(m_topToolbar);
    // In a group mode the rebuild ends by choosing a group, so the grid finally shows that group
    // and not the list passed in.
    if (m_viewMode != MODE_ALL_SONGS)
        RebuildGroups();
}

void MusicEnvelope::Activate()
{
    EnvelopeBase::Activate();
    if (m_panel) {
        m_panel->Layout();
        m_panel->Refresh();
    }
}

void MusicEnvelope::Deactivate()
{
    // Together with the change of node in SetContent, this is where column changes are stored.
    EnvelopeBase::Deactivate();
    if (ContentListTable* table = m_detailsControl ? m_detailsControl->GetContentTable() : nullptr)
        table->SaveColumnSettings();
}

bool MusicEnvelope::UpdateMenus()
{
    EnvelopeBase::UpdateMenus();
    if (m_detailsControl)
        m_detailsControl->UpdateMenus();
    return false;
}

// Changes the list on show without going through SetContentList, which would rebuild the groups.
// OnGroupChosen depends on this: it runs at the end of a rebuild and would otherwise start the
// next one.
void MusicEnvelope::ShowList(ContentList* list)
{
    wxCriticalSectionLocker lock(m_listLock);
    m_detailsControl->SetContentList(list);
    m_contentList = list;
    LayoutToolbar(m_bottomToolbar);
    LayoutToolbar(m_topToolbar);
}

void MusicEnvelope::ShowTool(wxWindow* tool, bool show)
{
    if (tool)
        tool->Show(show);
}

void MusicEnvelope::LayoutToolbar(wxWindow* bar)
{
    if (!bar)
        return;
    bar->Layout();
    bar->Refresh();
}

void MusicEnvelope::OnSize(wxSizeEvent& event)
{
    // The base lays the tool bars and the status bar out.
    event.Skip();
    // Size events can arrive while the window is being created, before there is a panel.
    if (m_panel)
        m_panel->SetSize(GetViewRect(event.GetSize().x, event.GetSize().y));
}

void MusicEnvelope::OnViewModeCommand(wxCommandEvent& event)
{
    for (int mode = 0; mode < 4; ++mode) {
        if (MODE_TOOL_IDS[mode] == event.GetId())
            SetViewMode(mode);
    }
}

// The mode is stored before the groups are rebuilt, because the rebuild names the groups by
// m_viewMode. The strip is shown or hidden before the layout so that the grid gets the right
// height.
void MusicEnvelope::SetViewMode(int mode)
{
    if (!m_detailsControl)
        return;
    for (int each = 0; each < 4; ++each) {
        if (auto* button = dynamic_cast<VDBitmapButton*>(m_modeTools[each]))
            button->SetSelected(each == mode);
    }
    m_groupStrip->Show(mode != MODE_ALL_SONGS);
    m_panel->Layout();
    m_viewMode = mode;
    if (mode != MODE_ALL_SONGS) {
        RebuildGroups();
        return;
    }
    // The prefix is the title of the last chosen group and would otherwise still lead the status
    // text of the whole list.
    m_detailsControl->SetStatusPrefix(wxString());
    // A running search stays in force when the mode changes: its matches are shown, not the whole
    // node.
    ContentList* list = m_searchList ? m_searchList : m_nodeList;
    if (list)
        list->SetAllSelected(false);
    ShowList(list);
}

// Sorts the songs into one list per genre, album or artist, makes a strip picture for each, and
// then has the strip's choice shown in the grid. Returns false when there is no list to work from
// or the list has no owner.
bool MusicEnvelope::RebuildGroups()
{
    if (!m_contentList)
        return false;
    // m_contentList may be just one group by now, so the songs come from the search list or the
    // node's whole list.
    ContentList* source = m_searchList ? m_searchList : m_nodeList;
    if (!source)
        return false;
    m_groups.clear();
    for (int i = 0; i < source->GetCount(); ++i) {
        auto* song = dynamic_cast<CISong*>(source->GetItem(i));
        if (!song)
            continue;
        // The lower-case key joins spellings: "Rock" and "rock " land in one group, which is shown
        // under the name its first song gives.
        const wxString key = GroupName(song, m_viewMode).Lower();
        std::unique_ptr<ContentList>& group = m_groups[key];
        if (!group) {
            group = std::make_unique<ContentList>(source->GetOwner());
            // The groups borrow their songs, so clearing m_groups leaves the songs alive in the
            // source list.
            group->SetOwnsItems(false);
            group->SetMediaType(ContentItem::MEDIA_MUSIC);
            group->SetName(source->GetName());
        }
        group->Add(song, false);
    }

    NodeRegistry* registry = GetNodeRegistry();
    auto items = std::make_unique<ContentList>(registry ? registry->GetLibraryNode() : nullptr);
    items->SetSink(m_groupStrip);
    // Groups without a cover share one default picture, so the same file may occur many times in
    // the strip.
    items->SetAllowDuplicates(true);
    // The strip lets go of the old pictures before they are deleted.
    m_groupStrip->SetItems(nullptr, false);
    m_groupItems.reset();
    if (!source->GetOwner())
        return false;
    int selection = -1;
    for (const auto& [key, group] : m_groups) {
        // A group comes into being for a song, so its first item supplies the name and, outside
        // the genre mode, the picture.
        auto* first = dynamic_cast<CISong*>(group->GetItem(0));
        const wxString name = GroupName(first, m_viewMode);
        wxString picture;
        if (m_viewMode == MODE_GENRES) {
            const GraphicsFolder* folder = GetGraphicsFolderInstance();
            // Tries the genre's own picture first, then the covers of the group's songs, then the
            // default. A genre image path of "Rock" is looked up as "rock.png" among the genre
            // graphics.
            const wxString genre = first->GetGenreImagePath().Lower() + wxS(".png");
            picture = folder ? folder->FindGraphicsFile(genre, wxS("Genres")) : wxString();
            // Stops at the first file that exists. If none does, picture still holds the last
            // song's path, which is why the test is repeated after the loop.
            for (int i = 0; (picture.empty() || !wxFileName::FileExists(picture)) && i < group->GetCount(); ++i) {
                const auto* song = dynamic_cast<const CISong*>(group->GetItem(i));
                picture = song ? song->GetCoverPath() : wxString();
            }
            if (picture.empty() || !wxFileName::FileExists(picture))
                picture = m_defaultGenreImage;
        } else {
            picture = first->GetCoverPath();
            if (picture.empty())
                picture = m_viewMode == MODE_ALBUMS ? m_defaultAlbumImage : m_defaultArtistImage;
        }
        auto* item = new CIPhoto(picture);
        item->SetTitle(name);
        items->Append(item, true);
        // The group chosen before the rebuild is found again by name, so a search or a tag change
        // keeps the user's place when that group still exists.
        if (name.CmpNoCase(m_selectedGroupKey) == 0)
            selection = items->GetCount() - 1;
    }
    m_groupItems = std::move(items);
    m_groupStrip->SetItems(m_groupItems.get(), false);
    // The number found above is a position before sorting, so it is set before SortByTitle. From
    // there on the strip is asked for its selection, since the old number may no longer fit.
    m_groupItems->SetCurrent(selection);
    m_groupStrip->SortByTitle();
    // The group chosen before is gone, or none was chosen yet, so the first one is taken.
    if (selection < 0)
        m_groupStrip->SetSelection(0);
    // The strip starts at its first group; it scrolls only to a kept group
    // that the first page cannot show.
    if (m_groupStrip->GetSelection() >= m_groupStrip->GetVisibleCount())
        m_groupStrip->ScrollToSelection();
    m_groupStrip->Refresh();
    wxCommandEvent chosen(wxEVT_CONTENT_SELECTION_CHANGED, wxID_ANY);
    // OnGroupChosen ignores senders other than the strip, so the strip has to be named as the
    // source here.
    chosen.SetEventObject(m_groupStrip);
    chosen.SetInt(m_groupStrip->GetSelection());
    // Handled at once, not queued: when the call returns, OnGroupChosen has already put the
    // selected group into the grid.
    ProcessWindowEvent(chosen);
    return true;
}

void MusicEnvelope::OnGroupChosen(wxCommandEvent& event)
{
    // Only the strip's choices pick a group.
    if (event.GetEventObject() != m_groupStrip) {
        event.Skip();
        return;
    }
    const ContentItem* item = m_groupItems ? m_groupItems->GetItem(event.GetInt()) : nullptr;
    if (!item)
        return;
    // Turns the title back into the key RebuildGroups used. Lower case and trimming must stay the
    // same in both places or the group is not found.
    wxString key = item->GetTitle().Lower();
    key.Trim(true);
    // Remembered for the next RebuildGroups, which selects the group of this name again.
    m_selectedGroupKey = key;
    if (key.empty())
        return;
    m_detailsControl->SetStatusPrefix(item->GetTitle());
    // The lookup adds an empty entry for an unknown key. It is filled with an empty list, so the
    // grid shows no songs instead of receiving a null list.
    std::unique_ptr<ContentList>& group = m_groups[key];
    if (!group) {
        group = std::make_unique<ContentList>(m_nodeList ? m_nodeList->GetOwner() : nullptr);
        group->SetOwnsItems(false);
    }
    ShowList(group.get());
    Refresh();
}

void MusicEnvelope::OnSearchText(wxCommandEvent& event)
{
    switch (ShowSearchMatches(event.GetString(), m_nodeList)) {
    case SEARCH_SHOWN:
        GiveFocusBackToSearchField();
        break;
    case SEARCH_ENDED:
        // The groups on show were made from the matches, so they are built again; without groups
        // the whole list simply returns.
        if (m_viewMode != MODE_ALL_SONGS)
            RebuildGroups();
        else
            ShowList(m_nodeList);
        break;
    default:
        break;
    }
}

void MusicEnvelope::GiveFocusBackToSearchField()
{
    auto* field = dynamic_cast<wxTextCtrl*>(m_searchField);
    if (!field)
        return;
    // GTK selects an entry's whole text when it takes the focus, and the next
    // key would replace it: the caret goes back where the user left it.
    const long caret = field->GetInsertionPoint();
    field->SetFocus();
    field->SetInsertionPoint(caret);
}

// Marks one of the two burn mode buttons as chosen, according to the disc. An owner that does not
// offer the disc interface counts as data mode.
void MusicEnvelope::UpdateBurnModeTools()
{
    if (!HasKind(m_contentList, ZoltNode::KIND_BLANK_CD))
        return;
    const auto* disc = dynamic_cast<const BlankDiscCapacity*>(m_contentList->GetOwner());
    const bool audio = disc && disc->GetBurnMode() == BlankDiscCapacity::BURN_AUDIO;
    if (auto* button = dynamic_cast<VDBitmapButton*>(m_burnAudioTool))
        button->SetSelected(audio);
    if (auto* button = dynamic_cast<VDBitmapButton*>(m_burnDataTool))
        button->SetSelected(!audio);
    UpdateNodeTools();
}

void MusicEnvelope::OnBurnMode(wxCommandEvent& event)
{
    if (!HasKind(m_contentList, ZoltNode::KIND_BLANK_CD))
        return;
    if (auto* disc = dynamic_cast<BlankDiscCapacity*>(m_contentList->GetOwner()))
        disc->SetBurnMode(event.GetId() == ID_BURN_AUDIO ? BlankDiscCapacity::BURN_AUDIO
                                                         : BlankDiscCapacity::BURN_DATA);
    // The buttons are set from what the disc now reports, not from the button that was clicked.
    UpdateBurnModeTools();
}

// A number other than 0 enables the burn and view mode tools, and 0 disables them.
void MusicEnvelope::OnBurnToolsEnable(wxCommandEvent& event)
{
    const bool enable = event.GetInt() != 0;
    for (wxWindow* tool : {m_burnTool, m_burnAudioTool, m_burnDataTool})
        if (tool)
            tool->Enable(enable);
    for (wxWindow* tool : m_modeTools)
        if (tool)
            tool->Enable(enable);
}

void MusicEnvelope::OnPlayFromMenu(wxCommandEvent&)
{
    if (!m_player || !m_contentList)
        return;
    // The list is handed over first because the index counts within it.
    m_player->SetPlayList(m_contentList);
    m_player->PlayIndex(m_contentList->GetCurrent());
    // The player gets the same event as from its own Play button, so the menu runs the button's
    // handler.
    wxCommandEvent click(wxEVT_BUTTON, ID_PLAY);
    m_player->ProcessWindowEvent(click);
}

void MusicEnvelope::OnPauseFromMenu(wxCommandEvent&)
{
    if (!m_player)
        return;
    // As with Play, the menu entry acts through the player's own button event.
    wxCommandEvent click(wxEVT_BUTTON, ID_PAUSE);
    m_player->ProcessWindowEvent(click);
}

void MusicEnvelope::OnPlaySong(wxCommandEvent& event)
{
    if (!m_contentList || !m_player)
        return;
    int index = event.GetInt();
    // A negative index stands for the current song, or for the first when there is none: with -1
    // and current 4 it is 4, with current -1 it is 0.
    if (index < 0)
        index = std::max(m_contentList->GetCurrent(), 0);
    ContentItem* item = m_contentList->GetItem(index);
    if (!item)
        return;
    if (item == m_playingItem) {
        // The song the bar holds: it goes on when it plays; paused it goes
        // on, and ended or given up on by the engine it plays from its start.
        if (m_player->IsPlayShown())
            m_player->Play();
        return;
    }
    // The list on show becomes the play list, so a song started from a group plays within that
    // group.
    m_player->SetPlayList(m_contentList);
    m_player->PlayIndex(index);
}

void MusicEnvelope::OnSongPlayingChanged(wxCommandEvent&)
{
    // The rows are unchanged, so the grid is only repainted.
    if (m_detailsControl)
        m_detailsControl->ForceRefresh();
}

void MusicEnvelope::StopPlayback()
{
    if (!m_player)
        return;
    // The play list goes as well as the song, so the player holds on to no list after a stop.
    m_player->SetPlayList(nullptr);
    m_player->PlayIndex(-1);
    m_detailsControl->ForceRefresh();
}

void MusicEnvelope::OnStopPlayback(wxCommandEvent&)
{
    StopPlayback();
}

void MusicEnvelope::StopPlaybackOfGoneSource()
{
    // A finished song stays the player's, not playing; the item itself lives
    // until its node goes, after this.
    const ContentItem* song = m_playingItem;
    wxCommandEvent stop(wxEVT_STOP_MUSIC_PLAYBACK, 0);
    ProcessWindowEvent(stop);
    if (song)
        m_player->ShowSourceGone(song);
}

void MusicEnvelope::OnDeviceRemoved(wxCommandEvent& event)
{
    // Only a song stored below the removed root is stopped: with root "/media/disc",
    // "/media/disc/a.mp3" stops and "/home/a.mp3" plays on.
    if (m_playingItem && IsPathUnderRoot(m_playingItem->GetPath(), event.GetString()))
        StopPlaybackOfGoneSource();
}

// Gives up everything that borrows from the node before the base does its part. The player is
// checked apart from the list on show, because a song of one node can go on playing while another
// node is displayed.
void MusicEnvelope::ReleaseNode(const ZoltNode* node)
{
    // The play list borrows the node's songs even when none plays.
    const ContentList* played = m_player ? m_player->GetPlayList() : nullptr;
    if ((played && played->GetOwner() == node) || (m_playingItem && m_playingItem->GetOwner() == node))
        StopPlaybackOfGoneSource();
    if (m_nodeList && m_nodeList->GetOwner() == node)
        SetContent(nullptr);
    EnvelopeBase::ReleaseNode(node);
}

void MusicEnvelope::OnTagsChanged(wxCommandEvent& event)
{
    SetFocus();
    // The groups are made from the tags, so they are rebuilt only in a group mode and when the
    // event carries 1.
    if (m_viewMode == MODE_ALL_SONGS || event.GetInt() != 1)
        return;
    // Holds back painting until the method returns, so the strip is not seen while it is emptied
    // and filled again.
    wxWindowUpdateLocker frozen(this);
    RebuildGroups();
}

void MusicEnvelope::OnArrangeColumns(wxCommandEvent&)
{
    if (ContentListTable* table = m_detailsControl ? m_detailsControl->GetContentTable() : nullptr)
        SelectColumns::Run(m_detailsControl, table);
}

void MusicEnvelope::OnPreferences(wxCommandEvent& event)
{
    if (PhotoToolServices* tools = GetPhotoToolServices())
        tools->OpenTool(event.GetId() == ID_TAG_PREFERENCES ? PhotoToolServices::TOOL_MUSIC_PREFERENCES
                                                            : PhotoToolServices::TOOL_SEARCH_PREFERENCES,
                        nullptr, this);
}

void MusicEnvelope::OnProperties(wxCommandEvent&)
{
    // Either a current song or a selected one is enough to go on.
    if (!m_contentList || (m_contentList->GetCurrent() < 0 && m_contentList->CountSelected() == 0)) {
        ShowMessageBox(_("No songs are selected. Please select songs and try again."), _("Message"), wxOK, this);
        return;
    }
    ZoltNode* node = m_contentList->GetOwner();
    // Checked before the tool opens, so the user is told about a read-only device before editing
    // anything.
    if (node && node->IsReadOnly()) {
        ShowMessageBox(wxString::Format(_("Cannot Edit Information from %s.\n\nCannot write to this device"),
                                        wxGetTranslation(node->GetName())),
                       _("Alert"), wxOK, this);
        return;
    }
    if (PhotoToolServices* tools = GetPhotoToolServices())
        tools->OpenTool(PhotoToolServices::TOOL_MUSIC_PROPERTIES, m_contentList, this);
}

void MusicEnvelope::OnDelete(wxCommandEvent&)
{
    DeleteSelectedItems(ContentItem::MEDIA_MUSIC);
}

// Takes the item out of the player, the groups and a search list that is not on show, then out of
// the base's lists, and last out of the node's list if that is still due. After this the item may
// no longer exist, so nothing here touches it again.
bool MusicEnvelope::RemoveItem(ContentItem* item)
{
    // The item's own playing mark is checked besides m_playingItem, so either one stops the
    // player.
    if (m_player && item && (item == m_playingItem || item->IsPlaying()))
        m_player->PlayIndex(-1);
    // Out of the lists that borrow it first: the node's list may own it and
    // delete it.
    if (m_player)
        m_player->RemoveItem(item);
    for (auto& [key, group] : m_groups)
        group->Remove(item);
    if (m_searchList && m_searchList != m_contentList)
        m_searchList->Remove(item);
    // The node's list is left to the base when it is the list on show or the unfiltered one. With
    // a group on show and no search it is neither, so the item is removed from it here, after the
    // base is done.
    const bool shownOrFiltered = m_nodeList == m_contentList || m_nodeList == m_unfilteredList;
    const bool removed = EnvelopeBase::RemoveItem(item);
    if (m_nodeList && !shownOrFiltered)
        m_nodeList->Remove(item);
    return removed;
}
