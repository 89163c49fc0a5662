#pragma once
// Player types, result codes and scan messages shared by the bridge to the
// media players' libraries. The bridge never throws: every library operation
// answers one of these codes, and output lists are appended to, never cleared.

#include "platform/PlayerGrant.h"

#include <cstdint>

class CISong;

enum PlayerType : int
{
    kPlayerCurrent = 0, // the player chosen by SelectPlayer
    kPlayerITunes = 1,
    kPlayerWMP = 2,
    kPlayerRefused = 4, // Connect refuses it (13)
};

enum PlayerResult : int
{
    kPlayerDone = 0,
    kPlayerNotOffered = -1,    // the player does not offer the operation
    kPlayerNoMonitor = 1,      // the interface has no monitor
    kPlayerCallsDisabled = 2,  // the player refuses calls for now
    kPlayerNoCurrent = 3,      // type 0 and no current player
    kPlayerNotConnected = 4,   // no proxy kept for the type
    kPlayerScanRunning = 5,    // a library scan of the type still runs
    kPlayerITunesMissing = 6,  // Connect: the player is not installed; the proxy has no player
    kPlayerHandOverFailed = 7, // a call from another thread could not reach the player
    kPlayerEmptyName = 8,      // a required name or location is empty
    kPlayerTrackUnmatched = 8, // several tracks of the name, none at the location; no file track
    kPlayerEmptyList = 9,      // AddFiles with no file
    kPlayerNoSong = 10,        // AddFile with no song
    kPlayerTrackMissing = 11,  // the track is not in the player's library
    kPlayerWMPMissing = 12,    // Connect: the player is not installed
    kPlayerTypeRefused = 13,   // Connect with type 4
    kPlayerScanStopped = 14,   // the scan was stopped, or had already ended
    kPlayerScanStarted = 15,
    kPlayerPlaylistMissing = 16, // no playlist of that name
    kPlayerNotUserPlaylist = 17, // the playlist takes no tracks
    kPlayerNoHost = 18,        // Create: the player's library cannot be opened
    kPlayerNoScanProxy = 19,   // StartLibraryScan for a type without proxy
    kPlayerNoStatus = 26,      // the player gave no status for an add
    kPlayerNoWindow = 27,      // BringPlayerToFront: no player window
};

// Failures of a player object, negative as the players report them.
constexpr int32_t kPlayerFail = platform::kPlayerObjectFail; // also: the owner thread did not answer
constexpr int32_t kPlayerNotImplemented = int32_t(0x80004001);
constexpr int32_t kPlayerWrongThread = platform::kPlayerObjectWrongThread; // called off the player's owner thread

enum PlayerScanMessage : int
{
    kScanEnded = 20, // value: the scan's result; no song
    kScanTrack = 21, // one track read: a new song
};

// Called on the scan thread. For kScanTrack, true means the callee keeps the
// song; false lets the scan delete it. The answer to kScanEnded is ignored.
typedef bool (*PlayerScanCallback)(int playerType, int message, int value, CISong* song, void* userData);
