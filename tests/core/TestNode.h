/*
 * Stands in for a real node by overriding its file, metadata and tag calls with fixed or settable
 * answers. Most calls go through Note, which appends a label to one list in call order, while
 * thumbnail loads log their path to a second list. Both lists share m_mutex, and the accessors
 * return copies made under it, so a test can look while loaders still append. IsReadOnly and
 * NeedsDetailsReload leave no record.
 */
#pragma once
// A node for item and list tests: answers from public settings and records
// what it was asked. Thumbnail loads may run on loader threads, so their
// record is locked and a test can hook in to hold or pace a load.

#include "core/ContentItem.h"
#include "core/JPEGFile.h"
#include "core/ZoltNode.h"

#include <wx/image.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class TestNode : public ZoltNode
{
public:
    std::int64_t GetFileSize(const wxString& path) override
    {
        Note("GetFileSize");
        return fileSize;
    }
    bool IsReadOnly() override { return readOnly; }

    // Does real file work through the holder, so the result depends on the path and not on a
    // setting.
    bool LoadFullImage(JPEGFile* holder, const wxString& path, const wxString& mimeType) override
    {
        Note("LoadFullImage");
        return holder->Load(path);
    }
    bool SaveImage(JPEGFile* holder, const wxString& path) override
    {
        Note("SaveImage");
        return holder->Save(path);
    }
    // The hook runs before the lock is taken: one that blocks holds up only its own load, and it
    // may call Calls or ThumbnailPaths without deadlocking on the non-recursive mutex.
    bool LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem* item) override
    {
        if (beforeThumbnail)
            beforeThumbnail(item);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Logged before the outcome is decided, so loads that fail because of thumbnailsLoad
            // are listed too.
            thumbnailPaths.push_back(path);
        }
        if (!thumbnailsLoad)
            return false;
        // The 4 by 3 size is fixed and ignores the requested size.
        image.Create(4, 3);
        return true;
    }

    bool ReadPhotoMetadata(ContentItem*) override { Note("ReadPhotoMetadata"); return detailsRead; }
    bool WritePhotoMetadata(ContentItem*) override { Note("WritePhotoMetadata"); return true; }
    bool NeedsDetailsReload() override { return needsReload; }
    bool PhotoFileExists(ContentItem*) override { Note("PhotoFileExists"); return true; }
    bool WriteSongInfo(ContentItem*, bool intoFile) override
    {
        // The label carries the flag, so a test can tell the two kinds of write apart.
        Note(intoFile ? "WriteSongInfo into file" : "WriteSongInfo");
        return true;
    }
    bool ReadSongInfo(ContentItem*) override { Note("ReadSongInfo"); return detailsRead; }
    bool VideoFileExists(ContentItem*) override { Note("VideoFileExists"); return true; }
    bool WriteVideoInfo(ContentItem*) override { Note("WriteVideoInfo"); return true; }
    bool ReadVideoInfo(ContentItem*) override { Note("ReadVideoInfo"); return detailsRead; }
    bool CanOpenItem(ContentItem*) override { Note("CanOpenItem"); return true; }
    wxString GetLocalFile(ContentItem*) override
    {
        Note("GetLocalFile");
        return localFile;
    }
    bool NeedsDownload(ContentItem*) override { Note("NeedsDownload"); return true; }
    bool CanSaveTagsToNode(ContentItem*) override { Note("CanSaveTagsToNode"); return canSaveTags; }

    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return calls;
    }
    std::vector<wxString> ThumbnailPaths()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return thumbnailPaths;
    }

    // Settings; change them only while no loader runs.
    bool readOnly = false;
    bool thumbnailsLoad = true;
    // Shared result of the photo, song and video reads.
    bool detailsRead = true;
    bool needsReload = true;
    bool canSaveTags = true;
    std::int64_t fileSize = 1234;
    wxString localFile;
    // Runs on the loading thread before each thumbnail load.
    std::function<void(ContentItem*)> beforeThumbnail;

private:
    void Note(const char* call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        calls.push_back(call);
    }

    std::mutex m_mutex;
    std::vector<std::string> calls;
    std::vector<wxString> thumbnailPaths;
};
