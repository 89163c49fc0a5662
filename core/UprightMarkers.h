#pragma once
// Once a photo's pixels are turned, its segments must stop telling viewers to
// turn it: an EXIF or XMP orientation becomes 1 (top, left), the EXIF pixel
// sizes swap, and the EXIF thumbnail, which still shows the old turn, is
// turned alike (or, after other edits, unlinked). Values are edited in
// place; only the turned thumbnail's bytes change size, and what follows it
// in its segment moves along, every offset to it mended, so that a reader
// sees every other value as it was and no bytes of the old thumbnail stay
// (but in a segment with a maker note, whose own offsets may point anywhere,
// nothing after the thumbnail moves).
// Damaged segments are left alone.

#include "core/JPEGFile.h"

// The segments of a JPEG file whose picture was turned by 90 degrees; without
// swapSizes (a picture turned by 180 degrees, mirrored or flipped) the EXIF
// pixel sizes stay.
void MakeMarkersUpright(JPEGMarkerList& markers, bool swapSizes = true);

// The segments of a JPEG file whose picture was turned or mirrored as the
// orientation (1..8, see PictureOrientation.h) asks: as above, the sizes
// swapped where the sides trade places, but the EXIF thumbnail turned along
// with the picture instead of unlinked (unlinked only where it cannot be
// read, claims more than a thumbnail's sides or no longer fits the segment).
void TurnMarkers(JPEGMarkerList& markers, int orientation);

// The turn the segments ask viewers for: the orientation (1..8, see
// PictureOrientation.h) of the first EXIF segment; 1 when it has none, or a
// value out of range or damaged.
int ReadExifOrientation(const JPEGMarkerList& markers);
