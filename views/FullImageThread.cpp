/*
 * Runs one image load on a worker thread and passes the outcome to the GUI thread. The handover's
 * view pointer is both the target of the result and the stop flag: Abandon clears it, and the
 * thread tests it while it works and before it answers.
 */
#include "views/FullImageThread.h"

#include "core/JPEGFile.h"
#include "core/LastErrorLog.h"
#include "core/ZoltNode.h"
#include "views/SinglePhotoControl.h"

#include <wx/image.h>

FullImageHandover::FullImageHandover(SinglePhotoControl* view)
    : m_view(view)
{
}

void FullImageHandover::Abandon()
{
    // Waits for a Hand in progress, so that once this returns no further call is queued to the
    // view.
    std::lock_guard<std::mutex> hold(m_lock);
    m_view = nullptr;
}

bool FullImageHandover::IsAbandoned() const
{
    // Reads without the lock, so the answer can be outdated at once; Hand therefore tests again
    // under it.
    return m_view.load() == nullptr;
}

void FullImageHandover::Hand(const std::shared_ptr<FullImageHandover>& self,
                             const std::shared_ptr<FullImageResult>& result)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (SinglePhotoControl* view = m_view.load())
        view->CallAfter(&SinglePhotoControl::TakeFullImage, self, result);
}

FullImageThread::FullImageThread(std::shared_ptr<FullImageHandover> handover, ZoltNode* node, const wxString& path,
                                 const wxString& mimeType)
    : m_handover(std::move(handover))
    , m_node(node)
    , m_path(path.Clone())
    , m_mimeType(mimeType.Clone())
{
}

bool FullImageThread::IsUsingNode(const ZoltNode* node) const
{
    return node == m_node;
}

bool FullImageThread::TestDestroy()
{
    return VDThread::TestDestroy() || m_handover->IsAbandoned();
}

wxThread::ExitCode FullImageThread::Entry()
{
    auto result = std::make_shared<FullImageResult>();
    result->file = std::make_unique<JPEGFile>();
    bool loaded;
    {
        // Told by the view in its status line, not in a box.
        LastErrorLog failures;
        // A load reported as good still counts as failed without a valid image.
        loaded = m_node->LoadFullImage(result->file.get(), m_path, m_mimeType) && result->file->GetImage() &&
                 result->file->GetImage()->IsOk();
        // Must be read before the log goes out of scope.
        result->failure = failures.GetLastError();
    }
    // A load cut short by a stop still answers the view that waits for it.
    if (m_handover->IsAbandoned())
        return nullptr;
    // A failed load is handed over too, with a null file and the reason.
    if (!loaded)
        result->file.reset();
    m_handover->Hand(m_handover, result);
    return nullptr;
}

void FullImageThread::OnExit()
{
    LeaveRegistry();
}
