#pragma once
// The iTunes library node: kind bit 0x10000, icon "icon_itunes.png".

#include "devices/playernodes/NodeMediaPlayer.h"

class NodeiTunes : public NodeMediaPlayer
{
public:
    NodeiTunes();

    // "iTunes".
    wxString GetPlayerName() override;
};
