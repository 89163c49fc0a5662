#pragma once
// What the player stand-ins ask of song files, done with the program's own
// tag handlers: the tags of a file for a new library item, one tag written.

#include "platform/PlayerSongTags.h"

#include <wx/string.h>

// False for a file that is no readable song.
bool ReadPlayerSongTags(const wxString& path, platform::PlayerSongTags& tags);
// Writes one tag into the file in place; an empty value removes it.
bool WritePlayerSongTag(const wxString& path, platform::PlayerTagField field, const wxString& value);
// The leading decimal number of the text (blanks and a sign allowed), 0 when none.
int PlayerDecimal(const wxString& text);
