#pragma once
// Loads one photo's full image through its node on a worker thread, so that
// no picture holds the window or an end request: a huge, damaged or hostile
// file costs this thread's time, and a stop cuts its decode short (see
// core/JpegDecodeWatch.h). The result goes back to the single photo view on
// the GUI thread (SinglePhotoControl::TakeFullImage) through the load's
// handover, unless the view let go of it meanwhile.

#include "core/VDThread.h"

#include <wx/string.h>

#include <atomic>
#include <memory>
#include <mutex>

class JPEGFile;
class SinglePhotoControl;
class ZoltNode;

struct FullImageResult
{
    // Null when the load failed.
    std::unique_ptr<JPEGFile> file;
    // Why it failed, in the load's own words (its last error message).
    wxString failure;
};

// What one load shares with the view that asked for it. The view lets go of
// a load it no longer wants (Abandon, GUI thread): the thread then stops as
// soon as it can and never touches the view again, so the view need not
// wait for it.
class FullImageHandover
{
public:
    explicit FullImageHandover(SinglePhotoControl* view);
    void Abandon();
    bool IsAbandoned() const;
    // Queues the result for the view's TakeFullImage unless abandoned.
    void Hand(const std::shared_ptr<FullImageHandover>& self, const std::shared_ptr<FullImageResult>& result);

private:
    std::mutex m_lock;
    std::atomic<SinglePhotoControl*> m_view;
};

class FullImageThread : public VDThread
{
public:
    FullImageThread(std::shared_ptr<FullImageHandover> handover, ZoltNode* node, const wxString& path,
                    const wxString& mimeType);

    bool IsUsingNode(const ZoltNode* node) const override;
    // Also once the view let go of the load.
    bool TestDestroy() override;

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    std::shared_ptr<FullImageHandover> m_handover;
    ZoltNode* m_node;
    wxString m_path;
    wxString m_mimeType;
};
