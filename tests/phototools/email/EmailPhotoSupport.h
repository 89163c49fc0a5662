#pragma once
// What the e-mail tests share: photos made by ImageMagick with EXIF written
// by exiv2, a node that can hold the resizing thread inside one photo's
// load, and the shape of the copies as independent tools read them.

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/VDThread.h"
#include "tests/common/TestSupport.h"
#include "tests/core/TestNode.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <atomic>
#include <memory>
#include <vector>

namespace test {

// A JPEG of the size carrying an EXIF maker, made by convert and exiv2.
inline bool MakeExifJpeg(const wxString& path, int width, int height)
{
    return RunShell(wxString::Format(wxS("convert -size %dx%d gradient:red-navy %s && "
                                         "exiv2 -M'set Exif.Image.Make ZoltTest' %s"),
                                     width, height, ShellQuote(path), ShellQuote(path))) == 0;
}

// "JPEG 640x480", as ImageMagick reads the file.
inline wxString ImageShape(const wxString& path)
{
    return CaptureShell(wxS("identify -format '%m %wx%h' ") + ShellQuote(path) + wxS(" 2>&1"));
}

// What exiv2 lists of the file's metadata; empty for none.
inline wxString ExifListing(const wxString& path)
{
    return CaptureShell(wxS("exiv2 -q -pa ") + ShellQuote(path) + wxS(" 2>/dev/null"));
}

// A node whose loads of the held paths wait, the k-th of them (from 1)
// until k loads were released or the loading thread is asked to stop.
class GatedNode : public TestNode
{
public:
    bool LoadFullImage(JPEGFile* holder, const wxString& path, const wxString& mimeType) override
    {
        for (size_t k = 0; k < heldPaths.size(); ++k) {
            if (path != heldPaths[k])
                continue;
            entered = static_cast<int>(k) + 1;
            auto* thread = dynamic_cast<VDThread*>(wxThread::This());
            while (released.load() <= static_cast<int>(k) && !(thread && thread->TestDestroy()))
                wxMilliSleep(1);
            break;
        }
        return TestNode::LoadFullImage(holder, path, mimeType);
    }

    std::vector<wxString> heldPaths;
    std::atomic<int> entered{0};
    std::atomic<int> released{0};
};

// A stand-in xdg-email first on PATH that records the arguments of its last
// call, one per line, counts its calls, and exits with the code in
// ZM_STUB_EXIT.
class MailComposerStub
{
public:
    MailComposerStub() : m_path(wxGetenv(wxS("PATH")))
    {
        const wxString stub = m_dir.File(wxS("xdg-email"));
        wxFFile(stub, wxS("w")).Write(wxS("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$ZM_STUB_LOG\"\n"
                                          "echo called >> \"$ZM_STUB_LOG.calls\"\n"
                                          "exit ${ZM_STUB_EXIT:-0}\n"));
        RunShell(wxS("chmod 755 ") + ShellQuote(stub));
        wxSetEnv(wxS("PATH"), m_dir.Path() + wxS(":") + m_path);
        wxSetEnv(wxS("ZM_STUB_LOG"), Log());
    }
    ~MailComposerStub()
    {
        wxSetEnv(wxS("PATH"), m_path);
        wxUnsetEnv(wxS("ZM_STUB_LOG"));
        wxUnsetEnv(wxS("ZM_STUB_EXIT"));
    }
    MailComposerStub(const MailComposerStub&) = delete;
    MailComposerStub& operator=(const MailComposerStub&) = delete;

    wxString Log() const { return m_dir.File(wxS("arguments")); }
    wxArrayString Arguments() const
    {
        return wxSplit(ReadAll(Log()).BeforeLast(wxS('\n')), wxS('\n'), 0);
    }
    int Calls() const { return static_cast<int>(ReadAll(Log() + wxS(".calls")).Freq(wxS('\n'))); }
    const TempDir& Dir() const { return m_dir; }

private:
    static wxString ReadAll(const wxString& path)
    {
        wxString text;
        wxFFile file;
        if (wxFileExists(path) && file.Open(path, wxS("r")))
            file.ReadAll(&text);
        return text;
    }

    TempDir m_dir;
    wxString m_path;
};

// A list of the node over the photos, owning them, all selected.
inline std::unique_ptr<ContentList> MakePhotoList(ZoltNode* node, const std::vector<wxString>& paths)
{
    auto list = std::make_unique<ContentList>(node);
    list->SetMediaType(1);
    list->SetOwnsItems(true);
    for (const wxString& path : paths) {
        auto* photo = new CIPhoto(path);
        photo->SetSelected(true);
        list->Append(photo, true);
    }
    return list;
}

} // namespace test
