#pragma once
// One photo, video or song as the program knows it. An item never touches a
// file, the database or the network itself: whatever needs the outside world
// is asked of its owner node, passing the item, and an item without owner
// keeps only its fields (owner-dependent answers are then false, -1 or
// empty).
//
// Threads: once in a list the item belongs to the GUI thread, except that a
// thumbnail loader thread may call LoadThumbnail, and read the thumbnail's
// presence, the load priority and the failed flag, at any time. A held
// thumbnail is only ever replaced or freed on the GUI thread (SetThumbnail,
// FreeThumbnail, CopyTo into the item, deleting the item), or by whoever made
// the item before any other thread can see it. So a view paints the image
// GetThumbnail returns without a lock; it must not keep the pointer, or a
// copy of the image sharing its pixels, past the paint.

#include "core/KeywordList.h"

#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <memory>

class DLNAItemRef;
class ZoltNode;
class wxImage;

class ContentItem
{
    struct RareTexts;

public:
    enum
    {
        MEDIA_NONE = 0,
        MEDIA_PHOTO = 1,
        MEDIA_VIDEO = 2,
        MEDIA_MUSIC = 3
    };

    // Load priorities: views raise an item they are drawing to WANTED_NOW.
    enum
    {
        PRIORITY_NORMAL = 0,
        PRIORITY_RAISED = 1,
        PRIORITY_WANTED_NOW = 2
    };

    ContentItem();
    explicit ContentItem(const wxString& path);
    virtual ~ContentItem();
    ContentItem(const ContentItem&) = delete;
    ContentItem& operator=(const ContentItem&) = delete;

    // A new item of the same class and path with this item's fields (CopyTo).
    virtual ContentItem* Clone() const = 0;
    // Copies this item's fields into target. Not copied: the previous path,
    // caption, remote id, the checked, failed and full-image flags, and (but
    // for photos) the MIME type and the selected flag.
    virtual void CopyTo(ContentItem* target) const;
    // Whether the upper-case search text occurs in the item's texts.
    virtual bool Matches(const wxString& upperSearch) const;
    virtual bool CanPlay();
    // True without owner; else not when the owner is read-only.
    virtual bool IsEditable();
    virtual int GetMediaType() const;
    // Reads or writes the item's details through its owner.
    virtual bool LoadDetails();
    virtual bool SaveDetails();
    // Makes sure a thumbnail is held: loads it through the owner from the
    // thumbnail source (or the path), fitted into width x height. A failure
    // sets the failed flag. Any thread; safe against a concurrent load of the
    // same item (one result wins, the other is dropped).
    virtual bool LoadThumbnail(int width, int height);
    virtual wxString GetExtraInfo() const;
    virtual void FreeFullImage();
    virtual void SetTagsCleaned(bool cleaned);
    virtual bool AreTagsCleaned() const;

    const wxString& GetPath() const { return m_path; }
    // With rememberOld the current path becomes the previous path. The local
    // copy is forgotten.
    void SetPath(const wxString& path, bool rememberOld);
    wxString GetPreviousPath() const { return GetRare(&RareTexts::previousPath); }
    // A local file standing for the item: the local copy when known; else the
    // path without owner; else the owner's answer (which may download the
    // item), kept as the local copy unless empty.
    wxString GetLocalPath();
    // When the item has an owner and a local copy that is not the item's own
    // file, deletes that file (the field keeps its text).
    void RemoveTempFile();
    wxString GetThumbnailSource() const { return GetRare(&RareTexts::thumbnailSource); }
    void SetThumbnailSource(const wxString& source) { SetRare(&RareTexts::thumbnailSource, source); }

    // The held thumbnail or null. On the GUI thread the image stays valid
    // until the GUI thread itself replaces or frees it.
    const wxImage* GetThumbnail() const { return m_thumbnail.load(std::memory_order_acquire); }
    bool HasThumbnail() const { return GetThumbnail() != nullptr; }
    // Holds a copy of image with pixels of its own; an invalid image leaves
    // none. GUI thread.
    void SetThumbnail(const wxImage& image);
    // Takes a malloc'ed RGB buffer (3 bytes a pixel, rows top down). When a
    // thumbnail is already held the buffer is freed and the thumbnail stays.
    // Any thread.
    void SetThumbnailData(unsigned char* rgb, int width, int height);
    // Frees a held thumbnail and resets the failed flag, use stamp and load
    // priority. GUI thread.
    void FreeThumbnail();
    bool IsThumbnailFailed() const { return m_thumbnailFailed.load(); }
    void SetThumbnailFailed(bool failed) { m_thumbnailFailed = failed; }
    int GetLoadPriority() const { return m_loadPriority.load(); }
    void SetLoadPriority(int priority) { m_loadPriority = priority; }
    // Marks the item as just drawn: a new value of the process-wide use
    // counter becomes its use stamp. GUI thread.
    void Touch();
    std::uint64_t GetUseStamp() const { return m_useStamp; }

    // The cached size; asked of the owner (and cached) while unknown (-1).
    std::int64_t GetFileSize();
    void SetFileSize(std::int64_t size) { m_fileSize = size; }
    int GetRating() const { return m_rating; }
    void SetRating(int rating) { m_rating = rating; }
    KeywordList& GetKeywords() { return m_keywords; }
    const KeywordList& GetKeywords() const { return m_keywords; }
    wxString GetTitle() const { return m_title; }
    void SetTitle(const wxString& title) { m_title = title; }
    // The name every view and player shows: the title, else the file name
    // without folder and extension.
    wxString GetDisplayName() const;
    // The title as a view last cut it to fit under a thumbnail.
    wxString GetDisplayTitle() const { return GetRare(&RareTexts::caption); }
    void SetDisplayTitle(const wxString& caption) { SetRare(&RareTexts::caption, caption); }
    wxString GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    // Row id in the library database; -1 when none.
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    wxString GetRemoteId() const { return GetRare(&RareTexts::remoteId); }
    void SetRemoteId(const wxString& id) { SetRare(&RareTexts::remoteId, id); }
    bool IsFullImageLoaded() const { return m_fullImageLoaded; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    bool IsPlaying() const { return m_playing; }
    void SetPlaying(bool playing) { m_playing = playing; }
    ZoltNode* GetOwner() const { return m_owner; }
    void SetOwner(ZoltNode* owner) { m_owner = owner; }
    // Album or playlist the item goes into when it reaches a node.
    wxString GetTargetAlbum() const { return GetRare(&RareTexts::targetAlbum); }
    void SetTargetAlbum(const wxString& album) { SetRare(&RareTexts::targetAlbum, album); }
    // Made from a file dropped from outside the program; no node's yet.
    bool IsOutsideFile() const { return m_outsideFile; }
    void SetOutsideFile(bool outside) { m_outsideFile = outside; }
    wxString GetMimeType() const { return GetRare(&RareTexts::mimeType); }
    void SetMimeType(const wxString& mimeType) { SetRare(&RareTexts::mimeType, mimeType); }

    // Frees the held reference (its object copy first) and takes ref.
    void SetDlnaItemRef(DLNAItemRef* ref);
    DLNAItemRef* GetDlnaItemRef() const { return m_dlnaRef; }

    // The owner's answers; false without owner.
    bool NeedsDownload();
    bool PhotoFileExists();
    bool CanSaveTagsToNode();
    // True when the item is editable and its owner can save tags and wants
    // details read again.
    bool ShouldReloadDetails();

protected:
    // Sets the thumbnail unless one is held; false (image left to the
    // caller) when one is.
    bool PublishThumbnail(wxImage* image);
    void SetFullImageLoaded(bool loaded) { m_fullImageLoaded = loaded; }

    int m_mediaType = MEDIA_NONE;

private:
    // Texts most items never set, held apart so that a library of many
    // photos does not carry them empty; made on the first non-empty write.
    struct RareTexts
    {
        wxString previousPath;
        wxString localCopy;
        wxString thumbnailSource;
        wxString caption;
        wxString remoteId;
        wxString targetAlbum;
        wxString mimeType;
    };
    wxString GetRare(wxString RareTexts::*text) const { return m_rare ? (*m_rare).*text : wxString(); }
    void SetRare(wxString RareTexts::*text, const wxString& value);

    wxString m_path;
    std::unique_ptr<RareTexts> m_rare;
    std::atomic<wxImage*> m_thumbnail{nullptr};
    std::atomic<int> m_loadPriority{PRIORITY_NORMAL};
    std::uint64_t m_useStamp = 0;
    std::int64_t m_fileSize = -1;
    int m_rating = 3;
    KeywordList m_keywords;
    wxString m_title;
    wxString m_description;
    int m_id = -1;
    bool m_fullImageLoaded = false;
    std::atomic<bool> m_thumbnailFailed{false};
    bool m_selected = false;
    bool m_checked = false;
    bool m_playing = false;
    ZoltNode* m_owner = nullptr;
    bool m_outsideFile = false;
    DLNAItemRef* m_dlnaRef = nullptr;
};
