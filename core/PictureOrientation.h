#pragma once
// The eight EXIF (and TIFF) orientations: how the stored pixels are turned
// or mirrored from the picture as it is to be seen. 1 is upright; 2 mirrored
// left to right; 3 turned by 180 degrees; 4 mirrored top to bottom; 5
// mirrored along the diagonal from the top left; 6 to be turned by 90 degrees
// clockwise; 7 mirrored along the other diagonal; 8 to be turned by 90 degrees
// counter-clockwise.

class wxImage;

// Whether the picture's sides trade places when it is shown (5 to 8).
bool SwapsSides(int orientation);

// The orientation that does first, then then: turning a picture of
// orientation first by then (6 a quarter turn clockwise, 8 counter-clockwise)
// asks for the result. Values outside 1..8 count as 1.
int ComposeOrientations(int first, int then);

// The picture as it is to be seen; the image itself for 1 and for values
// outside 1..8.
wxImage OrientPicture(const wxImage& image, int orientation);
