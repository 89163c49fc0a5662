#pragma once
// Scaling pictures into boxes: the one sizing rule of every thumbnail, preview
// and printout, and scaled copies of pictures in memory and on disk.

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxImage;

// The size of a width x height picture scaled, keeping its aspect, to fit a
// box. The height decides when its ratio is the smaller or an equal one; the
// ratios are single precision, so 1000x750 into 160x120 gives 159x120. With
// onlyShrink a picture that already fits keeps its size. A picture without
// area gives 0x0.
wxSize FitSizeToBox(int width, int height, int boxWidth, int boxHeight, bool onlyShrink = false);

// The size of a valid image shrunk, keeping its aspect, to fit a box,
// reckoned in double precision and rounded, so that a picture of the box's own
// shape fills it exactly; a picture that fits keeps its size, and neither side
// falls below one pixel.
wxSize ExactShrunkSize(const wxImage& image, int maxWidth, int maxHeight);

// A new image, which the caller deletes, holding a copy of the RGB bytes only
// (no alpha, no mask); null for an invalid image.
wxImage* CloneImageRgb(const wxImage& image);

// CloneImageRgb shrunk to fit maxWidth x maxHeight (the caller deletes it);
// not scaled when either maximum is below 1. Unlike FitSizeToBox the size is
// reckoned exactly and rounded: a 4000 x 3000 picture fits 640 x 480 exactly.
wxImage* CreateScaledImageCopy(const wxImage& image, int maxWidth, int maxHeight);

// The path of a new file in the temporary folder holding the photo shrunk to
// fit maxWidth x maxHeight, with the JPEG segments (EXIF, comments...) of the
// original. The path itself when either maximum is below 1 or no copy could be
// made.
wxString CreateResizedImageCopy(const wxString& path, int maxWidth, int maxHeight);
