#pragma once
// What a picture's first bytes say of it, read before a pixel is decoded: its
// type (by its bytes, whatever its name says), the size it claims, and what
// the toolkit's decoder of that type takes beside the finished picture. A
// file of a few kilobytes may claim a picture of gigabytes; its header alone
// tells, so it can be refused before anything is allocated.

#include <wx/gdicmn.h>

#include <cstddef>

class wxInputStream;

// The most pixels a picture may claim, and the most memory its decoder may
// take besides the picture (libjpeg's working memory, a PNG's rows, a TIFF's
// raster, a GIF's frames). Every photo type is held to both.
constexpr unsigned long long MAX_PICTURE_PIXELS = 200000000ULL;
constexpr long MAX_DECODER_MEMORY = 768L * 1024 * 1024;

struct PictureHeader
{
    // JPEG, PNG, GIF, BMP, PCX or TIFF; wxBITMAP_TYPE_INVALID for anything
    // else, which no photo decoder is asked to read.
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    // Left 0 for JPEG, whose header libjpeg reads itself.
    unsigned long long width = 0;
    unsigned long long height = 0;
    unsigned long long decoderBytes = 0;
    // The TIFF orientation tag (1..8; 1 when absent), for TIFF files.
    int orientation = 1;

    // Within MAX_PICTURE_PIXELS and MAX_DECODER_MEMORY, and small enough
    // for the toolkit's int-sized image data.
    bool IsWithinLimits() const;
};

// Reads the header of the picture at the stream's current position (a
// seekable stream), and seeks back there. False when the bytes are of no
// photo type or their header is damaged or cut short.
bool ReadPictureHeader(wxInputStream& stream, PictureHeader& header);

// The sides a JPEG stream's frame header (its SOF segment) claims, read from
// bytes in memory without decoding anything. False when the bytes do not
// start a JPEG stream or end or are damaged before the frame header.
bool ReadJpegFrameSize(const unsigned char* data, size_t size, unsigned int& width, unsigned int& height);
