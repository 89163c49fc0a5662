#pragma once
// "Transfer media to device": the user ticks the media types (the skin's first
// "ImportMedia" item decides which are offered and preset) and picks one of
// the connected devices whose profile takes imported media.
//
// Not a dialog: ShowAsModal disables the other top-level windows and returns
// at once. "Start" posts wxEVT_START_COPY_TO_DEVICE with 1 to the parent once
// a device and a media type are chosen, then closes; every close (Start,
// Cancel, Escape, the close box) ends the modal state and posts the event
// with 0. The window is not destroyed here: the parent reads GetMediaMask and
// GetTargetNode on the 1, then destroys it on the 0. GUI thread.

#include "ui/ImportMediaPresets.h"
#include "ui/VDFrameBase.h"

#include <memory>

class ZoltNode;
class wxListBox;
class wxWindowDisabler;

class DlgCopyMediaToDevice : public VDFrameBase
{
public:
    enum
    {
        ID_DEVICES = 901,
        ID_PHOTOS = 902,
        ID_VIDEOS = 903,
        ID_MUSIC = 904,
        ID_LABEL = 5105,
        ID_START = 5100,
        ID_CANCEL = 5101
    };

    // preselected: the device to select when it is listed (the node of the
    // current view), else the first listed device is.
    DlgCopyMediaToDevice(wxWindow* parent, ZoltNode* preselected, wxWindowID id);
    ~DlgCopyMediaToDevice() override;

    bool ShowAsModal();

    // Written by "Start": photo 1, video 2, music 4; and the chosen device.
    int GetMediaMask() const { return m_mediaMask; }
    ZoltNode* GetTargetNode() const { return m_target; }

    wxListBox* GetDeviceList() const { return m_devices; }
    const MediaTypeBoxes& GetMediaBoxes() const { return m_boxes; }

protected:
    wxSize DoGetBestSize() const override;

private:
    bool Create(wxWindow* parent, wxWindowID id, ZoltNode* preselected);
    void BuildControls();
    void FillDeviceList(ZoltNode* preselected);
    void PostStart(int value);

    void OnStart(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxListBox* m_devices = nullptr;
    MediaTypeBoxes m_boxes{};
    int m_mediaMask = 0;
    ZoltNode* m_target = nullptr;
    std::unique_ptr<wxWindowDisabler> m_modal;

    wxDECLARE_EVENT_TABLE();
};
