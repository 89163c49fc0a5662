#pragma once
// The panel under the node tree that shows a folder import, getting media
// from a device or copying to a device: the operation's title, the folder
// being scanned and one count row per media type of the run. The running
// thread posts to it as its event sink; the done events it does not handle
// travel on to the main frame. The node tree shows and hides it and attaches
// the running thread, which the panel does not own. GUI thread.

#include <wx/window.h>

class ProgressData;
class VDAnimateCtl;
class VDBitmapButton;
class VDThread;
class wxFlexGridSizer;
class wxTrnspStaticText;

class ImportProgress : public wxWindow
{
public:
    ImportProgress() = default;
    ImportProgress(wxWindow* parent, wxWindowID id);

    // The title line, for example "Scanning...".
    void SetStatusText(const wxString& text);
    // Empties the counts. With data, shows the count rows of its media types
    // in the order photos, audio, videos; with null only the counts change.
    void Start(const ProgressData* data);

    // The thread the stop button stops; null when none.
    void SetThread(VDThread* thread) { m_thread = thread; }
    VDThread* GetThread() const { return m_thread; }

    bool Show(bool show = true) override;

protected:
    wxSize DoGetBestSize() const override;

private:
    enum Row
    {
        ROW_PHOTOS,
        ROW_VIDEOS,
        ROW_AUDIO,
        ROW_COUNT
    };

    void AddRow(Row row);

    void OnStop(wxCommandEvent& event);
    void OnScanning(wxCommandEvent& event);
    void OnCounts(wxCommandEvent& event);
    void OnRefreshView(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    wxTrnspStaticText* m_title = nullptr;
    wxTrnspStaticText* m_status = nullptr;
    wxTrnspStaticText* m_labels[ROW_COUNT] = {};
    wxTrnspStaticText* m_counts[ROW_COUNT] = {};
    VDBitmapButton* m_stopButton = nullptr;
    VDAnimateCtl* m_animation = nullptr;
    wxFlexGridSizer* m_grid = nullptr;
    VDThread* m_thread = nullptr;
    // A refresh of the current view waits in the queue.
    bool m_refreshQueued = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ImportProgress);
    wxDECLARE_EVENT_TABLE();
};
