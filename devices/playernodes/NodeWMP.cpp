/*
 * Marks a media player node as the Windows Media Player one and names it.
 */
#include "devices/playernodes/NodeWMP.h"

#include "devices/players/PlayerCodes.h"

NodeWMP::NodeWMP()
{
    AddKindBits(KIND_WMP);
    SetIconName(wxS("icon_wmp.png"));
    SetPlayerType(kPlayerWMP);
}

wxString NodeWMP::GetPlayerName()
{
    return wxS("Windows Media Player");
}
