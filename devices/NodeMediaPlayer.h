#pragma once
// The music library of a media player (iTunes or Windows Media Player) as a
// node: kind bit 0x20000 besides the player's own. The node factory given to
// the registry for a player deletes its node again, answering null, when
// IsPlayerInstalled says the player is missing.

#include "core/ZoltNode.h"

class NodeMediaPlayer : public ZoltNode
{
public:
    NodeMediaPlayer();

    // Whether the player bridge reports this node's player as installed.
    bool IsPlayerInstalled();
    // The player's name; empty in the base.
    virtual wxString GetPlayerName();
};
