#pragma once
// The fixed-size records of the DLNA client glue: one media server, one
// ContentDirectory object. Plain bytes, copied whole; every text is 8-bit
// and NUL-terminated. Kept here so that an item's DLNA reference can own its
// copy of the object it came from.

#include <cstdint>

constexpr int kDlnaTextSize = 1024;
// Wide enough for a UDN longer than the usual 36-char UUID, which is kept whole.
constexpr int kDlnaServerIdSize = 256;
// Enough for the classes a scan tells apart by their start.
constexpr int kDlnaClassSize = 128;

struct DlnaServerRecord
{
    char friendlyName[kDlnaTextSize];
    // The device's UDN without "uuid:" (or "xmbms://").
    char serverId[kDlnaServerIdSize];
    char searchCapabilities[kDlnaTextSize];
    char sortCapabilities[kDlnaTextSize];
    // Index of the next child of the root container to browse.
    int32_t nextRootIndex;
    // The description's "modelName" and the URL it was read from: what
    // tells two servers of one friendly name apart.
    char modelName[kDlnaTextSize];
    char location[kDlnaTextSize];
};

struct DlnaObjectRecord
{
    char title[kDlnaTextSize];
    char resourceUrl[kDlnaTextSize];
    char thumbnailUrl[kDlnaTextSize];
    char mimeType[kDlnaTextSize];
    char protocolInfo[kDlnaTextSize];
    int32_t isContainer;
    // For a container: index of its next child to browse.
    int32_t nextChildIndex;
    char objectId[kDlnaTextSize];
    // The object's "upnp:class" ("object.item.audioItem.musicTrack").
    char upnpClass[kDlnaClassSize];
};
