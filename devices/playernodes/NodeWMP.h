#pragma once
// The Windows Media Player library node: kind bit 0x8000, icon "icon_wmp.png".

#include "devices/playernodes/NodeMediaPlayer.h"

class NodeWMP : public NodeMediaPlayer
{
public:
    NodeWMP();

    // "Windows Media Player".
    wxString GetPlayerName() override;
};
