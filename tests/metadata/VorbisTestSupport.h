#pragma once
// Helpers of the Ogg Vorbis and FLAC tag tests: comment lists as the
// independent readers (vorbiscomment, metaflac) print them, and the handler's
// getters checked against such a list.

#include "metadata/MultiMediaFile.h"

#include <wx/string.h>

#include <string>
#include <vector>

namespace vorbis {

// The lines of a reader's output, as UTF-8.
std::vector<std::string> Lines(const wxString& text);

// Every getter that has a comment name answers the first entry with that
// name (names compared without case), or absent when there is none; the
// album artist has no comment name and is always absent.
void ExpectGettersMatch(MultiMediaFile& file, const std::vector<std::string>& entries);

// The bytes of a file as base64 without line breaks.
std::string Base64Of(const wxString& path);

} // namespace vorbis
