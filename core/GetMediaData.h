#pragma once
// The settings and findings of one run that gets media from a device (a
// camera or a removable drive): what to fetch, where it goes, the albums it
// is gathered into, whether the device's files are deleted, the camera's
// driver program, and the fetched files the camera tagged for sharing on a
// web service. The base's media-type mask says what to fetch (photos 1,
// videos 2, music 4); its counts are the run's.
//
// A camera tags a file for sharing by writing the seven bytes "Sendrok" into
// it, followed by one code byte naming the web service (ShareTargetCode).
//
// Threads: the dialog fills the record on the GUI thread before the run
// starts; the run's thread reads it and adds share targets without a lock;
// the upload prompt reads them once the run has ended.

#include "core/ProgressData.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class ContentList;
class ZoltNode;
class wxWindow;

// The web service a camera's share tag names.
enum ShareTargetCode
{
    SHARE_NONE = 0,
    SHARE_FACEBOOK = 1,
    // Older cameras' Twitter codes; recorded as SHARE_TWITTER.
    SHARE_TWITTER_OLD = 2,
    SHARE_TWITTER_OLDER = 3,
    SHARE_PHOTOBUCKET = 4,
    SHARE_FLICKR = 5,
    SHARE_MYSPACE = 6,
    SHARE_PICASA = 7,
    SHARE_YOUTUBE = 8,
    SHARE_TWITTER = 9
};

// One fetched file carrying a share tag.
struct ShareTarget
{
    wxString path;
    int code = SHARE_NONE;
    // The upload prompt's row for the code, kept on the code's first record;
    // null until the prompt makes them.
    wxWindow* statusText = nullptr;
    wxWindow* progressSlider = nullptr;
};

class GetMediaData : public ProgressData
{
public:
    enum
    {
        ALBUM_NONE = 0,
        ALBUM_NEW = 1,
        ALBUM_EXISTING = 2
    };
    enum
    {
        FOLDER_STANDARD = 0,  // the user's pictures, videos or music folder
        FOLDER_CHOSEN = 1,
        FOLDER_DATED = 2      // a "%Y-%m-%d" folder inside the standard one
    };

    GetMediaData() = default;
    GetMediaData(const GetMediaData&) = delete;
    GetMediaData& operator=(const GetMediaData&) = delete;

    // Counts, settings, program path and share targets back to nothing.
    void Reset() override;

    void SetAlbums(int mode, const wxString& photoAlbum, const wxString& videoAlbum);
    int GetAlbumMode() const { return m_albumMode; }
    wxString GetPhotoAlbumName() const { return m_photoAlbum; }
    wxString GetVideoAlbumName() const { return m_videoAlbum; }

    // Stores path with every "%%ProgramFiles%%" replaced by the folder the
    // program is installed under.
    void SetProgramPath(const wxString& path);
    // The camera driver to run; empty for a plain drive.
    wxString GetProgramPath() const { return m_programPath; }

    // The folder a fetched file of the media mask goes to: music always to
    // the user's music folder; else by the folder mode. The dated folder is
    // named after the file's creation day and made when missing (its base
    // alone when the file's date cannot be read). Empty when no folder fits.
    wxString GetImportFolder(int mediaMask, const wxString& filePath) const;

    // Records the file when it carries a share tag with a known code; false
    // when it cannot be read or carries none.
    bool ScanFileForShareTag(const wxString& path);
    // Codes 2 and 3 are recorded as 9.
    void AddShareTarget(const wxString& path, int code);
    bool HasShareTargets() const { return !m_shareTargets.empty(); }
    int CountShareTargets(int code) const;
    // The first record of the code, or null.
    ShareTarget* FindShareTarget(int code) const;
    // A new list (the caller's, owned by the library node) with a new photo
    // or video for each file of the code; null when the code has none.
    ContentList* CreateShareList(int code) const;
    void ClearShareTargets();

    // The service's name, shown as it is; false (name empty) for an unknown code.
    static bool GetShareTargetName(int code, wxString& name);
    // The kind bit of the service's node; 0 for an unknown code.
    static int GetNodeKindForShareTarget(int code);

    int m_folderMode = FOLDER_STANDARD;
    wxString m_folder;  // for FOLDER_CHOSEN
    // The device's node; not owned.
    ZoltNode* m_sourceNode = nullptr;
    // Delete the fetched files from the device (the driver gets " -d").
    bool m_deleteAfterCopy = false;

private:
    // The folder of the media mask in FOLDER_STANDARD.
    static wxString GetStandardFolder(int mediaMask);

    int m_albumMode = ALBUM_NONE;
    wxString m_photoAlbum;
    wxString m_videoAlbum;
    wxString m_programPath;
    std::vector<std::unique_ptr<ShareTarget>> m_shareTargets;
};
