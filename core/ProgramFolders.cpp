/*
 * Works out the program's and the user's folders, makes files and folders in the temporary folder,
 * and moves, copies or deletes files and trees. User folders come from the platform layer and may
 * be empty; PicturesSubFolder, GetRecordingsFolder and GetDocumentsOrHomeFolder test for that
 * before building on them. The tree functions walk with JoinPath and call themselves for each
 * sub-folder, and the first failure ends the whole walk.
 */
#include "core/ProgramFolders.h"

#include "core/UserInterface.h"
#include "platform/KnownFolders.h"
#include "platform/Network.h"
#include "platform/Trash.h"

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Empty while no application object exists; the folders named after the application then lose
// their last part.
wxString GetAppName()
{
    const wxAppConsole* app = wxAppConsole::GetInstance();
    return app ? app->GetAppName() : wxString();
}

wxString WithoutTrailingSeparator(const wxString& path)
{
    wxString result = path;
    // The length test keeps the root folder "/" from becoming an empty path.
    if (result.length() > 1 && result.EndsWith(wxFILE_SEP_PATH))
        result.RemoveLast();
    return result;
}

// Makes missing parents as well. An existing folder keeps the mode it has, and a failure is passed
// over, so GetUserDataFolder and GetUserCacheFolder return their path even when the folder could
// not be made.
void MakeFolder(const wxString& folder, int mode)
{
    wxLogNull quiet;
    if (!folder.empty() && !wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, mode, wxPATH_MKDIR_FULL);
}

// Visible entries of one kind; symbolic links count as files, so a tree walk
// never leaves the tree it was given.
bool GetFirstEntry(const wxString& folder, int kind, wxString* name)
{
    wxDir dir(folder);
    // The folder is opened afresh on each call, so a caller that deletes what it is given gets the
    // next remaining entry each time.
    return dir.IsOpened() && dir.GetFirst(name, wxString(), kind | wxDIR_NO_FOLLOW);
}

wxString CommonAppDataFolder(const wxString* subFolder)
{
    wxString folder = WithoutTrailingSeparator(wxFileName::GetHomeDir()) + wxFILE_SEP_PATH + wxS(".") + GetAppName();
    if (subFolder) {
        // Cuts behind the last separator: /home/user/.app with the sub-folder "shared" becomes
        // /home/user/shared. With an empty one /home/user/ is left, and its separator is trimmed
        // below.
        const size_t cut = folder.find_last_of(wxFILE_SEP_PATH);
        folder = folder.substr(0, cut + 1) + *subFolder;
    }
    return WithoutTrailingSeparator(folder);
}

} // namespace

wxString GetProgramFolderPath(const wxString& name)
{
    const wxString exe = wxStandardPaths::Get().GetExecutablePath();
    const size_t cut = exe.find_last_of(wxFILE_SEP_PATH);
    // The cut keeps the separator, so name can be appended directly; without any separator in the
    // path the result is name alone.
    const wxString folder = cut == wxString::npos ? wxString() : exe.substr(0, cut + 1);
    return folder + name;
}

wxString ResolveProgramPath(const wxString& name, bool)
{
    return GetProgramFolderPath(name);
}

wxString JoinPath(const wxString& folder, const wxString& name)
{
    if (folder.empty())
        return wxFileName(name).GetFullPath();
    if (name.empty())
        return wxFileName(WithoutTrailingSeparator(folder)).GetFullPath();
    // Built as text so that a name holding sub-folders ("html/page.html") stays whole.
    const wxString base = folder.EndsWith(wxFILE_SEP_PATH) ? folder : folder + wxFILE_SEP_PATH;
    return wxFileName(base + name).GetFullPath();
}

wxString GetUserDataFolder()
{
    const wxString folder = JoinPath(platform::GetDataHome(), GetAppName());
    MakeFolder(folder, 0700);
    return folder;
}

wxString GetUserCacheFolder()
{
    const wxString folder = JoinPath(platform::GetCacheHome(), GetAppName());
    MakeFolder(folder, 0700);
    return folder;
}

wxString GetCommonAppDataFolder()
{
    return CommonAppDataFolder(nullptr);
}

wxString GetCommonAppDataFolder(const wxString& subFolder)
{
    return CommonAppDataFolder(&subFolder);
}

wxString MakeTempFilePath(const wxString& fileName, const wxString& prefix)
{
    const wxString ext = fileName.empty() ? wxString() : wxFileName(fileName).GetExt();
    const wxString suffix = ext.empty() ? wxString() : wxS(".") + ext;
    // The name returned is the file created: no second, empty file is left behind.
    wxCharBuffer path = (JoinPath(wxFileName::GetTempDir(), prefix + wxS("XXXXXX")) + suffix).fn_str();
    // The six X must stand directly before the suffix, whose length is given in bytes. For "a.jpg"
    // the pattern ends in zmXXXXXX.jpg and the length is 4.
    const int fd = mkstemps(path.data(), int(strlen(suffix.fn_str())));
    if (fd < 0)
        return wxString();
    close(fd);
    return wxString(path.data(), *wxConvFileName);
}

wxString MakeTempFolder()
{
    wxCharBuffer path = JoinPath(wxFileName::GetTempDir(), wxS("zmXXXXXX")).fn_str();
    // mkdtemp writes the final name into the buffer, so path holds the new folder's name from here
    // on.
    if (!mkdtemp(path.data()))
        return wxString();
    return wxString(path.data(), *wxConvFileName);
}

wxString GetProgramFilesFolder()
{
    return platform::GetInstallPrefix();
}

wxString GetMyDocumentsFolder()
{
    return platform::GetUserFolder(platform::UserFolder::Documents);
}

wxString GetDocumentsOrHomeFolder()
{
    const wxString documents = GetMyDocumentsFolder();
    // DirName followed by GetPath gives the home folder without a trailing separator.
    return documents.empty() ? wxFileName::DirName(wxFileName::GetHomeDir()).GetPath() : documents;
}

wxString GetMyPicturesFolder()
{
    return platform::GetUserFolder(platform::UserFolder::Pictures);
}

wxString PicturesSubFolder(const wxString& name)
{
    const wxString pictures = GetMyPicturesFolder();
    if (pictures.empty())
        return wxString();
    wxFileName folder = wxFileName::DirName(pictures);
    folder.AppendDir(name);
    return folder.GetPath();
}

wxString GetMyMusicFolder()
{
    return platform::GetUserFolder(platform::UserFolder::Music);
}

wxString GetRecordingsFolder()
{
    const wxString music = GetMyMusicFolder();
    if (music.empty())
        return music;
    const wxString folder = JoinPath(music, GetAppName());
    wxLogNull quiet;
    // Only the last level is made, so a missing music folder is not created here. The mode is cut
    // down by the user's umask, unlike the private 0700 of the data folder.
    if (wxFileName::DirExists(folder) || wxFileName::Mkdir(folder, 0777))
        return folder;
    return music;
}

wxString GetDesktopFolder()
{
    return platform::GetUserFolder(platform::UserFolder::Desktop);
}

wxString GetMyVideosFolder()
{
    return platform::GetUserFolder(platform::UserFolder::Videos);
}

wxString KeepFileAside(const wxString& path)
{
    const wxString base = path + wxS(".broken-") + wxDateTime::Now().FormatISODate();
    wxString aside = base;
    // Rename would silently replace a file of the same name, so a free one is sought first.
    // Without following links, a link whose target is gone also counts as taken.
    for (int n = 2; wxFileName::Exists(aside, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW); ++n)
        aside = wxString::Format(wxS("%s-%d"), base, n);
    return std::rename(path.fn_str(), aside.fn_str()) == 0 ? aside : wxString();
}

// Failures of the file operations are answers to the caller; the toolkit's
// own error log would show them to the user as well.

bool RemoveFile(const wxString& path)
{
    wxLogNull quiet;
    return wxRemoveFile(path);
}

bool MoveToRecycleBin(const wxString& path)
{
    return platform::MoveToTrash(path);
}

bool DeleteFolderTree(const wxString& folder)
{
    wxLogNull quiet;
    if (!wxFileName::DirExists(folder))
        return false;
    wxString name;
    // Each pass deletes the entry it was given or returns, so the loop ends. Links to folders are
    // among the files and go here, before the loop below descends into real folders.
    while (GetFirstEntry(folder, wxDIR_FILES, &name))
        if (!wxRemoveFile(JoinPath(folder, name)))
            return false;
    while (GetFirstEntry(folder, wxDIR_DIRS, &name))
        if (!DeleteFolderTree(JoinPath(folder, name)))
            return false;
    // Succeeds only for an empty folder, which is why the content goes first. A failure part way
    // leaves the entries already removed gone.
    return wxRmdir(folder);
}

bool CopyFolderTree(const wxString& source, const wxString& target)
{
    wxLogNull quiet;
    if (!wxFileName::DirExists(source))
        return false;
    // Makes one level only: the parent of target must exist. In the recursion it does, as the
    // outer call has made it.
    if (!wxFileName::DirExists(target) && !wxFileName::Mkdir(target, wxS_DIR_DEFAULT))
        return false;
    wxDir dir(source);
    if (!dir.IsOpened())
        return false;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_NO_FOLLOW); more; more = dir.GetNext(&name))
        if (!wxCopyFile(JoinPath(source, name), JoinPath(target, name), true))
            return false;
    // GetFirst starts the listing again on the same open folder, this time for sub-folders.
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_DIRS | wxDIR_NO_FOLLOW); more; more = dir.GetNext(&name))
        if (!CopyFolderTree(JoinPath(source, name), JoinPath(target, name)))
            return false;
    return true;
}

bool IsInternetAvailable()
{
    return platform::IsNetworkAvailable();
}

bool OpenUrlInBrowser(const wxString& url)
{
    // The link is not tried at all while the network is down.
    return IsInternetAvailable() && OpenLink(url);
}
