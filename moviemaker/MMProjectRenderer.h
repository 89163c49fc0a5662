#pragma once
// Turns a movie project into a movie file, and previews one item at a time
// in a window. Every failing step throws MMProjectRendererException with a
// fixed English message. The movie-maker window makes one with Create when it
// opens and deletes it when it closes. GUI thread.

#include <wx/datetime.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class MMContentItemBase;
class MMProject;
class wxImage;
class wxWindow;

class MMProjectRenderer
{
public:
    class MMProjectRendererException
    {
    public:
        explicit MMProjectRendererException(const wxString& message) : m_message(message) {}
        const wxString& GetMessage() const { return m_message; }

    private:
        wxString m_message;
    };

    // Preview states.
    enum State
    {
        STATE_STOPPED = 0,
        STATE_PAUSED = 1,
        STATE_RUNNING = 2
    };

    // The caller's to delete.
    static MMProjectRenderer* Create();
    // Photos as they are seen, and none past the decoding ceilings.
    static bool ReadPhoto(const wxString& file, wxImage& image);

    MMProjectRenderer() = default;
    virtual ~MMProjectRenderer() = default;
    MMProjectRenderer(const MMProjectRenderer&) = delete;
    MMProjectRenderer& operator=(const MMProjectRenderer&) = delete;

    // Photos, text slides and clips end to end; returns once the file is
    // complete, which appears under path only then.
    virtual void RenderProject(MMProject* project, wxString path) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    // A State.
    virtual int GetState() = 0;
    // Within the item.
    virtual void SetPosition(const wxTimeSpan& position) = 0;
    virtual wxTimeSpan GetPosition() = 0;
    // Shows the preview and receives its end (a click with id 6276).
    virtual wxWindow* GetOwnerWindow() { return m_ownerWindow; }
    virtual void SetOwnerWindow(wxWindow* window) { m_ownerWindow = window; }
    virtual void SetWindowSize(const wxSize& size) = 0;
    virtual wxSize GetWindowSize() = 0;
    virtual bool IsFullScreen() = 0;
    virtual void SetFullScreen(bool on) = 0;
    // Not the renderer's; null for none.
    virtual MMContentItemBase* GetItem() { return m_item; }
    virtual void SetItem(MMContentItemBase* item) { m_item = item; }

private:
    wxWindow* m_ownerWindow = nullptr;
    MMContentItemBase* m_item = nullptr;
};
