/*
 * Marks a media player node as the iTunes one and gives its name.
 */
#include "devices/playernodes/NodeiTunes.h"

#include "devices/players/PlayerCodes.h"

NodeiTunes::NodeiTunes()
{
    AddKindBits(KIND_ITUNES);
    SetIconName(wxS("icon_itunes.png"));
    SetPlayerType(kPlayerITunes);
}

wxString NodeiTunes::GetPlayerName()
{
    return wxS("iTunes");
}
