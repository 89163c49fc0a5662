#pragma once
// The e-mail attachments: JPEG copies of photos shrunk to the chosen size
// ("/PictureScaling", read when the run is made), without any of the
// photos' metadata, written into one private folder per run on a worker
// thread. A photo whose picture cannot be loaded is left out and the run
// goes on. The sink receives wxEVT_RESIZE_PICTURES_PROGRESS after each photo
// and wxEVT_RESIZE_PICTURES_DONE when the thread ends, also after a stop;
// both carry the run's number as their int.

#include "core/VDThread.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>

#include <memory>

class ContentList;

class ResizePicturesThread : public VDThread
{
public:
    // Size choices; any other value gives full-size copies too.
    enum { SIZE_SMALL, SIZE_MEDIUM, SIZE_LARGE, SIZE_ORIGINAL };

    // Takes the items over (loading a picture changes its item, so the
    // thread gets copies of its own) and appends the paths of the written
    // copies, which lie in folder, to output. GUI thread.
    ResizePicturesThread(std::unique_ptr<ContentList> items, wxEvtHandler* sink, wxArrayString* output,
                         int sizeChoice, const wxString& folder, int run);
    ~ResizePicturesThread() override;

    // The width and height limits of a size choice; 0 x 0 (no scaling) for
    // the full size and for sizes the configuration lacks.
    static void ReadSize(int sizeChoice, int& width, int& height);

    virtual void PostProgress();

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    // A new path in the folder for the copy of the number-th photo: "Photo 1.jpg".
    wxString MakeCopyPath(int number) const;
    void Post(const wxEventType& type);

    std::unique_ptr<ContentList> m_items;
    wxEvtHandler* m_sink;
    wxArrayString* m_output;
    wxString m_folder;
    int m_width = 0;
    int m_height = 0;
    int m_run;
};

// One page's resizing: the running thread, the folder of its copies and the
// files written. At most one run at a time; a run that is cancelled, or the
// object going, stops the thread and deletes the copies. GUI thread.
class PictureResize
{
public:
    PictureResize() = default;
    ~PictureResize();
    PictureResize(const PictureResize&) = delete;
    PictureResize& operator=(const PictureResize&) = delete;

    // Starts a run over clones of the items, reporting to sink. False when
    // one runs already, or no folder or thread could be made.
    bool Start(const ContentList& items, int sizeChoice, wxEvtHandler* sink);
    bool IsRunning() const { return m_thread != nullptr; }
    // Stops the running thread (returns once it has ended) and deletes what
    // it wrote; its done event is then no longer this run's.
    void Cancel();
    // Whether a progress or done event belongs to the running run. A done
    // event that does ends the run; the files stay until taken or deleted.
    bool IsCurrent(const wxCommandEvent& event) const;
    void Finish() { m_thread = nullptr; }

    // The number of photos the run was started over.
    int GetPhotoCount() const { return m_photoCount; }
    const wxArrayString& GetFiles() const { return m_files; }
    const wxString& GetFolder() const { return m_folder; }
    // Hands the copies on to a reader that needs them later: they stay on
    // disk, forgotten here.
    void KeepCopies();
    // Deletes the copies and their folder.
    void DeleteCopies();

private:
    ResizePicturesThread* m_thread = nullptr;
    wxArrayString m_files;
    wxString m_folder;
    int m_run = 0;
    int m_photoCount = 0;
};
