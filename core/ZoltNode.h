#pragma once
// The source node: base of every source in the node tree (library, folders
// and drives, CDs, DLNA servers, media players, web services). Content items
// reach files, the database and the network only through their owner node,
// passing themselves, so one item class serves every kind of source.
//
// The base holds one content list per media type plus the list of the album
// or playlist being shown, a transfer queue with its worker thread, and the
// operations every node shares: per-media-type dispatchers, copying an item's
// file out of any node, registering new items, and the album covers, genres
// and music-view columns that only the library keeps. Every virtual operation
// has a neutral answer here; node classes override what they support, and
// callers ask the capability operations before offering a command.
//
// Threads: the node belongs to the GUI thread, except that thumbnail loader
// threads call LoadThumbnail, the transfer thread works the queue (every
// queue access takes the node's re-entrant lock), and CopyFromNode runs on
// any worker. Events go to the sink with the toolkit's thread-safe posting.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <mutex>

class ContentItem;
class ContentList;
class JPEGFile;
class LibraryServices;
class NodeTransferWindow;
class VDThread;
class wxEvtHandler;
class wxImage;
class wxSize;
class wxSortedArrayString;
struct MusicColumnRecord;

// An open item stream; only the node that opened it knows what it is.
typedef void* ItemStreamHandle;

class ZoltNode
{
public:
    // Kind bits; a node carries the bits of every class it derives from.
    enum : unsigned
    {
        KIND_LIBRARY = 0x1,
        KIND_DISK = 0x2,
        KIND_DATA_CD = 0x4,
        KIND_AUDIO_CD = 0x10,
        KIND_FACEBOOK = 0x20,
        KIND_FLICKR = 0x80,
        KIND_INTERNET = 0x100,
        KIND_PICASA = 0x200,
        KIND_YOUTUBE = 0x400,
        KIND_SHUTTERFLY = 0x800,
        KIND_KODAK_GALLERY = 0x1000,
        KIND_TINYPIC = 0x2000,
        KIND_MYSPACE = 0x4000,
        KIND_WMP = 0x8000,
        KIND_ITUNES = 0x10000,
        KIND_MEDIA_PLAYER = 0x20000,
        KIND_DLNA = 0x40000,
        KIND_BLANK_CD = 0x80000,
        KIND_TWITPIC = 0x100000,
        KIND_TWITGOO = 0x200000,
        KIND_WALMART = 0x400000,
        KIND_TWITTER = 0x800000
    };

    // Media mask bits; a mask of 0 means every media type.
    enum
    {
        MASK_PHOTOS = 1,
        MASK_VIDEOS = 2,
        MASK_MUSIC = 4
    };

    // Lists and queue go with the node. A transfer still running is stopped
    // first; the registry stops it (and the loaders) before it deletes a
    // node, while the node is still whole.
    virtual ~ZoltNode();
    ZoltNode(const ZoltNode&) = delete;
    ZoltNode& operator=(const ZoltNode&) = delete;

    // --- Virtual operations, each with its neutral answer ---

    // Read by the web nodes' transfer progress, which aborts on true.
    virtual bool IsCancelRequested();
    // Whether the tree shows that media type for the node (by the media mask).
    virtual bool HasPhotos();
    virtual bool HasVideos();
    virtual bool HasMusic();
    virtual bool SupportsPhotoAlbums();
    virtual bool SupportsPlaylists();
    virtual bool SupportsVideoAlbums();
    virtual bool CanCreateAlbums();
    virtual bool CanCreatePlaylists();
    // Not when read-only.
    virtual bool CanDeleteItems();
    virtual void SetExtraText(const wxString& text);
    // Translated, with "%d" for the number of items.
    virtual wxString GetDeleteConfirmText();
    // LoadMedia loads nothing unless forced.
    virtual bool IsLoadOnDemand();
    // Starts the transfer thread over the queue unless one runs; posts
    // wxEVT_NODE_TRANSFER_STARTED to the sink.
    virtual void StartTransfer();
    // Aborts an operation of this node that serves a transfer (a download).
    virtual void CancelOperation();
    virtual bool IsReadyForTransfer();
    // Called once after a transfer loop.
    virtual void FinishTransferBatch();
    // Brings an item of another node into this node; false when it did not
    // arrive.
    virtual bool TransferItem(ContentItem* item);
    // The path the item would get in this node; empty when the node decides.
    virtual wxString GetTargetPath(ContentItem* item);
    // Streams that CopyFromNode reads an item's file through: null when the
    // item cannot be opened; a read answers the bytes read, 0 at the end and
    // -1 on failure.
    virtual ItemStreamHandle OpenItemStream(const wxString& path);
    virtual void CloseItemStream(ItemStreamHandle handle);
    virtual int ReadItemStream(ItemStreamHandle handle, void* buffer, int size);
    // Whether the node is still loading its content (the views add
    // " (Loading..)" to their caption meanwhile).
    virtual bool IsLoading();
    // Ready, and the list of that media type was loaded.
    virtual bool IsContentLoaded(int mediaType);
    // Whether a scan of the node's own is still appending to the list of that
    // media type; a walk that must see the whole list waits for the end.
    virtual bool IsListFilling(int mediaType);
    // Whether the node's last reading of its content was cut short (the
    // views say so in their caption).
    virtual bool IsContentIncomplete();
    // What cut it short, in the user's words; empty when nothing is said.
    virtual wxString GetIncompleteReason();
    // Size in bytes of the file at path; -1 when unknown.
    virtual std::int64_t GetFileSize(const wxString& path);
    virtual bool IsReadOnly();
    // Where the node stands among those of its tree category: a node with a
    // key arrives before the first of them whose key comes after its own;
    // one without (the default) after all of them.
    virtual wxString GetOrderKey() const;

    // Photos. The load operations return the node's list (which may still be
    // filling) and make sink the receiver of its thumbnail notices.
    virtual ContentList* LoadPhotos(wxEvtHandler* sink);
    // Fills holder with the picture at path (image and marker segments).
    virtual bool LoadFullImage(JPEGFile* holder, const wxString& path, const wxString& mimeType);
    // Writes holder's image and segments to path.
    virtual bool SaveImage(JPEGFile* holder, const wxString& path);
    virtual bool DeletePhoto(const wxString& path);
    // Loads the picture at path (a file or URL) into image, fitted into size.
    // Called on thumbnail loader threads: touches no GUI object, and leaves
    // image sharing its pixels with nothing the node keeps. The base loads the
    // file at path.
    virtual bool LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem* item);
    // Starts listing the album names; GetNext... gives them one by one.
    virtual bool LoadPhotoAlbums();
    virtual bool GetNextPhotoAlbumName(wxString& name);
    // The album list filled with the album's photos; null when unknown.
    virtual ContentList* SelectPhotoAlbum(const wxString& name);
    virtual bool CreatePhotoAlbum(const wxString& name);
    virtual bool DeletePhotoAlbum(const wxString& name);
    virtual bool AddToPhotoAlbum(const wxString& name, const wxString& path);
    virtual bool RemoveFromPhotoAlbum(const wxString& name, const wxString& path);
    // The default folder unless overridden.
    virtual wxString GetDefaultPhotoFolder();
    virtual bool ReadPhotoMetadata(ContentItem* item);
    virtual bool WritePhotoMetadata(ContentItem* item);
    // Whether items' details should be read again before they are edited.
    virtual bool NeedsDetailsReload();
    virtual bool PhotoFileExists(ContentItem* item);
    // The item's file as it is now: when its size differs from the one the
    // item holds (a file replaced under the same name), what the node keeps
    // of it is read again (the library its row) and the item takes the new
    // size; true then. GUI thread.
    virtual bool ReadChangedItem(ContentItem* item);
    // Stores the song's fields in the node; intoFile also writes the tags of
    // its file.
    virtual bool WriteSongInfo(ContentItem* item, bool intoFile);
    virtual bool ReadSongInfo(ContentItem* item);

    // Videos.
    virtual ContentList* LoadVideos(wxEvtHandler* sink);
    virtual bool DeleteVideo(const wxString& path);
    virtual bool CreateVideoAlbum(const wxString& name);
    virtual bool DeleteVideoAlbum(const wxString& name);
    virtual bool LoadVideoAlbums();
    virtual bool GetNextVideoAlbumName(wxString& name);
    virtual bool AddToVideoAlbum(const wxString& name, const wxString& path);
    virtual ContentList* SelectVideoAlbum(const wxString& name);
    virtual bool RemoveFromVideoAlbum(const wxString& name, const wxString& path);
    virtual wxString GetDefaultVideoFolder();
    virtual bool CanCopyVideosOut();
    virtual bool VideoFileExists(ContentItem* item);
    virtual bool PlaysVideosInBrowser();
    virtual bool OpensVideosInWebBrowser();
    virtual bool SupportsVideoLookup();
    virtual bool WriteVideoInfo(ContentItem* item);
    virtual bool ReadVideoInfo(ContentItem* item);

    // Music.
    virtual ContentList* LoadMusic(wxEvtHandler* sink);
    virtual bool DeleteSong(const wxString& path);
    virtual wxString GetDefaultMusicFolder();
    virtual bool LoadPlaylists();
    virtual bool GetNextPlaylistName(wxString& name);
    virtual ContentList* SelectPlaylist(const wxString& name);
    virtual bool CreatePlaylist(const wxString& name);
    virtual bool DeletePlaylist(const wxString& name);
    virtual bool AddToPlaylist(const wxString& name, const wxString& path);
    virtual bool RemoveFromPlaylist(const wxString& name, const wxString& path);
    virtual bool AddSongFile(const wxString& path);
    virtual bool HasSongFile(const wxString& path);
    virtual bool CanOpenItem(ContentItem* item);
    // A local file standing for the item, downloading it when needed; empty
    // when there is none. The base answers the item's path.
    virtual wxString GetLocalFile(ContentItem* item);
    virtual bool NeedsDownload(ContentItem* item);
    virtual bool CanSaveTagsToNode(ContentItem* item);

    // The music views' column layouts, stored per node kind by the library
    // only: every other node forwards these to the library node.
    virtual bool AddMusicColumn(const MusicColumnRecord& record);
    // nodeKind -1 stands for this node's kind bits.
    virtual bool BeginMusicColumns(int nodeKind = -1);
    virtual bool GetNextMusicColumn(MusicColumnRecord& record);
    virtual bool DeleteMusicColumn(const MusicColumnRecord& record);

    // Registers a clone of item under newPath (its own path when empty); the
    // clone, or null when the node refused it (the clone is then deleted).
    virtual ContentItem* AddItemCopy(ContentItem* item, const wxString& newPath);
    // Takes item into the list of its media type, making this node its
    // owner. False when the node holds a matching item already (same id, or
    // same path when item has no id; the held item is then added to item's
    // target album), when a song's details cannot be read, or when the list
    // refuses it: item then stays the caller's.
    virtual bool RegisterItem(ContentItem* item);

    // --- Per-media-type dispatchers (1 photo, 2 video, 3 music) ---

    // Null without loading when the node loads on demand and force is false.
    ContentList* LoadMedia(int mediaType, wxEvtHandler* sink, bool force);
    ContentList* GetContentList(int mediaType) const;
    // The list of the album or playlist selected last (it borrows its items).
    ContentList* GetAlbumList() const { return m_albumList; }
    wxString GetDefaultFolder(int mediaType);
    // Only where the node supports albums of that media type.
    bool LoadAlbums(int mediaType);
    bool GetNextAlbumName(int mediaType, wxString& name);
    // Sets the album list's media type first, whatever the answer.
    ContentList* SelectAlbum(int mediaType, const wxString& name);
    bool CreateAlbum(int mediaType, const wxString& name);
    bool DeleteAlbum(int mediaType, const wxString& name);
    // The names of the node's albums of that media type, in its order; false
    // when it could not list them.
    bool ListAlbumNames(int mediaType, wxArrayString& names);
    // Whether the node has an album of exactly that name.
    bool HasAlbum(int mediaType, const wxString& name);
    // With an empty name the user picks one of the node's albums first; the
    // pick is written back into name (empty when cancelled, or when there is
    // no album to pick, which the user is told).
    bool AddToAlbum(int mediaType, wxString& name, const wxString& path);

    // Stops the thumbnail loaders of the three media lists.
    void StopLoaders();
    // First item of the photo list with exactly that path, or null.
    ContentItem* FindPhotoByPath(const wxString& path) const;
    // The item of item's media type held under the same id, or under the same
    // path when item has no id (-1); null when none.
    ContentItem* FindMatchingItem(const ContentItem* item) const;

    // --- Transfer queue: items of other nodes brought into this node ---

    // Queues clones of the list's items that are not queued yet (they keep
    // their source node as owner); start also starts the transfer. Nothing
    // for a read-only node.
    void QueueItems(const ContentList* list, bool start);
    // A transfer runs and the queue is not empty.
    bool HasQueuedItems();
    // The first queued item, or null; it stays queued.
    ContentItem* GetFirstQueuedItem();
    // A clone of the first queued item (the caller's), or null: what the
    // transfer thread works on, since windows copy the queue meanwhile.
    ContentItem* CloneFirstQueuedItem();
    // Called by the transfer thread once it handled the first item: deletes
    // it from the queue and tells the transfer window.
    void RemoveFirstQueuedItem();
    // Cancels the source node's running operation for the item in transfer,
    // then stops the transfer thread and waits for its end.
    void StopTransfer();
    // Appends clones of the queued items to list (which owns them): what a
    // window shows, since the transfer thread deletes queue items.
    void CopyTransferQueue(ContentList& list);
    // Deletes the queued items with these paths, but never the item a running
    // transfer is working on; the number deleted.
    int RemoveQueuedItems(const wxArrayString& paths);
    // The window closed: the node forgets it (only when it is the node's).
    void ForgetTransferWindow(const NodeTransferWindow* window);
    // Opens the node's transfer window once; later calls leave it as it is.
    // GUI thread.
    void ShowTransferWindow();
    // From the transfer thread's exit hook: forgets the thread and posts
    // wxEVT_NODE_TRANSFER_FINISHED with the number of items transferred.
    void OnTransferThreadDone(int transferred);

    // Copies the file at sourcePath of source (a registered node) to
    // targetPath through source's item stream, up to size bytes (0 or less:
    // to the stream's end; a stream that ends before a known size fails the
    // copy). makeUnique never overwrites a file: when the
    // target exists, a number is put before the extension (photo1.jpg,
    // photo2.jpg...) and targetPath receives the name used. Without it an
    // existing target is replaced, but only once the copy is complete. A copy
    // that fails, or that is stopped through this node's transfer thread,
    // leaves no file behind. Any thread.
    bool CopyFromNode(ZoltNode* source, const wxString& sourcePath, std::int64_t size, wxString& targetPath,
                      bool makeUnique);
    // The item's file, read through its owner, to targetPath (replaced).
    bool CopyItemToFile(ContentItem* item, wxString& targetPath);

    // --- The library's album covers and genres, from any node ---

    // The cover image recorded for the album key; false for an empty key,
    // without a library node, or when none is recorded.
    static bool GetAlbumCoverPath(const wxString& key, wxString& path);
    // Forgets the recorded cover and deletes its file.
    bool DeleteAlbumCover(const wxString& key);
    // Saves a valid image as the key's new cover (a new JPEG file in this
    // node's album covers folder); false when the key has one already.
    bool SaveAlbumCover(const wxString& key, const wxImage& image);
    // Replaces the key's cover file, or saves a new one.
    bool SetAlbumCover(const wxString& key, const wxImage& image);
    // The library's genres and the standard ones, without repeating a
    // standard name; genres keeps itself sorted.
    static bool GetGenreList(wxSortedArrayString& genres);
    // The library's picture path (or picture name) for the genre.
    static wxString GetGenreImagePath(const wxString& genre);

    // --- Fields ---

    // Display name in the tree.
    wxString GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    // File name of the node's icon graphic.
    wxString GetIconName() const { return m_iconName; }
    unsigned GetKindBits() const { return m_kindBits; }
    // Unique in a run; given by the registry.
    int GetNodeId() const { return m_nodeId; }
    void SetNodeId(int id) { m_nodeId = id; }
    // Media types the tree shows for the node (MASK_...; 0 all).
    int GetMediaMask() const { return m_mediaMask; }
    void SetMediaMask(int mask) { m_mediaMask = mask; }
    // Receiver of the node's application events.
    wxEvtHandler* GetSink() const { return m_sink; }
    void SetSink(wxEvtHandler* sink) { m_sink = sink; }
    // The content can be listed (for a web node: signed in).
    bool IsReady() const { return m_ready; }
    void SetReady(bool ready) { m_ready = ready; }
    wxString GetExtraText() const { return m_extraText; }
    // What the node shows: for a disk node its drive or folder, for a DLNA
    // server its server id.
    wxString GetRootPath() const { return m_rootPath; }
    void SetRootPath(const wxString& path) { m_rootPath = path; }
    // The album given to a transferred item that names none; empty unless set.
    wxString GetTransferAlbum() const { return m_transferAlbum; }
    void SetTransferAlbum(const wxString& album) { m_transferAlbum = album; }
    // The album or playlist opened in the tree; empty while the node itself is.
    wxString GetSelectedAlbumName() const { return m_selectedAlbumName; }
    void SetSelectedAlbumName(const wxString& name) { m_selectedAlbumName = name; }
    wxString GetAlbumCoversFolder() const { return m_albumCoversFolder; }
    wxString GetArtistsFolder() const { return m_artistsFolder; }

protected:
    // Makes the media lists and the album list (borrowing its items), and the
    // folders "Music/AlbumCovers" and "Music/Artists" in the user data folder.
    ZoltNode();

    void AddKindBits(unsigned bits) { m_kindBits |= bits; }
    void SetIconName(const wxString& name) { m_iconName = name; }
    void SetDefaultFolder(const wxString& folder) { m_defaultFolder = folder; }

    // Start of a load operation: makes a missing list (true), else true only
    // while the list was never loaded (media type 0).
    bool PrepareContentList(ContentList*& list);
    // Whether the running transfer into this node was asked to stop.
    bool IsTransferStopRequested();

    // Owned; owner this node. The album list borrows its items.
    ContentList* m_photoList = nullptr;
    ContentList* m_musicList = nullptr;
    ContentList* m_videoList = nullptr;
    ContentList* m_albumList = nullptr;

private:
    // Another node than this that is the library, for the forwarded operations.
    ZoltNode* GetOtherLibraryNode() const;
    void PostNodeEvent(int transferred, bool finished);

    unsigned m_kindBits = 0;
    int m_mediaMask = 0;
    // Made on first use; owns its items (clones of the items to transfer).
    ContentList* m_transferQueue = nullptr;
    // Guards the queue, the transfer thread and the window pointers.
    std::recursive_mutex m_lock;
    VDThread* m_transferThread = nullptr;
    NodeTransferWindow* m_transferWindow = nullptr;
    wxEvtHandler* m_sink = nullptr;
    wxString m_name;
    wxString m_iconName;
    wxString m_defaultFolder;
    int m_nodeId = -1;
    bool m_ready = true;
    wxString m_albumCoversFolder;
    wxString m_artistsFolder;
    wxString m_extraText;
    wxString m_rootPath;
    wxString m_transferAlbum;
    wxString m_selectedAlbumName;
};
