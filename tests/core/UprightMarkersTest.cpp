// A photo turned by 90 degrees and saved keeps every metadata segment, its
// EXIF thumbnail turned along, and its EXIF and XMP stop asking viewers to
// turn it: checked with exiv2 and
// exiftool on JPEGs made by ImageMagick, in both TIFF byte orders.

#include "core/JPEGFile.h"
#include "core/UprightMarkers.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/image.h>

namespace {

// exiv2's value of the key in the file; empty when absent.
wxString Exiv2Value(const wxString& path, const wxString& key)
{
    return test::CaptureShell(wxString::Format(wxS("exiv2 -q -Pv -K %s '%s' 2>/dev/null"), key, path));
}

// A 400 x 300 photo turned by its EXIF (orientation 6), with a date, pixel
// sizes, an EXIF thumbnail, an IPTC keyword and an XMP title and orientation;
// exiftool rewrites the EXIF in the byte order asked for.
wxString MakeTaggedPhoto(const test::TempDir& dir, const wxString& byteOrder)
{
    const wxString path = dir.File(wxS("photo.jpg"));
    const wxString command = wxString::Format(
        wxS("cd '%s' && convert -size 400x300 gradient:red-blue photo.jpg && convert -size 80x60 xc:green "
            "photo-thumb.jpg && exiv2 -M'set Exif.Photo.DateTimeOriginal 2009:05:01 10:00:00' "
            "-M'set Exif.Image.Orientation 6' -M'set Exif.Photo.PixelXDimension 400' "
            "-M'set Exif.Photo.PixelYDimension 300' -M'set Iptc.Application2.Keywords beach' "
            "-M'set Xmp.dc.title lang=\"x-default\" Sea' -M'set Xmp.tiff.Orientation 6' photo.jpg && "
            "exiv2 -it photo.jpg && exiftool -q -overwrite_original -exif:all= -tagsfromfile @ -exif:all "
            "-ExifByteOrder=%s photo.jpg"),
        dir.Path(), byteOrder);
    EXPECT_EQ(test::RunShell(command), 0) << command;
    return path;
}

TEST(UprightMarkers, ATurnedPhotoKeepsItsMetadataAndIsUprightForOtherViewers)
{
    wxInitAllImageHandlers();
    for (const char* order : {"II", "MM"}) {
        SCOPED_TRACE(order);
        test::TempDir dir;
        const wxString path = MakeTaggedPhoto(dir, wxString::FromUTF8(order));
        const wxString byteOrder = test::CaptureShell(wxString::Format(wxS("exiftool -s3 -ExifByteOrder '%s'"), path));
        ASSERT_TRUE(byteOrder.EndsWith(wxString::Format(wxS("%s)"), order))) << byteOrder;
        JPEGFile file;
        ASSERT_TRUE(file.Load(path));
        std::unique_ptr<JPEGFile> turned = file.MakeRotated(true);
        ASSERT_TRUE(turned);
        ASSERT_TRUE(turned->Save(path));

        // Loaded as it is seen (300 x 400), then turned once more.
        EXPECT_EQ(test::CaptureShell(wxString::Format(wxS("identify -format '%%w %%h' '%s'"), path)), wxS("400 300"));
        EXPECT_EQ(Exiv2Value(path, wxS("Exif.Image.Orientation")), wxS("1"));
        EXPECT_EQ(Exiv2Value(path, wxS("Xmp.tiff.Orientation")), wxS("1"));
        EXPECT_EQ(Exiv2Value(path, wxS("Exif.Photo.DateTimeOriginal")), wxS("2009:05:01 10:00:00"));
        EXPECT_EQ(Exiv2Value(path, wxS("Exif.Photo.PixelXDimension")), wxS("400"));
        EXPECT_EQ(Exiv2Value(path, wxS("Exif.Photo.PixelYDimension")), wxS("300"));
        EXPECT_EQ(Exiv2Value(path, wxS("Iptc.Application2.Keywords")), wxS("beach"));
        EXPECT_EQ(Exiv2Value(path, wxS("Xmp.dc.title")), wxS("lang=\"x-default\" Sea"));
        // The thumbnail turned along with the picture: half a turn in all.
        EXPECT_TRUE(test::CaptureShell(wxString::Format(wxS("exiv2 -pp '%s' 2>/dev/null"), path))
                        .StartsWith(wxS("Preview 1: image/jpeg, 80x60 pixels")));
        EXPECT_EQ(test::CaptureShell(wxString::Format(wxS("exiv2 -pS '%s' | grep -c 'APP1 \\|APP13'"), path)),
                  wxS("3"));
    }
}

TEST(UprightMarkers, DamagedOrForeignSegmentsAreLeftAlone)
{
    const std::vector<std::vector<unsigned char>> segments = {
        {'E', 'x', 'i', 'f', 0, 0},                                     // no TIFF header
        {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 0xF0, 0xFF, 0, 0},  // directory beyond the end
        {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 0xFF, 0xFF},  // too many entries
        {'E', 'x', 'i', 'f', 0, 0, 'X', 'X', 42, 0, 8, 0, 0, 0},
        {'h', 't', 't', 'p'},
    };
    for (const auto& data : segments) {
        JPEGMarkerList markers{{0xE1, data}, {0xE2, {'E', 'x', 'i', 'f', 0, 0}}};
        EXPECT_EQ(1, ReadExifOrientation(markers));
        MakeMarkersUpright(markers);
        EXPECT_EQ(markers[0].data, data);
    }
    // tiff:Orientation at the very end of the segment.
    std::string xmp = std::string("http://ns.adobe.com/xap/1.0/") + '\0' + "tiff:Orientation=\"6";
    JPEGMarkerList markers{{0xE1, std::vector<unsigned char>(xmp.begin(), xmp.end())}};
    MakeMarkersUpright(markers);
    EXPECT_EQ(std::string(markers[0].data.begin(), markers[0].data.end()), xmp);
}

} // namespace
