#pragma once
// Nodes, a library and a transfer thread for the node and registry tests:
// each answers from public settings and records what it was asked.

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/DBMusicColumns.h"
#include "core/LibraryServices.h"
#include "core/ThreadRegistry.h"
#include "core/VDThread.h"
#include "core/ZoltNode.h"

#include <wx/event.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace test {

// A node of the given kind bits with the base's answers.
class KindNode : public ZoltNode
{
public:
    explicit KindNode(unsigned kind = 0) { AddKindBits(kind); }
};

// Album names a node lists one by one, as its GetNext...Name operations do.
class AlbumNameList
{
public:
    bool Start()
    {
        m_next = 0;
        return listed;
    }
    bool Next(wxString& name)
    {
        if (m_next >= names.size())
            return false;
        name = names[m_next++];
        return true;
    }

    std::vector<wxString> names;
    bool listed = true;

private:
    size_t m_next = 0;
};

// Supports albums of every media type, records what was added to them and
// lists the album names it is given.
class AlbumNode : public KindNode
{
public:
    struct Added
    {
        int mediaType;
        wxString album;
        wxString path;
    };

    bool SupportsPhotoAlbums() override { return true; }
    bool SupportsPlaylists() override { return true; }
    bool SupportsVideoAlbums() override { return true; }
    bool AddToPhotoAlbum(const wxString& name, const wxString& path) override { return Note(1, name, path); }
    bool AddToVideoAlbum(const wxString& name, const wxString& path) override { return Note(2, name, path); }
    bool AddToPlaylist(const wxString& name, const wxString& path) override { return Note(3, name, path); }
    bool LoadPhotoAlbums() override { return StartListing(); }
    bool LoadVideoAlbums() override { return StartListing(); }
    bool LoadPlaylists() override { return StartListing(); }
    bool GetNextPhotoAlbumName(wxString& name) override { return m_names.Next(name); }
    bool GetNextVideoAlbumName(wxString& name) override { return m_names.Next(name); }
    bool GetNextPlaylistName(wxString& name) override { return m_names.Next(name); }
    bool ReadSongInfo(ContentItem*) override { return songDetailsRead; }
    bool IsLoadOnDemand() override { return loadOnDemand; }
    ContentList* LoadPhotos(wxEvtHandler*) override
    {
        if (PrepareContentList(m_photoList))
            m_photoList->SetMediaType(ContentItem::MEDIA_PHOTO);
        return m_photoList;
    }

    // The album list as the node shows it.
    ContentList* AlbumList() const { return m_albumList; }

    std::vector<Added> added;
    std::vector<wxString> albumNames;
    bool albumsListed = true;
    bool songDetailsRead = true;
    bool loadOnDemand = false;

private:
    bool Note(int type, const wxString& name, const wxString& path)
    {
        added.push_back({type, name, path});
        return true;
    }
    bool StartListing()
    {
        m_names.names = albumNames;
        m_names.listed = albumsListed;
        return m_names.Start();
    }

    AlbumNameList m_names;
};

// Serves the files at the paths it is asked for as item streams.
class FileNode : public KindNode
{
public:
    FileNode() : KindNode(KIND_DISK) {}

    ItemStreamHandle OpenItemStream(const wxString& path) override
    {
        return std::fopen(path.fn_str(), "rb");
    }
    void CloseItemStream(ItemStreamHandle handle) override
    {
        ++closed;
        std::fclose(static_cast<FILE*>(handle));
    }
    int ReadItemStream(ItemStreamHandle handle, void* buffer, int size) override
    {
        ++reads;
        if (beforeRead)
            beforeRead(reads.load());
        if (failReads)
            return -1;
        return static_cast<int>(std::fread(buffer, 1, size, static_cast<FILE*>(handle)));
    }
    std::int64_t GetFileSize(const wxString& path) override
    {
        FILE* file = std::fopen(path.fn_str(), "rb");
        if (!file)
            return -1;
        std::fseek(file, 0, SEEK_END);
        const std::int64_t size = std::ftell(file);
        std::fclose(file);
        return size;
    }
    void CancelOperation() override { ++cancelled; }

    // Runs on the reading thread before each read, with the read's number.
    std::function<void(int)> beforeRead;
    bool failReads = false;
    std::atomic<int> reads{0};
    std::atomic<int> closed{0};
    std::atomic<int> cancelled{0};
};

// The library: genres and album covers from memory; it records the node kind
// it is asked for column layouts.
class FakeLibrary : public KindNode, public LibraryServices
{
public:
    FakeLibrary() : KindNode(KIND_LIBRARY | KIND_DISK) {}

    bool GetAlbumCoverPath(const wxString& key, wxString& path) override
    {
        path.clear();
        const auto it = covers.find(key);
        if (key.empty() || it == covers.end())
            return false;
        path = it->second;
        return true;
    }
    bool AddAlbumCover(const wxString& key, const wxString& imagePath) override
    {
        if (!recordsCovers)
            return false;
        covers[key] = imagePath;
        return true;
    }
    bool DeleteAlbumCover(const wxString& key) override { return covers.erase(key) > 0; }
    bool GetGenres(wxArrayString& found) override
    {
        for (const wxString& genre : genres)
            found.Add(genre);
        return true;
    }
    wxString GetGenreImagePath(const wxString& genre) override { return wxS("picture of ") + genre; }

    bool BeginMusicColumns(int nodeKind) override
    {
        columnKinds.push_back(nodeKind);
        return true;
    }

    std::map<wxString, wxString> covers;
    std::vector<wxString> genres;
    std::vector<int> columnKinds;
    bool recordsCovers = true;
};

// A transfer worker that runs a body and reports its answer as the count,
// the way every transfer thread ends.
class FakeTransferThread : public VDThread
{
public:
    FakeTransferThread(ZoltNode* target, std::function<int(FakeTransferThread&)> body)
        : m_target(target), m_body(std::move(body))
    {
    }

protected:
    ExitCode Entry() override
    {
        m_count = m_body(*this);
        return 0;
    }
    void OnExit() override
    {
        m_target->OnTransferThreadDone(m_count);
        LeaveRegistry();
    }

private:
    ZoltNode* m_target;
    std::function<int(FakeTransferThread&)> m_body;
    int m_count = 0;
};

// Records the node events posted to it once the application's pending
// events are processed (test::PumpEventsOnce).
class NodeEventSink : public wxEvtHandler
{
public:
    struct Received
    {
        wxEventType type;
        int number;
        void* node;
        wxObject* object;
    };

    NodeEventSink()
    {
        Bind(wxEVT_NODE_TRANSFER_STARTED, &NodeEventSink::OnEvent, this);
        Bind(wxEVT_NODE_TRANSFER_FINISHED, &NodeEventSink::OnEvent, this);
    }

    std::vector<Received> received;

private:
    void OnEvent(wxCommandEvent& event)
    {
        received.push_back({event.GetEventType(), event.GetInt(), event.GetClientData(), event.GetEventObject()});
    }
};

} // namespace test
