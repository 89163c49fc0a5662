#pragma once
// The photo tools over a real library: copies of the EXIF fixture photo in
// the media folder, added to a library node, and what exiv2 and the sqlite3
// program read back from them.

#include "core/GraphicsFolder.h"
#include "core/ProgramFolders.h"
#include "library/NodeDB.h"
#include "tests/phototools/ShownParentFixture.h"

#include <wx/filename.h>

namespace test {

class PhotoToolFixture : public ShownParentFixture
{
protected:
    ZoltNode* MakeLibraryNode() override { return new NodeDB; }

    void SetUp() override
    {
        ShownParentFixture::SetUp();
        SetGraphicsFolderInstance(&m_folder);
    }

    void TearDown() override
    {
        ShownParentFixture::TearDown();
        SetGraphicsFolderInstance(nullptr);
    }

    NodeDB* Library() const { return static_cast<NodeDB*>(m_library); }

    // A copy of the EXIF fixture named name in the media folder, added to
    // the library, then made random bytes when broken; its path.
    wxString AddPhoto(const wxString& name, bool broken = false)
    {
        const wxString path = m_media.File(name);
        EXPECT_TRUE(wxCopyFile(FixturePath(wxS("photo_exif.jpg")), path));
        EXPECT_TRUE(Library()->AddPhotoFile(path, false)) << path;
        if (broken) {
            EXPECT_EQ(0, RunShell(wxS("head -c 4096 /dev/urandom > ") + ShellQuote(path)));
        }
        return path;
    }

    // The library's photos in the order added, the first current.
    ContentList* Photos()
    {
        ContentList* photos = Library()->GetContentList(1);
        if (photos->GetCurrent() < 0 && photos->GetCount() > 0)
            photos->SetCurrent(0);
        return photos;
    }

    // "md5 mtime" of a file.
    static wxString Fingerprint(const wxString& path)
    {
        return CaptureShell(wxS("md5sum < ") + ShellQuote(path) + wxS(" && stat -c %Y ") + ShellQuote(path));
    }

    static wxString Exiv2(const wxString& path, const wxString& key)
    {
        return CaptureShell(wxS("exiv2 -q -K ") + key + wxS(" -Pv ") + ShellQuote(path) + wxS(" 2>/dev/null"));
    }

    static wxString Row(const wxString& column, const wxString& path)
    {
        const wxString database = JoinPath(GetUserDataFolder(), wxS("Trovanel.db"));
        wxString quoted = path;
        quoted.Replace(wxS("'"), wxS("''"));
        return CaptureShell(wxS("sqlite3 ") + ShellQuote(database) + wxS(" ") +
                            ShellQuote(wxS("SELECT ") + column + wxS(" FROM PICTURES WHERE PictureFilePath = '") + quoted +
                                       wxS("'")));
    }

    GraphicsFolder m_folder;
};

} // namespace test
