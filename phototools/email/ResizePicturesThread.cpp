/*
 * Makes scaled JPEG copies of photos on a worker thread, in a temporary folder. PictureResize
 * starts the thread with clones of the photos, and owns the folder and the list of paths that the
 * thread fills. The thread posts a progress event per photo and a done event at its end, each
 * carrying the run number by which IsCurrent tells old events from new ones. The list has no lock,
 * so it is to be read only after the done event or once the thread was stopped.
 */
#include "phototools/email/ResizePicturesThread.h"

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/JPEGFile.h"
#include "core/PictureSizing.h"
#include "core/ProgramFolders.h"
#include "core/ThreadRegistry.h"

#include <wx/config.h>
#include <wx/event.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <atomic>

namespace {

const char* const WIDTH_ENTRIES[] = {"SmallWidth", "MediumWidth", "LargeWidth"};
const char* const HEIGHT_ENTRIES[] = {"SmallHeight", "MediumHeight", "LargeHeight"};

} // namespace

ResizePicturesThread::ResizePicturesThread(std::unique_ptr<ContentList> items, wxEvtHandler* sink,
                                           wxArrayString* output, int sizeChoice, const wxString& folder, int run)
    : m_items(std::move(items)), m_sink(sink), m_output(output), m_folder(folder), m_run(run)
{
    ReadSize(sizeChoice, m_width, m_height);
}

ResizePicturesThread::~ResizePicturesThread() = default;

void ResizePicturesThread::ReadSize(int sizeChoice, int& width, int& height)
{
    // The original size, an unknown choice and a missing width all leave 0 x 0; a missing height
    // alone leaves the width with height 0.
    width = height = 0;
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config || sizeChoice < SIZE_SMALL || sizeChoice > SIZE_LARGE)
        return;
    long value = 0;
    if (!config->Read(wxString(wxS("/PictureScaling/")) + WIDTH_ENTRIES[sizeChoice], &value))
        return;
    width = static_cast<int>(value);
    if (config->Read(wxString(wxS("/PictureScaling/")) + HEIGHT_ENTRIES[sizeChoice], &value))
        height = static_cast<int>(value);
}

void ResizePicturesThread::PostProgress()
{
    Post(wxEVT_RESIZE_PICTURES_PROGRESS);
}

void ResizePicturesThread::Post(const wxEventType& type)
{
    if (!m_sink)
        return;
    auto* event = new wxCommandEvent(type, wxID_ANY);
    event->SetInt(m_run);
    // QueueEvent may be called from a worker thread and takes over the event, so it is not deleted
    // here.
    m_sink->QueueEvent(event);
}

wxString ResizePicturesThread::MakeCopyPath(int number) const
{
    // Named by number, never after the photo: the mail program's command
    // line carries the name, and a photo's name is anyone's text.
    const wxString name = wxString::Format(wxS("Photo %d"), number);
    wxString path = JoinPath(m_folder, name + wxS(".jpg"));
    // For photo 3 the first try is "Photo 3.jpg", then "Photo 3-2.jpg", then "Photo 3-3.jpg",
    // until a name is free.
    for (int n = 2; wxFileName::Exists(path); ++n)
        path = JoinPath(m_folder, wxString::Format(wxS("%s-%d.jpg"), name, n));
    return path;
}

wxThread::ExitCode ResizePicturesThread::Entry()
{
    if (!m_items)
        return nullptr;
    for (int i = 0; i < m_items->GetCount(); ++i) {
        if (TestDestroy())
            return nullptr;
        auto* photo = dynamic_cast<CIPhoto*>(m_items->GetItem(i));
        std::unique_ptr<wxImage> scaled;
        if (photo && photo->LoadFullImage() && photo->GetFullImage())
            scaled.reset(CreateScaledImageCopy(*photo->GetFullImage(), m_width, m_height));
        // Freed before the next photo is loaded, so that full-size images do not pile up in
        // memory.
        if (photo)
            photo->FreeFullImage();
        if (TestDestroy())
            return nullptr;
        if (scaled) {
            // A file of its own without the photo's segments: nothing of
            // where or with what the photo was taken goes out with it.
            const wxString path = MakeCopyPath(i + 1);
            JPEGFile plain;
            const bool saved = plain.SaveImage(scaled.get(), path);
            // A copy saved just before a stop is not listed, but it goes with the folder in
            // DeleteCopies.
            if (TestDestroy())
                return nullptr;
            if (saved)
                m_output->Add(path);
        }
        // Posted for failed photos too: of three photos with one unreadable, three progress events
        // come but only two paths are listed.
        PostProgress();
    }
    return nullptr;
}

void ResizePicturesThread::OnExit()
{
    // Runs after a stop as well, so a cancelled run also posts a done event.
    Post(wxEVT_RESIZE_PICTURES_DONE);
    LeaveRegistry();
}

PictureResize::~PictureResize()
{
    // The thread writes into m_files through a pointer, so it must end before this object does.
    Cancel();
}

bool PictureResize::Start(const ContentList& items, int sizeChoice, wxEvtHandler* sink)
{
    if (m_thread)
        return false;
    // Shared by all PictureResize objects, so no two of them give out the same run number.
    static std::atomic<int> lastRun{0};
    m_files.clear();
    m_folder = MakeTempFolder();
    if (m_folder.empty())
        return false;
    auto copies = std::make_unique<ContentList>(items.GetOwner());
    copies->SetOwnsItems(true);
    copies->SetMediaType(items.GetMediaType());
    // The thread gets clones of its own, so loading and freeing full images does not touch the
    // caller's items.
    for (int i = 0; i < items.GetCount(); ++i)
        copies->Append(items.GetItem(i)->Clone(), false);
    m_run = ++lastRun;
    m_photoCount = items.GetCount();
    m_thread = new ResizePicturesThread(std::move(copies), sink, &m_files, sizeChoice, m_folder, m_run);
    if (!m_thread->Start()) {
        m_thread = nullptr;
        DeleteCopies();
        return false;
    }
    return true;
}

void PictureResize::Cancel()
{
    if (!m_thread)
        return;
    // The thread is stopped before the copies are deleted, or it could still add files and paths
    // during the deletion.
    if (ThreadRegistry* registry = GetThreadRegistry())
        registry->StopThread(m_thread);
    m_thread = nullptr;
    DeleteCopies();
}

bool PictureResize::IsCurrent(const wxCommandEvent& event) const
{
    // If run 4 was cancelled and run 5 is going, a late event with 4 is refused; with no run at
    // all, every event is.
    return m_thread && event.GetInt() == m_run;
}

void PictureResize::KeepCopies()
{
    // Forgets the files without deleting them, so a later DeleteCopies finds nothing and the mail
    // program can still read them.
    m_files.clear();
    m_folder.clear();
}

void PictureResize::DeleteCopies()
{
    for (const wxString& file : m_files)
        RemoveFile(file);
    m_files.clear();
    if (!m_folder.empty())
        DeleteFolderTree(m_folder);
    m_folder.clear();
}
