#pragma once
// Turning or mirroring a JPEG picture by moving its blocks of coefficients
// (the TurboJPEG transform) instead of decoding and encoding it again: the
// turned picture keeps every pixel it had.

#include <cstddef>
#include <vector>

// The JPEG stream data turned as the orientation (1..8, see
// PictureOrientation.h) asks, without any APPn or COM segment: out starts
// with the start-of-image marker and the picture's own quantisation tables
// follow it, with Huffman tables made for the turned blocks (so that turns
// do not grow the file).
// False, out untouched, where the picture's sides are not whole blocks of
// the turn (no perfect turn exists) or the stream is damaged.
bool TurnJpegLosslessly(const unsigned char* data, size_t size, int orientation, std::vector<unsigned char>& out);
