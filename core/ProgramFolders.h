#pragma once
// The program's places and the few file and shell operations every part of
// the program shares. Stateless; callable from any thread unless noted.

#include <wx/string.h>

// The folder of the running executable, ending in a separator, followed by name.
wxString GetProgramFolderPath(const wxString& name = wxString());
// A configured folder entry (under "/Paths") resolved against the program
// folder. The flag is kept for callers and has no effect.
wxString ResolveProgramPath(const wxString& name, bool flag = false);
// folder and name joined by one separator.
wxString JoinPath(const wxString& folder, const wxString& name);

// The user's own data folder ($XDG_DATA_HOME/<application name>), without a
// trailing separator; created private to the user (0700) when missing, as it
// holds the configuration with saved logins.
wxString GetUserDataFolder();
// $XDG_CACHE_HOME/<AppName>, made private (0700) when missing.
wxString GetUserCacheFolder();
// The application's folder for data shared by all users, where an installer
// leaves its record: ~/.<application name>; with a sub-folder, that sub-folder
// beside it in place of the application name (an empty sub-folder gives the
// home folder itself). Only named, never created: the program reads there.
wxString GetCommonAppDataFolder();
wxString GetCommonAppDataFolder(const wxString& subFolder);

// A new file name in the temporary folder carrying the extension of fileName.
// The file is created empty to reserve the name; the caller overwrites it.
// Its name starts with prefix. Empty when no file could be created.
wxString MakeTempFilePath(const wxString& fileName, const wxString& prefix = wxS("zm"));
// A new folder in the temporary folder that only the user may enter (0700);
// empty when none could be made.
wxString MakeTempFolder();

// The user's folders; empty when the desktop names none.
wxString GetProgramFilesFolder();
wxString GetMyDocumentsFolder();
wxString GetMyPicturesFolder();
wxString GetMyMusicFolder();
wxString GetDesktopFolder();
wxString GetMyVideosFolder();
// The folder of that name in the user's pictures folder, where the program
// saves pictures it makes; empty without a pictures folder, so that nothing
// lands in the folder the program was started from.
wxString PicturesSubFolder(const wxString& name);
// Where the user's own files go when the user chose no place: the documents
// folder, else the home folder.
wxString GetDocumentsOrHomeFolder();
// Where recordings go: the program's own folder in the user's music folder,
// made when missing, or the music folder itself when it cannot be made;
// empty when the desktop names no music folder.
wxString GetRecordingsFolder();

// Renames a broken file (or folder) that the user may still want to
// "<path>.broken-<date>" beside it, "-2", "-3"... added when that name is
// taken; never deletes anything. The new path, or empty when it could not be
// moved.
wxString KeepFileAside(const wxString& path);

// Deletes a file for good.
bool RemoveFile(const wxString& path);
// Moves a file or folder to the desktop's trash so that it can be restored;
// false leaves it in place (it is never deleted instead).
bool MoveToRecycleBin(const wxString& path);
// Removes a folder with its visible content. Hidden files and folders are left,
// and then the folder cannot go: the answer is false. Symbolic links are
// removed, never followed.
bool DeleteFolderTree(const wxString& folder);
// Copies the visible files and folders of source into target (created when
// missing), overwriting files of the same name; stops at the first failure.
bool CopyFolderTree(const wxString& source, const wxString& target);

// Whether the Internet looks reachable; answers at once.
bool IsInternetAvailable();
// Opens an http:, https: or mailto: link with the user's browser or mail
// program when the Internet is reachable; false when it is not, when the link
// is refused or when nothing could be launched. GUI thread.
bool OpenUrlInBrowser(const wxString& url);
