#pragma once
// An opened library over a copy of the installed template, with a folder for
// the media files of a test.

#include "tests/core/LibraryFixture.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace test {

class TablesFixture : public LibraryFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(m_library.Open()); }

    int Count(const wxString& table)
    {
        return m_library.GetConnection()->ExecuteScalar(wxS("SELECT count(*) FROM ") + table);
    }
    // What the sqlite3 command-line reader prints for query on the library file.
    wxString Cli(const wxString& query)
    {
        return CaptureShell(wxString::Format("sqlite3 %s %s", ShellQuote(m_library.GetUserPath()), ShellQuote(query)));
    }
    // A JPEG of about the given size (noise compresses badly), with the
    // photo's own date when one is given.
    wxString MakeJpeg(const wxString& name, int side, const wxString& dateTaken = wxString())
    {
        const wxString path = m_media.File(name);
        EXPECT_EQ(RunShell(wxString::Format("convert -size %dx%d xc:gray +noise Random -quality 90 %s", side, side,
                                            ShellQuote(path))),
                  0);
        if (!dateTaken.empty()) {
            EXPECT_EQ(RunShell(wxString::Format("exiftool -q -overwrite_original -DateTimeOriginal=%s %s",
                                                ShellQuote(dateTaken), ShellQuote(path))),
                      0);
        }
        return path;
    }

    // A path under the media folder; its folders are made.
    wxString MediaPath(const wxString& relativePath)
    {
        const wxString path = m_media.Path() + wxS("/") + relativePath;
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        return path;
    }
    // A copy of a media fixture under the media folder.
    wxString CopyMedia(const wxString& fixture, const wxString& relativePath)
    {
        const wxString path = MediaPath(relativePath);
        EXPECT_TRUE(wxCopyFile(test::FixturePath(fixture), path));
        return path;
    }
    // A file of the given length that takes no disk space.
    wxString MakeSparseFile(const wxString& relativePath, wxFileOffset length)
    {
        const wxString path = MediaPath(relativePath);
        EXPECT_EQ(RunShell(wxString::Format("truncate -s %lld %s", static_cast<long long>(length), ShellQuote(path))), 0);
        return path;
    }
    // The first bytes of a fixture: a file the tables accept but below 10240 bytes.
    wxString MakeSmallCopy(const wxString& fixture, const wxString& relativePath, int length)
    {
        const wxString path = MediaPath(relativePath);
        EXPECT_EQ(RunShell(wxString::Format("head -c %d %s > %s", length, ShellQuote(test::FixturePath(fixture)),
                                            ShellQuote(path))),
                  0);
        return path;
    }

    LibraryDatabase m_library;
    TempDir m_media;
};

} // namespace test
