#pragma once
// A photo envelope over a real library of JPEGs made by ImageMagick and, when
// asked, dated by exiv2, in a private home.

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/ThreadRegistry.h"
#include "library/NodeDB.h"
#include "tests/core/Sandbox.h"
#include "tests/views/ViewFixture.h"
#include "views/PhotoEnvelope.h"

#include <wx/dir.h>
#include <wx/log.h>

#include <memory>
#include <vector>

namespace test {

class PhotoLibraryFixture : public EnvelopeFixture
{
protected:
    // The envelope of the skin's "PhotoEnvelope" in the frame, active.
    void MakeEnvelope(const wxSize& size = wxSize(600, 420))
    {
        m_envelope = new PhotoEnvelope(m_frame, wxID_ANY, wxDefaultPosition, size);
        m_envelope->Activate();
    }
    // The envelope goes before the library whose list it shows, with the
    // loader's notices queued to it; the loader stops first, as the frame's
    // close stops every thread before its windows go, so that it never posts
    // to the destroyed envelope. What the code logs goes to the test's
    // output, not to a box that would wait inside a modal run. The single
    // view's loads, which it lets go of without waiting, end before the
    // nodes they read go.
    void TearDown() override
    {
        if (m_library)
            m_library->StopLoaders();
        m_threads.StopAllThreads(false);
        if (m_envelope)
            m_envelope->Destroy();
        m_envelope = nullptr;
        EnvelopeFixture::TearDown();
        wxLog::SetActiveTarget(m_previousLog);
    }

    // count JPEGs of the size, each a different gradient; with dates (exiv2's
    // "YYYY:MM:DD HH:MM:SS", one per photo) their EXIF DateTimeOriginal.
    void MakePhotos(int count, const wxString& size = wxS("80x60"), const std::vector<wxString>& dates = {})
    {
        wxString command = wxString::Format(
            wxS("cd '%s' && for i in $(seq 1 %d); do convert -size %s "
                "gradient:\"rgb($(expr $i %% 32 \\* 8),90,30)\"-navy -quality 85 $(printf photo%%04d.jpg $i) "
                "|| exit 1; done"),
            m_media.Path(), count, size);
        for (size_t i = 0; i < dates.size(); ++i)
            command += wxString::Format(wxS(" && exiv2 -M'set Exif.Photo.DateTimeOriginal %s' photo%04d.jpg"), dates[i],
                                        static_cast<int>(i) + 1);
        EXPECT_EQ(RunShell(command), 0) << command;
    }

    // The photos of the media folder in a new library; its photo list once
    // its scan has read them.
    ContentList* LoadLibrary()
    {
        m_library = std::make_unique<NodeDB>();
        m_library->SetName(wxS("My Computer"));
        wxArrayString files;
        wxDir::GetAllFiles(m_media.Path(), &files, wxS("*.jpg"));
        files.Sort();
        m_paths.clear();
        for (const wxString& file : files) {
            EXPECT_NE(m_library->AddPhotoFile(file, false), nullptr) << file;
            m_paths.push_back(file);
        }
        ContentList* list = m_library->LoadPhotos(m_envelope);
        const int count = static_cast<int>(files.size());
        EXPECT_TRUE(PumpUntil([&] { return list->GetCount() == count && !m_library->IsLoading(); }));
        return list;
    }

    ContentList* MakeLibrary(int count, const wxString& size = wxS("80x60"), const std::vector<wxString>& dates = {})
    {
        MakePhotos(count, size, dates);
        return LoadLibrary();
    }

    HomeSandbox m_sandbox;
    ThreadRegistry m_threads;
    TempDir m_media;
    RecordingUserInterface m_ui;
    std::unique_ptr<NodeDB> m_library;
    std::vector<wxString> m_paths;
    PhotoEnvelope* m_envelope = nullptr;
    wxLogStderr m_log;
    wxLog* m_previousLog = wxLog::SetActiveTarget(&m_log);
};

} // namespace test
