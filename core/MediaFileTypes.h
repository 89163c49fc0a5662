#pragma once
// What a file is, decided by the extension of its name alone (letter case
// ignored). Photo types are the toolkit's bitmap type codes; every classifier
// answers -1 for a file that is not of its kind.

#include <wx/string.h>

// wxBITMAP_TYPE_JPEG (17), GIF (13), BMP (1), PNG (15), PCX (21) or TIFF (11).
// Album cover pictures ("folder*", "albumart*") are never photos.
int GetPhotoFileType(const wxString& path);
// 1 mpg/mpeg, 2 avi, 3 mov, 4 wmv, 5 divx, 6 xvid, 7 3ivx, 8 asf, 9 flv,
// 10 mp4, 11 3gp, 12 3g2, 13 m4v.
int GetVideoFileType(const wxString& path);
// 1 mp3, 2 wma, 3 m4a, 4 m4p, 5 wav, 6 wax, 7 ogg, 8 flac.
int GetAudioFileType(const wxString& path);

// The photo type of a MIME type, compared exactly (letter case included).
int GetImageTypeFromMimeType(const wxString& mimeType);
// "jpg", "gif", "bmp", "png", "pcx" or "tif"; empty for any other MIME type.
wxString GetExtensionFromMimeType(const wxString& mimeType);
// The usual file-name extension of a photo, song or clip of that MIME type
// (any letter case, parameters after ';' ignored): "jpg", "mp3", "flac",
// "ogg", "mp4", ...; for one not known here its subtype without "x-"
// ("audio/x-ape" gives "ape"); empty for an empty or malformed type.
wxString GetTypeNameOfMimeType(const wxString& mimeType);
// The system's MIME type for a file-name extension (any letter case), or for
// the extension of path; empty when the system knows none.
wxString GetMimeTypeOfExtension(const wxString& extension);
wxString GetFileMimeType(const wxString& path);
// The system's MIME type for the video's extension, with built-in answers for
// 3gp, 3g2 and mp4 when the system knows none; empty when nothing is known.
wxString GetVideoMimeType(const wxString& path);
// The MIME type of a file by its extension: the photo types' own, else the
// system's; empty when neither knows it.
wxString GetMimeTypeFromPath(const wxString& path);
