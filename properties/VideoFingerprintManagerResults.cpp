// The video panel's search half: the lookup thread started and stopped, the
// movies and releases it found listed as result groups, one result's details
// beside the current tags, browsing and copying into the current tags.

#include "properties/VideoFingerprintManager.h"

#include "core/PictureSizing.h"
#include "core/ProgressCallback.h"
#include "core/TextUtils.h"
#include "core/ThreadRegistry.h"
#include "core/UserInterface.h"
#include "properties/VideoFingerprintThread.h"
#include "properties/lookup/VideoSearchResults.h"
#include "ui/VDAnimateCtl.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLCheckBox.h"
#include "ui/XMLChoice.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <algorithm>

namespace {

// Box, in pixels, that the cover of one row in the result list is fitted into.
const int kGroupCoverWidth = 61;
const int kGroupCoverHeight = 82;
// Size asked of LoadCover when a cover is merely displayed. It equals
// VideoFingerprintThread::kCoverSize, so the panel and the lookup thread ask for the same size.
const int kResultCoverSize = 75;
// Requested by CopyCover, whose picture goes on into m_newCover instead of just a row or the
// details pane.
const int kCopiedCoverSize = 250;
// The search hint's width and least height when it explains a failed search.
const int kProblemWidth = 400;
const int kHintHeight = 40;

// Puts the separator between entries and not after the last: "A" and "B" give "A; B". An empty
// list gives an empty string, which FillResultGroup uses to hide the genre label.
wxString Join(const std::vector<wxString>& parts)
{
    wxString text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += wxS("; ");
        text += parts[i];
    }
    return text;
}

wxString ChapterTitles(const std::vector<VideoChapter>& chapters)
{
    std::vector<wxString> titles;
    for (const VideoChapter& chapter : chapters)
        titles.push_back(chapter.title);
    return Join(titles);
}

} // namespace

wxString VideoFingerprintManager::JoinNames(const wxArrayString& names)
{
    return Join(std::vector<wxString>(names.begin(), names.end()));
}

// Each cast member becomes "name (role)", so two of them read "Ann (Queen); Bob (King)".
wxString VideoFingerprintManager::FormatCast(const VideoSearchResult& result)
{
    std::vector<wxString> entries;
    for (const CastMember& member : result.cast)
        entries.push_back(member.name + wxS(" (") + member.role + wxS(")"));
    return Join(entries);
}

// A side without chapters is left out together with its heading. With both sides present the text
// reads "Side 1: A; B Side 2: C".
wxString VideoFingerprintManager::FormatChapters(const VideoSearchResult& result)
{
    wxString text;
    if (!result.side1Chapters.empty())
        text = _("Side 1: ") + ChapterTitles(result.side1Chapters);
    if (!result.side2Chapters.empty())
        text += _(" Side 2: ") + ChapterTitles(result.side2Chapters);
    return text;
}

// An invalid image yields an invalid bitmap, so callers may pass a picture that failed to load. A
// picture that already has the fitted size is converted as it is, which spares it a needless
// resampling.
wxBitmap VideoFingerprintManager::FitCover(const wxImage& image, int width, int height)
{
    if (!image.IsOk())
        return wxBitmap();
    const wxSize fit = FitSizeToBox(image.GetWidth(), image.GetHeight(), width, height, true);
    if (fit == image.GetSize())
        return wxBitmap(image);
    return wxBitmap(image.Scale(fit.GetWidth(), fit.GetHeight(), wxIMAGE_QUALITY_HIGH));
}

// Stays 0 until ShowResults sets m_listsReady, even though Search has already created m_results.
// In between, the lookup thread is filling both lists, and this test keeps the window from reading
// them.
int VideoFingerprintManager::ShownListSize() const
{
    if (!m_results || !m_listsReady)
        return 0;
    return static_cast<int>(m_showAllReleases ? m_results->found.size() : m_results->chosen.size());
}

// Row numbers, entries of the result choice and m_currentIndex all index the list picked here. The
// pointer belongs to m_results and is dead once that is reset or replaced, so it must not be kept
// across searches. An index outside the list gives null, which callers use as their range check.
VideoSearchResult* VideoFingerprintManager::ShownResult(int i) const
{
    if (i < 0 || i >= ShownListSize())
        return nullptr;
    return m_showAllReleases ? m_results->found[i].get() : m_results->chosen[i];
}

// The selection and the ready flag describe one particular set of results, so they are reset
// together with it. While a lookup is running all three are left alone.
void VideoFingerprintManager::StartLookup()
{
    // The thread writes into the results: they go only once it has ended.
    if (!IsLookupRunning()) {
        m_results.reset();
        m_listsReady = false;
        m_currentIndex = 0;
    }
    PropertiesManagerBase::StartLookup();
}

// Merely asks the lookup to end and returns without waiting. A caller that needs the thread gone
// must test IsLookupRunning afterwards or wait for wxEVT_VIDEO_LOOKUP_DONE. The result is true
// whether or not anything was running.
bool VideoFingerprintManager::CancelLookup()
{
    if (IsLookupRunning()) {
        BusyScope busy;
        // Both cancels are needed: the progress flag is seen when the thread next checks Stopping,
        // while the client's Cancel reaches an exchange that is already under way.
        if (GetProgress())
            GetProgress()->Cancel();
        m_client->Cancel();
    }
    return true;
}

// Cancels before asking the registry to stop the thread, so that a network exchange in progress is
// told to give up first. OnLookupFinished is then called directly instead of through the window's
// done event.
void VideoFingerprintManager::StopLookup()
{
    FingerprintThread* thread = GetThread();
    if (!thread)
        return;
    CancelLookup();
    if (ThreadRegistry* registry = GetThreadRegistry())
        registry->StopThread(thread);
    OnLookupFinished();
}

void VideoFingerprintManager::StopAnimation()
{
    if (m_animation)
        m_animation->Stop();
}

// ChangeValue, unlike SetValue, sends no text event. A pane without the field is skipped, since
// dynamic_cast of a null pointer gives null.
void VideoFingerprintManager::SetSearchText(const wxString& text)
{
    for (wxPanel* pane : {m_searchPane, m_resultsPane})
        if (auto* field = dynamic_cast<wxTextCtrl*>(pane->FindWindow(ID_SEARCH_FIELD)))
            field->ChangeValue(text);
}

// Returns false in one case: an earlier lookup was still running and has been asked to stop. The
// caller must then call again once that lookup is done. True covers a started search as well as a
// rejected title or a missing field, where a retry would be pointless.
bool VideoFingerprintManager::Search()
{
    // The title is read from the pane on screen, because the panes have separate fields and the
    // user typed into the visible one.
    wxPanel* pane = m_searchPane->IsShown()    ? m_searchPane
                    : m_detailsPane->IsShown() ? m_detailsPane
                    : m_resultsPane->IsShown() ? m_resultsPane
                                               : nullptr;
    auto* field = pane ? dynamic_cast<wxTextCtrl*>(pane->FindWindow(ID_SEARCH_FIELD)) : nullptr;
    if (!field)
        return true;
    const wxString title = field->GetValue();
    // One character is refused, two are enough: "M" brings up the message, "Up" is searched.
    if (title.length() < 2) {
        ShowMessageBox(_("Missing video title to search for. Please enter the video title and try again."),
                       _("Message"), wxOK, GetParent());
        return true;
    }
    if (IsLookupRunning()) {
        CancelLookup();
        return false;
    }

    // This drops the old results, which is allowed because the test above found no lookup running.
    // It has to come before the new VideoSearchResults is made, or it would discard that one.
    StartLookup();
    m_searchTitle = title;
    ClearResultDetails(true);
    m_results = std::make_unique<VideoSearchResults>();
    SetSearchText(m_searchTitle);

    m_progressPane->Show();
    if (m_animation)
        m_animation->Play(50);
    m_searchPane->Hide();
    m_detailsPane->Hide();
    m_resultsPane->Hide();
    GetParent()->Layout();
    RefreshPanel();

    // The thread receives plain pointers to m_results, m_client and the progress object, so none
    // of them may be replaced until it has ended.
    auto* thread = new VideoFingerprintThread(GetParent(), GetEditedItems(), m_searchTitle, m_client.get(),
                                              m_results.get(), GetProgress());
    SetThread(thread);
    // Calls the base directly: the override in this class could reset m_results, which the new
    // thread already points to.
    PropertiesManagerBase::StartLookup();
    // A thread that did not start runs no Entry and posts no events, so the progress pane has to
    // be left from here.
    if (!thread->Start()) {
        OnLookupFinished();
        ShowNoResults();
    }
    return true;
}

// The count just separates nothing found from something found; the window passes 1 or 0, and the
// real sizes come from the lists. Setting m_listsReady must come before the heading and the rows
// are built, since both stay empty without it.
void VideoFingerprintManager::ShowResults(int count)
{
    if (!m_searchEnabled)
        return;
    if (count <= 0) {
        ShowNoResults();
        return;
    }
    m_listsReady = true;
    m_moviesLoaded = 0;
    m_releasesLoaded = 0;
    m_showAllReleases = false;
    m_showAllCheck->SetValue(false);
    UpdateResultsHeading();
    BuildResultList();
}

// With 2 chosen movies and 5 releases the heading reads "Rovi search results: 2 movies (5
// releases)"; a count of zero adds nothing. The sizes are cast to int because %d does not match
// size_t.
void VideoFingerprintManager::UpdateResultsHeading()
{
    wxString heading = _("Rovi search results");
    if (m_results && m_listsReady) {
        const size_t movies = m_results->chosen.size(), releases = m_results->found.size();
        if (movies == 1)
            heading += _(": one movie");
        else if (movies > 1)
            heading += wxString::Format(_(": %d movies"), static_cast<int>(movies));
        if (releases == 1)
            heading += _(" (one release)");
        else if (releases > 1)
            heading += wxString::Format(_(" (%d releases)"), static_cast<int>(releases));
    }
    m_resultsTitleLabel->SetLabel(heading);
}

void VideoFingerprintManager::ShowNoResults()
{
    StopAnimation();
    m_progressPane->Hide();
    m_searchTitleLabel->SetLabel(_("Search Rovi"));
    // The spelling is not at fault when the service could not be asked.
    if (m_searchHintSizer)
        m_searchHintSizer->ShowItems(m_searchProblem.empty());
    if (m_searchHintLabel) {
        m_searchHintLabel->SetLabel(m_searchProblem.empty() ? _("No results found") : m_searchProblem);
        // Wrapping has to precede the measurement below, because the line breaks it inserts decide
        // the label's height.
        if (!m_searchProblem.empty())
            m_searchHintLabel->Wrap(kProblemWidth);
        // The label grows with its text but keeps a minimum: a message 55 pixels high gets 55, one
        // of 16 pixels gets 40.
        m_searchHintLabel->SetMinSize(wxSize(-1, std::max(kHintHeight, m_searchHintLabel->GetLabelSize().y)));
        m_searchHintLabel->InvalidateBestSize();
    }
    m_searchPane->Layout();
    m_searchPane->Show();
    GetParent()->Layout();
    RefreshPanel();
}

// The rows are still those of the last BuildResultList, so returning from the details is a matter
// of switching panes.
void VideoFingerprintManager::GoBack()
{
    StopAnimation();
    m_progressPane->Hide();
    m_searchPane->Hide();
    m_detailsPane->Hide();
    m_resultsPane->Show();
    GetParent()->Layout();
    RefreshPanel();
}

// m_groups refers to controls that Clear(true) destroys, so the groups are dropped first. The
// index and the count go too, as they describe the removed rows.
void VideoFingerprintManager::ClearResultRows()
{
    m_groups.clear();
    m_resultsSizer->Clear(true);
    m_currentIndex = 0;
    m_shownCount = 0;
}

// Rebuilds the rows and the result choice from the list now selected by m_showAllReleases. It
// resets m_currentIndex to 0 through ClearResultRows, because a position in one list means nothing
// in the other.
void VideoFingerprintManager::BuildResultList()
{
    ClearResultRows();
    if (!m_results || !m_listsReady || m_results->found.empty()) {
        ShowNoResults();
        return;
    }
    StopAnimation();
    m_progressPane->Hide();
    m_searchPane->Hide();
    m_detailsPane->Hide();
    m_resultsPane->Show();
    // The check box stays disabled until the rows are complete, so that the list cannot be
    // switched in the middle of a rebuild.
    m_showAllCheck->Enable(false);
    m_shownCount = ShownListSize();

    m_resultsWindow->Freeze();
    // The groups are created in one pass and filled in a second, since FillResultGroup ignores a
    // row that is not yet in m_groups.
    for (int i = 0; i < m_shownCount; ++i)
        CreateResultGroup(i);
    for (int i = 0; i < m_shownCount; ++i)
        FillResultGroup(i);
    m_resultsWindow->Thaw();

    // Titles are appended in row order, so OnResultChosen can use the selection directly as
    // m_currentIndex.
    m_resultChoice->Clear();
    for (int i = 0; i < m_shownCount; ++i)
        m_resultChoice->Append(ShownResult(i)->title);

    m_resultsWindow->FitInside();
    m_resultsWindow->Layout();
    GetParent()->Layout();
    RefreshPanel();
    m_resultsWindow->Refresh();
    m_showAllCheck->Enable();
}

// Called when the rows are built and again for each report from the thread, so it must cope with a
// result in any state and with an index past the end, which it ignores.
void VideoFingerprintManager::FillResultGroup(int i)
{
    VideoSearchResult* result = ShownResult(i);
    if (!result || i >= static_cast<int>(m_groups.size()))
        return;
    ResultGroup& group = m_groups[i];
    group.title->SetLabel(result->title);
    // The title is known from the search itself; the rest waits for the details. Until then the
    // genre label carries the state, and a later report replaces it.
    if (!result->IsDetailsLoaded()) {
        group.genre->SetLabel(result->IsDetailsFailed() ? _("Failed to load") : _("Loading..."));
        return;
    }
    const wxString genres = JoinNames(result->genres);
    group.genre->SetLabel(genres);
    group.genre->Show(!genres.empty());
    group.year->SetLabel(result->year);
    // Year and duration are neighbouring labels, so the comma belongs to the duration and appears
    // just when there is a year before it. A length below one second leaves the label empty.
    wxString duration;
    if (result->durationSeconds >= 1) {
        if (!result->year.empty())
            duration = wxS(", ");
        duration += wxString::Format(_("Duration: %s"), FormatDuration(result->durationSeconds));
    }
    group.duration->SetLabel(duration);
    group.panel->Layout();
    RefreshGroupCover(i);
    m_resultsPane->Refresh();
}

// Chooses between three cases: a cover at hand is shown, a result without a cover path gets the
// "no cover" picture, and a cover still to be fetched leaves the row as it is.
void VideoFingerprintManager::RefreshGroupCover(int i)
{
    VideoSearchResult* result = ShownResult(i);
    if (!result || !GetParent()->IsShown() || i >= static_cast<int>(m_groups.size()))
        return;
    // Covers still missing are the worker's to fetch; the done report
    // refreshes them all.
    if (result->HasCover())
        UpdateGroupCover(i);
    else if (result->coverPath.empty())
        m_groups[i].cover->SetBitmap(FitCover(m_groupNoCoverImage, kGroupCoverWidth, kGroupCoverHeight));
}

void VideoFingerprintManager::UpdateGroupCover(int i)
{
    VideoSearchResult* result = ShownResult(i);
    if (!result || !GetParent()->IsShown() || i >= static_cast<int>(m_groups.size()))
        return;
    ResultGroup& group = m_groups[i];
    // Reports refill the rows from 0 each time, so a row that already has its picture is skipped
    // here instead of being loaded again.
    if (!group.loading && group.cover->GetBitmap().IsOk())
        return;
    wxImage cover;
    switch (result->LoadCover(kResultCoverSize, &cover, false)) {
    case VideoSearchResult::Cover::Busy:
        return;
    case VideoSearchResult::Cover::Failed:
        // group.loading is not changed on failure, so a group still marked as loading is tried
        // again by the next report.
        group.cover->SetBitmap(FitCover(m_groupNoCoverImage, kGroupCoverWidth, kGroupCoverHeight));
        return;
    case VideoSearchResult::Cover::Loaded:
        group.cover->SetBitmap(FitCover(cover, kGroupCoverWidth, kGroupCoverHeight));
        // The index of a displayed row is below m_shownCount, so this clears the flag.
        group.loading = i >= m_shownCount;
        return;
    }
}

// Takes the index of the last entry loaded, or -1 for the whole list. Events queued by an earlier
// search can still arrive after a new one has begun; their title no longer matches m_searchTitle
// and they are dropped. An empty title, as the done report passes, skips that test.
void VideoFingerprintManager::OnResultsArrived(int last, bool releases, const wxString& title)
{
    if (!m_results || !m_listsReady || (!title.empty() && title != m_searchTitle))
        return;
    if (last == -1)
        last = static_cast<int>(releases ? m_results->found.size() : m_results->chosen.size());
    (releases ? m_releasesLoaded : m_moviesLoaded) = last;
    // The progress is stored before this return, so ShowAllReleases can catch up on the hidden
    // list when the user switches to it.
    if (releases != m_showAllReleases)
        return;
    // Starts at 0 because one report stands for several entries: an index of 5 means that rows 0
    // to 5 can be filled. If the result open in the details pane is among them, it is redrawn as
    // well.
    for (int i = 0; i <= last; ++i) {
        FillResultGroup(i);
        if (i == m_currentIndex && m_detailsPane->IsShown())
            ShowDetails(false);
    }
}

// With switchPane the details replace whatever pane is up; without it they are refreshed in place,
// as for browsing or a report from the thread. Each way out after Freeze needs its own Thaw, or
// the panel would stop repainting.
void VideoFingerprintManager::ShowDetails(bool switchPane)
{
    if (!m_searchEnabled)
        return;
    wxWindow* panel = GetPanel();
    panel->Freeze();
    if (switchPane) {
        StopAnimation();
        m_progressPane->Hide();
        m_searchPane->Hide();
        m_detailsPane->Show();
        m_resultsPane->Hide();
    }
    if (!ShownResult(m_currentIndex)) {
        panel->Thaw();
        return;
    }
    ShowResultDetails();
    // Enabled after ShowResultDetails, which disables both buttons while clearing. The bounds keep
    // browsing inside the list: of 3 results, index 0 allows Next alone and index 2 Previous
    // alone.
    m_nextButton->Enable(m_currentIndex < m_shownCount - 1);
    m_previousButton->Enable(m_currentIndex > 0);
    m_detailsPane->Layout();
    panel->Layout();
    panel->Thaw();
    m_navigationSizer->Layout();
    m_detailsCoverSizer->Layout();
    GetParent()->Layout();
    GetParent()->Refresh();
}

// Fills the labels that the copy methods read back, so it has to run before them for the same
// result. Without loaded details just a status text appears in place of the genre.
void VideoFingerprintManager::ShowResultDetails()
{
    ClearResultDetails(false);
    VideoSearchResult* result = ShownResult(m_currentIndex);
    if (!result)
        return;
    if (!result->IsDetailsLoaded()) {
        m_detailGenre->SetLabel(result->IsDetailsFailed() ? _("Failed to load DVD details")
                                                          : _("Loading DVD details..."));
        return;
    }
    m_resultChoice->SetSelection(m_currentIndex);
    // The order here is the index into m_fields, which CopyField takes too; a new entry must go
    // into the same position in both. The preferred description wins over the general one when it
    // is not empty.
    const wxString texts[FIELD_COUNT] = {
        JoinNames(result->directors), JoinNames(result->producers),
        result->preferredDescription.empty() ? result->description : result->preferredDescription,
        FormatCast(*result), FormatChapters(*result)};
    for (int field = 0; field < FIELD_COUNT; ++field) {
        m_fields[field].detailLabel->SetLabel(texts[field]);
        m_fields[field].detailText->ChangeValue(texts[field]);
    }
    m_detailGenre->SetLabel(JoinNames(result->genres));
    m_detailYear->SetLabel(result->year);
    m_detailRating->SetLabel(result->mpaaRating);
    m_detailDuration->SetLabel(result->durationSeconds < 1 ? wxString() : FormatDuration(result->durationSeconds));
    // The index counts from 0 and the user from 1: index 0 of 12 results shows "1 of 12".
    m_positionLabel->SetLabel(wxString::Format(_("%d of %d"), m_currentIndex + 1, m_shownCount));
    ShowDetailsCover(result);
    m_navigationSizer->Layout();
    m_detailsCoverSizer->Layout();
}

// clearChoice is true for a new search, whose titles are not known yet. While browsing, the choice
// must survive, since it holds the titles being browsed and CopyTitle reads from it.
void VideoFingerprintManager::ClearResultDetails(bool clearChoice)
{
    if (clearChoice)
        m_resultChoice->Clear();
    m_positionLabel->SetLabel(wxString());
    for (ExpandableField& field : m_fields) {
        field.detailLabel->SetLabel(wxString());
        field.detailText->ChangeValue(wxString());
    }
    for (wxTrnspStaticText* label : {m_detailGenre, m_detailYear, m_detailRating, m_detailDuration})
        label->SetLabel(wxString());
    m_nextButton->Disable();
    m_previousButton->Disable();
    ShowDetailsCover(nullptr);
}

// Null empties the picture. While the window is hidden nothing is loaded or changed.
void VideoFingerprintManager::ShowDetailsCover(VideoSearchResult* result)
{
    if (!GetParent()->IsShown())
        return;
    if (!result) {
        m_detailsCover->SetBitmap(wxNullBitmap);
        return;
    }
    wxImage cover;
    switch (result->LoadCover(kResultCoverSize, &cover, false)) {
    case VideoSearchResult::Cover::Busy:
        // The worker's report of this result shows it again.
        m_detailsCover->SetBitmap(FitCover(m_groupLoadingImage, kCoverWidth, kCoverHeight));
        break;
    case VideoSearchResult::Cover::Failed:
        m_detailsCover->SetBitmap(FitCover(m_resultNoCoverImage, kCoverWidth, kCoverHeight));
        break;
    case VideoSearchResult::Cover::Loaded:
        m_detailsCover->SetBitmap(FitCover(cover, kCoverWidth, kCoverHeight));
        break;
    }
}

void VideoFingerprintManager::OpenResultDetails(int i)
{
    m_currentIndex = i;
    ShowDetails(true);
}

// No range check here: ShowDetails disables the button at the last result, and that keeps the
// index inside the list.
void VideoFingerprintManager::ShowNextResult()
{
    ++m_currentIndex;
    ShowDetails(false);
}

void VideoFingerprintManager::ShowPreviousResult()
{
    --m_currentIndex;
    ShowDetails(false);
}

void VideoFingerprintManager::OnResultChosen()
{
    const int selection = m_resultChoice->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    m_currentIndex = selection;
    ShowDetails(false);
}

// The flag has to change before the rebuild, which asks ShownListSize and ShownResult for the
// list. The stored progress is then replayed, so the new rows reflect what the thread has loaded
// so far.
void VideoFingerprintManager::ShowAllReleases(bool on)
{
    if (on == m_showAllReleases)
        return;
    m_showAllReleases = on;
    BuildResultList();
    OnResultsArrived(on ? m_releasesLoaded : m_moviesLoaded, on, m_searchTitle);
}

// The title comes from the selected entry of the result choice, so ShowResultDetails must have
// selected the current result beforehand.
void VideoFingerprintManager::CopyTitle()
{
    m_titleBox->ChangeValue(m_resultChoice->GetStringSelection());
    SetModified(true);
}

void VideoFingerprintManager::CopyGenre()
{
    m_genreBox->ChangeValue(m_detailGenre->GetLabelKey());
    SetModified(true);
}

// Both controls of the current tag receive the same text, so they stay in step.
void VideoFingerprintManager::CopyField(int field)
{
    const wxString text = m_fields[field].detailLabel->GetLabelKey();
    m_fields[field].box->ChangeValue(text);
    m_fields[field].text->ChangeValue(text);
    SetModified(true);
}

void VideoFingerprintManager::CopyYear()
{
    m_yearBox->ChangeValue(m_detailYear->GetLabelKey());
    SetModified(true);
}

void VideoFingerprintManager::CopyRating()
{
    m_ratingBox->ChangeValue(m_detailRating->GetLabelKey());
    SetModified(true);
}

// Shows the loading picture first and forces it onto the screen with Update, because the load that
// follows runs on the GUI thread and holds up normal repainting.
void VideoFingerprintManager::CopyCover()
{
    VideoSearchResult* result = ShownResult(m_currentIndex);
    if (!result)
        return;
    m_coverChanged = true;
    m_currentCover->SetBitmap(FitCover(m_groupLoadingImage, kCoverWidth, kCoverHeight));
    m_currentCover->Update();
    wxImage cover;
    {
        BusyScope busy;
        result->LoadCover(kCopiedCoverSize, &cover);
    }
    m_newCover = cover;
    m_currentCover->SetBitmap(FitCover(cover.IsOk() ? cover : m_noCoverImage, kCoverWidth, kCoverHeight));
    m_currentCover->Refresh();
    SetModified(true);
}

// The single copies read the labels of the details pane, which hold real values just once the
// details are loaded; before that the genre label would supply its "Loading" text as a tag. Hence
// the test before the first copy.
void VideoFingerprintManager::CopyAllTags()
{
    VideoSearchResult* result = ShownResult(m_currentIndex);
    if (!result || !result->IsDetailsLoaded()) {
        ShowMessageBox(_("Information is currently being loaded from Rovi. Please try again in a few seconds."),
                       _("Message"), wxOK, GetParent());
        return;
    }
    CopyTitle();
    CopyGenre();
    CopyDirectors();
    CopyProducers();
    CopyYear();
    CopyRating();
    CopyCover();
    CopyCast();
    CopyDescription();
    CopyChapters();
    GetParent()->Layout();
    RefreshPanel();
}

// Copies straight from a row of the list: the details pane is filled without being shown, since
// CopyAllTags takes its values from there.
void VideoFingerprintManager::CopyResultTags(int i)
{
    m_currentIndex = i;
    ShowResultDetails();
    CopyAllTags();
}

// Gives title, genre, year and duration in that order, or an empty array for a row that does not
// exist.
wxArrayString VideoFingerprintManager::GetGroupTexts(int i) const
{
    wxArrayString texts;
    if (i < 0 || i >= static_cast<int>(m_groups.size()))
        return texts;
    const ResultGroup& group = m_groups[i];
    for (wxTrnspStaticText* label : {group.title, group.genre, group.year, group.duration})
        texts.Add(label->GetShownLabel());
    return texts;
}

bool VideoFingerprintManager::IsGroupCoverLoading(int i) const
{
    return i >= 0 && i < static_cast<int>(m_groups.size()) && m_groups[i].loading;
}

wxString VideoFingerprintManager::GetDetailsGenre() const
{
    return m_detailGenre->GetShownLabel();
}

wxString VideoFingerprintManager::GetPositionText() const
{
    return m_positionLabel->GetShownLabel();
}

// Finds the field by the id of its expand button; an unknown id gives an empty string.
wxString VideoFingerprintManager::GetDetailsText(int expandId) const
{
    for (const ExpandableField& field : m_fields)
        if (field.expandId == expandId)
            return field.detailLabel->GetShownLabel();
    return wxString();
}

wxString VideoFingerprintManager::GetResultsHeading() const
{
    return m_resultsTitleLabel->GetShownLabel();
}

wxString VideoFingerprintManager::GetSearchHint() const
{
    return m_searchHintLabel ? m_searchHintLabel->GetShownLabel() : wxString();
}
