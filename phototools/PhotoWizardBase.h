#pragma once
// The frame of every photo tool: a thumbnail strip at the top over the tool's
// private copy of the chosen items, the subclass's controls below it in the
// frame's vertical sizer, the title "<title> (<count> photos)", and one window
// per window name: a second Create with a parent raises the open window and
// returns false (the opener then deletes the new object, ShowOrDeleteFrame).
// Subclasses call SetItems, then Create. The item list borrows its items,
// except outside-file items (made by the strip from files), which the frame
// deletes when it goes, also those taken out of the list meanwhile. GUI thread.

#include "ui/VDFrameBase.h"

#include <vector>

class ContentItem;
class ContentList;
class ThumbnailStrip;
class wxBoxSizer;

class PhotoWizardBase : public VDFrameBase
{
public:
    PhotoWizardBase();
    ~PhotoWizardBase() override;

    void Init();
    // The translated title is taken for the openers' convenience; the frame
    // translates the untranslated one itself, also after a language change.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxString& translatedTitle,
                const wxPoint& position, const wxSize& size, long style, const wxString& name);
    // A private clone of the source (only its selected items when asked and
    // any is selected) in which only the current item stays selected; an
    // empty list without a source. Media type 0 any, 1 photos, 2 videos.
    void SetItems(ContentList* source, int mediaType, bool selectedOnly);
    void UpdateTitle();
    // Lets the strip rotate and remove items.
    void EnableStripEditing();
    bool IsCreated() const { return m_created; }
    ContentList* GetItems() const { return m_items; }
    ThumbnailStrip* GetStrip() const { return m_strip; }
    int GetMediaType() const { return m_mediaType; }

    // Re-applies language-dependent content; overrides call the base first.
    virtual void Retranslate();
    // A list of some node changed; overrides call the base.
    virtual void OnContentListUpdated(wxCommandEvent& event);
    // The Cancel button of a progress dialog of this frame.
    virtual void OnProgressCancel(wxCommandEvent& event);

protected:
    // 640 wide; the strip's tool bar and five of its rows high.
    wxSize DoGetBestSize() const override;

    ContentList* m_items = nullptr;
    wxString m_title;
    ThumbnailStrip* m_strip = nullptr;
    wxBoxSizer* m_sizer = nullptr;
    bool m_created = false;
    int m_mediaType = 0;
    wxString m_stripContainer;

private:
    void OnLanguageChanged(wxCommandEvent& event);
    void OnProgressCancelEvent(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnAddAlbum(wxCommandEvent& event);

    // Outside-file items an album replaced.
    std::vector<ContentItem*> m_discarded;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(PhotoWizardBase);
    wxDECLARE_EVENT_TABLE();
};
