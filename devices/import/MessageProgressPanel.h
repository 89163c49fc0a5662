#pragma once
// Base of the progress panels that show one message over the busy
// animation (web sign-in and loading, e-mail sending). The main frame shows
// and hides them and forwards the events they show. GUI thread.

#include <wx/panel.h>

class VDAnimateCtl;
class wxTrnspStaticText;

class MessageProgressPanel : public wxPanel
{
public:
    MessageProgressPanel() = default;

    bool Show(bool show = true) override;

    const wxTrnspStaticText* GetMessageLine() const { return m_message; }

protected:
    bool Create(wxWindow* parent, wxWindowID id, const wxString& name, const wxString& messageKey);

    // The message becomes the translated format filled with the event's
    // string; the panel is laid out again.
    void ShowEventMessage(const wxString& format, const wxCommandEvent& event);

private:
    wxTrnspStaticText* m_message = nullptr;
    VDAnimateCtl* m_animation = nullptr;

    wxDECLARE_ABSTRACT_CLASS(MessageProgressPanel);
};
