#pragma once
// Whether the main frame's commands are enabled, and checked, decided from a
// snapshot of what the frame knows: its mode, the current envelope and list,
// the list's owner node, the open tool windows and the running import. A
// pure function, so that the frame's update handlers and a table of cases
// share it. Where an id has two rules, the first applies.

#include <optional>

struct FrameCommandState
{
    // The list's owner node, as far as the rules ask it.
    struct Owner
    {
        unsigned kindBits = 0;
        bool ready = true;
        bool canDeleteItems = true;
        bool readOnly = false;
        bool canCreateAlbums = false;
        bool canCreatePlaylists = false;
        bool supportsVideoLookup = true;
    };
    // A content list and its owner.
    struct List
    {
        int count = 0;
        // Below 0 without a current item.
        int currentIndex = -1;
        std::optional<Owner> owner;
    };

    int mode = 0;
    bool hasController = true;
    // An import scan or a get-from-device transfer runs.
    bool importRunning = false;
    int toolWindows = 0;
    // A batch tag lookup runs; the tag lookup's results window is open.
    bool tagLookupRunning = false;
    bool lookupWindowOpen = false;
    bool fullView = false;
    bool hasCurrentEnvelope = false;
    bool currentIsVideoEnvelope = false;
    // The current envelope's list.
    std::optional<List> currentList;
    bool hasPhotoEnvelope = false;
    std::optional<List> photoList;
    bool thumbnailViewActive = false;
    bool showingTitles = false;
};

struct FrameCommandAnswer
{
    bool enabled = true;
    // Set only by the rules that check.
    std::optional<bool> checked;
    // The video envelope's own update handler decides instead.
    bool askVideoEnvelope = false;
};

// Null when the frame has no rule for the id.
std::optional<FrameCommandAnswer> DecideFrameCommand(int id, const FrameCommandState& state);
