#pragma once
// The modal "Scan computer" dialog: which media types to search for, where
// (the standard media folders or one chosen folder), and whether each folder
// with media becomes an album or playlist. The skin's "ImportMedia" item of
// the opening command decides which media types are offered and preset.
//
// It ends with 5100 once "Start Search" found the choice complete; the
// caller then hands GetImportData to the import run. GUI thread.

#include "core/MediaImportData.h"
#include "ui/ImportMediaPresets.h"
#include "ui/VDDialogBase.h"

class XMLBitmapButton;
class XMLCheckBox;
class XMLRadioButton;
class wxTextCtrl;

class DlgImportMedia : public VDDialogBase
{
public:
    enum
    {
        ID_PHOTOS = 1000,
        ID_VIDEOS = 1001,
        ID_MUSIC = 1002,
        ID_COMMON_FOLDERS = 1003,
        ID_SELECTED_FOLDER = 1005,
        ID_FOLDER = 1006,
        ID_BROWSE = 1007,
        ID_ALBUMS = 1001,  // nothing finds the boxes by id
        ID_LABEL = 5105,
        ID_START_SEARCH = 5100,
        ID_CANCEL = 5101
    };

    // skinItemId: the "Id" of the skin's "ImportMedia" item for this opening.
    DlgImportMedia(int skinItemId, wxWindow* parent, wxWindowID id);

    MediaImportData GetImportData() const { return m_data; }

    // The media box of one mask bit (photo 1, video 2, music 4); null for any
    // other value.
    XMLCheckBox* GetMediaBox(int mediaBit) const;
    XMLCheckBox* GetAlbumBox() const { return m_albums; }
    XMLRadioButton* GetCommonFoldersButton() const { return m_commonFolders; }
    XMLRadioButton* GetSelectedFolderButton() const { return m_selectedFolder; }
    wxTextCtrl* GetFolderField() const { return m_folder; }
    XMLBitmapButton* GetBrowseButton() const { return m_browse; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void Create();
    void ApplyPresets();
    MediaTypeBoxes GetMediaBoxes() const;
    void EnableFolderChoice(bool enable);

    void OnCommonFolders(wxCommandEvent& event);
    void OnSelectedFolder(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnStartSearch(wxCommandEvent& event);

    int m_skinItemId;
    MediaImportData m_data;
    XMLCheckBox* m_photos = nullptr;
    XMLCheckBox* m_videos = nullptr;
    XMLCheckBox* m_music = nullptr;
    XMLCheckBox* m_albums = nullptr;
    XMLRadioButton* m_commonFolders = nullptr;
    XMLRadioButton* m_selectedFolder = nullptr;
    wxTextCtrl* m_folder = nullptr;
    XMLBitmapButton* m_browse = nullptr;

    wxDECLARE_EVENT_TABLE();
};
