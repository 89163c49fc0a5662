#pragma once
// The source node: base of every source in the node tree (library, folders
// and drives, CDs, DLNA servers, media players, web services). Content items
// reach files, the database and the network only through their owner node,
// passing themselves, so one item class serves every kind of source.
//
// This declares the operations that items call on their owner. The node base
// (lists per media type, albums, transfers, shared library operations) adds
// the rest and gives each of these its default answer; until then a node
// class implements them all.

#include <wx/string.h>

class ContentItem;
class JPEGFile;
class wxImage;
class wxSize;

class ZoltNode
{
public:
    virtual ~ZoltNode() = default;

    // Size in bytes of the file at path; -1 when unknown.
    virtual int GetFileSize(const wxString& path) = 0;
    virtual bool IsReadOnly() = 0;

    // Fills holder with the picture at path (image and marker segments).
    virtual bool LoadFullImage(JPEGFile* holder, const wxString& path, const wxString& mimeType) = 0;
    // Writes holder's image and segments to path.
    virtual bool SaveImage(JPEGFile* holder, const wxString& path) = 0;
    // Loads the picture at path (a file or URL) into image, fitted into size.
    // Called on thumbnail loader threads: touches no GUI object, and leaves
    // image sharing its pixels with nothing the node keeps.
    virtual bool LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem* item) = 0;

    virtual bool ReadPhotoMetadata(ContentItem* item) = 0;
    virtual bool WritePhotoMetadata(ContentItem* item) = 0;
    // Whether items' details should be read again before they are edited.
    virtual bool NeedsDetailsReload() = 0;
    virtual bool PhotoFileExists(ContentItem* item) = 0;

    // Stores the song's fields in the node; intoFile also writes the tags of
    // its file.
    virtual bool WriteSongInfo(ContentItem* item, bool intoFile) = 0;
    virtual bool ReadSongInfo(ContentItem* item) = 0;

    virtual bool VideoFileExists(ContentItem* item) = 0;
    virtual bool WriteVideoInfo(ContentItem* item) = 0;
    virtual bool ReadVideoInfo(ContentItem* item) = 0;

    virtual bool CanOpenItem(ContentItem* item) = 0;
    // A local file standing for the item, downloading it when needed; empty
    // when there is none.
    virtual wxString GetLocalFile(ContentItem* item) = 0;
    virtual bool NeedsDownload(ContentItem* item) = 0;
    virtual bool CanSaveTagsToNode(ContentItem* item) = 0;
};
