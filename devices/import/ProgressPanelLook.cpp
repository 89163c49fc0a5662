/*
 * Makes the shared parts of the progress panels, so that they look and behave alike. A panel first
 * installs the frame as its sizer, then adds texts, a stop button and an animation to it. The
 * animation can be missing, so its pointer may be null from creation on, and RunProgressAnimation
 * accepts that.
 */
#include "devices/import/ProgressPanelLook.h"

#include "ui/SkinGraphics.h"
#include "ui/VDAnimateCtl.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDBitmapSizer.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>

namespace {

const wxChar* const ANIMATION_STRIP = wxS("animation_progress_16.png");
const int ANIMATION_FRAMES = 16;
// At 50 ms a frame the 16 frames take 800 ms for one round.
const int ANIMATION_INTERVAL_MS = 50;

} // namespace

VDBitmapSizer* CreateProgressFrame(wxWindow* panel)
{
    auto* frame = new VDBitmapSizer(wxVERTICAL, panel, wxS("ProgressWindow"));
    panel->SetSizer(frame);
    return frame;
}

wxTrnspStaticText* CreateProgressText(wxWindow* panel, const wxString& key)
{
    // Every text made here gets the same id, so a panel with two lines has to tell them apart by
    // pointer, not by id.
    return new wxTrnspStaticText(panel, PROGRESS_TEXT_ID, key, wxGetTranslation(key), wxS("Dialogs"),
                                 wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
}

VDAnimateCtl* CreateProgressAnimation(wxWindow* panel, const wxString& stripPath)
{
    auto* animation = new VDAnimateCtl;
    if (!animation->Create(panel, wxID_ANY, stripPath, ANIMATION_FRAMES)) {
        // Create failed, so the control is deleted here and the caller gets null to test before
        // adding it to a sizer.
        delete animation;
        return nullptr;
    }
    return animation;
}

wxString GetProgressAnimationPath()
{
    return FindSkinGraphic(ANIMATION_STRIP);
}

void RunProgressAnimation(VDAnimateCtl* animation, bool run)
{
    if (!animation)
        return;
    if (run)
        animation->Play(ANIMATION_INTERVAL_MS);
    else
        animation->Stop();
}

VDBitmapButton* CreateStopButton(wxWindow* panel)
{
    return new VDBitmapButton(panel, PROGRESS_STOP_ID, FindSkinGraphic(wxS("treeprogr_btn_stop.png")));
}

// Hands back the button and the animation through the references and returns the row, which the
// caller still has to add to a sizer. The animation is set to null when its strip does not load.
wxSizer* CreateStopRow(wxWindow* panel, VDBitmapButton*& stopButton, VDAnimateCtl*& animation)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    stopButton = CreateStopButton(panel);
    row->Add(stopButton, 0, wxALIGN_CENTER_VERTICAL);
    animation = CreateProgressAnimation(panel, FindSkinGraphic(ANIMATION_STRIP));
    if (animation)
        row->Add(animation, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    return row;
}
