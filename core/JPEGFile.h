#pragma once
// A picture file loaded into an image, keeping for JPEG files every comment
// and application segment (JFIF, EXIF, XMP, IPTC, ICC...) so that saving the
// picture, edited or not, writes them back unchanged in front of the new image
// data. Other picture types load and save through the toolkit's handlers.
// Loading a JPEG file that ends early fails instead of yielding a partly grey
// picture, so such a file is never saved back over itself damaged.
//
// Every photo is decoded through here (JPEGFile, LoadPicture,
// LoadImageThumbnail): its type is found from its bytes, a picture whose
// header claims more than the ceilings of PictureHeader.h is refused before a
// pixel is decoded (and said so in the log), and the picture comes out as it
// is to be seen, turned or mirrored as its EXIF (or TIFF) orientation says.
// A JPEGFile then holds its segments marked upright (see UprightMarkers.h),
// so that saving the picture does not have it turned once more.

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxImage;
class wxInputStream;
class wxOutputStream;

// One marker segment: its code (254 comment, 224..239 APP0..APP15) and its
// bytes without the marker and the two length bytes.
struct JPEGMarker
{
    int code = 0;
    std::vector<unsigned char> data;
};

// In the order of the file.
typedef std::vector<JPEGMarker> JPEGMarkerList;

// What of a JPEG picture's encoding an encoder must copy to encode it again
// as it was (libjpeg's critical parameters): the quantisation tables, in
// natural order (where the file defines them), and each component's
// sampling factors and table. No components for a picture that is neither
// YCbCr nor grey.
struct JPEGEncoding
{
    int components = 0;
    int horizontal[3] = {};
    int vertical[3] = {};
    int table[3] = {};
    bool defined[4] = {};
    unsigned int quantisation[4][64] = {};
};

class JPEGFile
{
public:
    JPEGFile();
    ~JPEGFile();
    JPEGFile(const JPEGFile&) = delete;
    JPEGFile& operator=(const JPEGFile&) = delete;

    // Replaces the image and the segments; afterwards the image is null exactly
    // when the load failed. Failures are logged.
    bool Load(const wxString& path);

    // Save writes the held image, SaveImage another one (for instance an edited
    // copy), with this file's segments; JPEG files get quality 75, other types
    // are chosen by the extension. The picture is written to a new file beside
    // the target, which replaces the target only once it is complete: after a
    // failure the target is unchanged, and nothing is logged (the caller says
    // why, see WriteFailure.h). A copy made by MakeRotated saves as JPEG
    // without encoding again where it can, and elsewhere encodes as its
    // source file was encoded (see there).
    bool Save(const wxString& path);
    bool SaveImage(wxImage* image, const wxString& path);

    // Holds image (sharing its pixels) without segments; an invalid image
    // leaves none.
    void SetImage(const wxImage& image);

    // Decodes a JPEG stream into this file's image and segments. A corrupt or
    // truncated stream leaves neither, and is logged when verbose; one past
    // the ceilings is logged always.
    bool ReadJpeg(wxInputStream& stream, bool verbose);
    // A picture of any photo type from a seekable stream: JPEG with its
    // segments, other types through the toolkit's handlers.
    bool ReadImage(wxInputStream& stream);
    // Encodes the image (option "quality" honoured; a copy made by MakeRotated
    // takes its source file's tables and sampling instead) as JPEG with this
    // file's segments and no others.
    bool WriteJpeg(wxImage* image, wxOutputStream& stream, bool verbose);

    // A copy turned by 90 degrees whose segments no longer ask viewers to turn
    // it again, its EXIF thumbnail turned along (see UprightMarkers.h); null
    // without an image. Saved as JPEG while the file this one was loaded from
    // is unchanged, it is that file's picture turned block by block, every
    // pixel kept, where the picture's sides allow a perfect turn; elsewhere
    // it is encoded again with that file's quantisation tables and sampling,
    // turned along, and Huffman tables made for it.
    std::unique_ptr<JPEGFile> MakeRotated(bool clockwise) const;
    // image (sharing its pixels) with copies of this file's segments, marked upright
    // when asked (see UprightMarkers.h); null for an invalid image.
    std::unique_ptr<JPEGFile> MakeEdited(const wxImage& image, bool upright, bool swapSizes) const;

    wxImage* GetImage() const { return m_image.get(); }
    const JPEGMarkerList& GetMarkers() const { return m_markers; }

private:
    // The file the held picture was decoded from, as it was then, and the
    // orientation that turns that file's stored picture into the held one.
    struct Source
    {
        wxString path;
        long long size = -1;
        long long modified = 0;
        int turn = 0;
    };

    // After a decode: drops everything when it failed, else marks the
    // segments upright.
    void Settle(bool loaded);
    // The file at path as it is now, its stored picture turned by turn.
    static Source MakeSource(const wxString& path, int turn);
    // The source file's picture turned into the held one without decoding,
    // written with the held segments; false where that cannot be done.
    bool SaveTurnedSource(const wxString& path);

    std::unique_ptr<wxImage> m_image;
    JPEGMarkerList m_markers;
    Source m_source;
    // How the JPEG file the held picture came from was encoded, for the
    // picture as held.
    JPEGEncoding m_encoding;
    // Only a copy made by MakeRotated holds nothing but the turned source.
    bool m_turnedSource = false;
};

// Decodes a JPEG file at the smallest of libjpeg's scales 1/8, 1/4, 1/2 and 1
// that keeps the picture at least the fitted size. In: wantedSize is the box;
// out: wantedSize is the full size fitted into it (only shrinking) and
// fullSize the picture's own size, both as the picture is seen. The image
// comes out at the decoded size, not yet fitted.
bool LoadScaledJpeg(wxImage& image, const wxString& path, wxSize& wantedSize, wxSize& fullSize);

// Loads any picture file scaled to fit the box wantedSize (only shrinking);
// large JPEG files are never decoded in full. Sizes as for LoadScaledJpeg, but
// the image comes out at the fitted size.
bool LoadImageThumbnail(wxImage& image, const wxString& path, wxSize& wantedSize, wxSize& fullSize);

// A photo of any type, without its segments, from a file or a seekable stream
// (name says which picture a message is about). Failures are logged when
// verbose, a picture past the ceilings always.
bool LoadPicture(wxImage& image, const wxString& path, bool verbose = true);
bool LoadPicture(wxImage& image, wxInputStream& stream, const wxString& name, bool verbose);
