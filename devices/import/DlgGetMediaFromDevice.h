#pragma once
// "Get media from device": the user picks a source (a disk, card or CD node,
// or a camera model of the user's camera list that has a driver program),
// which kinds of media to fetch, where photos and videos are saved, the album
// they go into and whether the device's files are deleted afterwards.
//
// Not a dialog: ShowAsModal disables the other top-level windows and returns
// at once. "Get Media" checks the choices (every refusal is a message and
// leaves them as they are), fills the node controller's GetMediaData record
// and posts wxEVT_START_GET_MEDIA with 1 to the parent, then closes; every
// close (Get Media, Cancel, Escape, the close box) ends the modal state and
// posts the event with 0. The parent starts the run on the 1 and destroys
// the window on the 0. GUI thread.

#include "ui/ImportMediaPresets.h"
#include "ui/VDFrameBase.h"

#include <memory>

class DeviceItemData;
class GetMediaData;
class XMLBitmapButton;
class XMLCheckBox;
class XMLRadioButton;
class ZoltNode;
class wxChoice;
class wxListBox;
class wxRadioButton;
class wxTextCtrl;
class wxWindowDisabler;

class DlgGetMediaFromDevice : public VDFrameBase
{
public:
    enum
    {
        ID_DEVICES = 10001,
        ID_STANDARD_FOLDER = 10002,
        ID_OTHER_FOLDER = 10003,
        ID_FOLDER = 10005,
        ID_BROWSE = 10006,
        ID_NEW_ALBUM = 10007,
        ID_ALBUM_NAME = 10008,
        ID_EXISTING_ALBUM = 10009,
        ID_PHOTO_ALBUMS = 10010,
        ID_REMOVE = 10012,
        ID_VIDEO_ALBUMS = 10015,
        ID_PHOTOS = 10016,
        ID_VIDEOS = 10017,
        ID_RECORDINGS = 10018,
        ID_LABEL = 5105,
        ID_GET_MEDIA = 5100,
        ID_CANCEL = 5101
    };

    // preselect: the entry to select when it is listed (the node of the
    // current view), else the first entry is.
    DlgGetMediaFromDevice(wxWindow* parent, ZoltNode* preselect, wxWindowID id);
    ~DlgGetMediaFromDevice() override;

    // Keeps the record (not owned) and resets it for a new run.
    void SetProgressData(GetMediaData* data);
    // Whether any device or camera is listed.
    bool HasEntries() const { return m_hasEntries; }
    virtual bool ShowAsModal();

    wxListBox* GetDeviceList() const { return m_devices; }
    const MediaTypeBoxes& GetMediaBoxes() const { return m_boxes; }
    XMLRadioButton* GetStandardFolderButton() const { return m_standardFolder; }
    XMLRadioButton* GetOtherFolderButton() const { return m_otherFolder; }
    wxTextCtrl* GetFolderField() const { return m_folder; }
    XMLBitmapButton* GetBrowseButton() const { return m_browse; }
    XMLRadioButton* GetNewAlbumButton() const { return m_newAlbum; }
    XMLRadioButton* GetExistingAlbumButton() const { return m_existingAlbum; }
    wxTextCtrl* GetAlbumNameField() const { return m_albumName; }
    wxChoice* GetPhotoAlbumChoice() const { return m_photoAlbums; }
    wxChoice* GetVideoAlbumChoice() const { return m_videoAlbums; }
    XMLCheckBox* GetRemoveBox() const { return m_remove; }

protected:
    wxSize DoGetBestSize() const override;

private:
    bool Create(wxWindow* parent, wxWindowID id, ZoltNode* preselect);
    void CreateControls();
    wxSizer* CreateFolderChoice();
    wxSizer* CreateAlbumChoice();
    void FillDeviceList(ZoltNode* preselect);
    void AddCameraEntries();
    // The selected entry's record; null without a selection.
    DeviceItemData* GetSelectedEntry() const;
    // The media boxes, the remove box and the folder choice as the selected
    // entry allows.
    void UpdateForSelection();
    void EnableFolderField(bool enable);
    void EnableAlbumChoices(bool enable);
    // The whole choice of the record; false after a refusal.
    bool FillRecord();
    void PostStart(int value);

    void OnDeviceSelected(wxCommandEvent& event);
    void OnStandardFolder(wxCommandEvent& event);
    void OnOtherFolder(wxCommandEvent& event);
    void OnNewAlbum(wxCommandEvent& event);
    void OnExistingAlbum(wxCommandEvent& event);
    void OnMediaTypeChanged(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnGetMedia(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    GetMediaData* m_data = nullptr;
    bool m_hasEntries = false;
    wxListBox* m_devices = nullptr;
    // Photos, videos and recordings; recordings null unless the setting asks.
    MediaTypeBoxes m_boxes{};
    XMLRadioButton* m_standardFolder = nullptr;
    XMLRadioButton* m_otherFolder = nullptr;
    wxTextCtrl* m_folder = nullptr;
    XMLBitmapButton* m_browse = nullptr;
    XMLRadioButton* m_newAlbum = nullptr;
    XMLRadioButton* m_existingAlbum = nullptr;
    // GTK keeps one button of a group on: this hidden one of the album group
    // is on while neither album choice is.
    wxRadioButton* m_noAlbum = nullptr;
    wxTextCtrl* m_albumName = nullptr;
    wxChoice* m_photoAlbums = nullptr;
    wxChoice* m_videoAlbums = nullptr;
    XMLCheckBox* m_remove = nullptr;
    std::unique_ptr<wxWindowDisabler> m_modal;

    wxDECLARE_EVENT_TABLE();
};
