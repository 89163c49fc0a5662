/*
 * Checks how paths and MIME types are mapped to numeric media types, file extensions and video
 * MIME types. The path cases sit in one table, and each row is put to the photo, video and audio
 * lookups alike, so a path accepted by one is also shown to be refused by the others. Unknown
 * input gives -1 for a type and an empty string for text.
 */
#include "core/MediaFileTypes.h"

#include <gtest/gtest.h>

namespace {

// One path with the answer expected from each lookup; -1 means the path is not of that kind. No
// row expects more than one kind.
struct PathCase
{
    const char* path;
    int photo;
    int video;
    int audio;
};

const PathCase kPathCases[] = {
    // Album cover pictures are never photos, whatever their case or suffix.
    {"/music/Abba/Folder.jpg", -1, -1, -1},
    {"AlbumArt_Small.jpg", -1, -1, -1},
    {"albumart.png", -1, -1, -1},
    {"folder2.gif", -1, -1, -1},
    // Only the start of the name counts.
    {"myfolder.jpg", 17, -1, -1},
    {"my albumart.jpg", 17, -1, -1},
    // Extensions are compared lower-cased.
    {"PHOTO.JPEG", 17, -1, -1},
    {"clip.MPEG", -1, 1, -1},
    {"Song.FLAC", -1, -1, 8},
    {"scan.TIFF", 11, -1, -1},
    {"scan.tif", 11, -1, -1},
    {"a.gif", 13, -1, -1},
    {"a.bmp", 1, -1, -1},
    {"a.png", 15, -1, -1},
    {"a.pcx", 21, -1, -1},
    {"a.mpg", -1, 1, -1},
    {"a.avi", -1, 2, -1},
    {"a.3ivx", -1, 7, -1},
    {"a.mp4", -1, 10, -1},
    {"a.3g2", -1, 12, -1},
    {"a.m4v", -1, 13, -1},
    {"a.mp3", -1, -1, 1},
    {"a.m4p", -1, -1, 4},
    {"a.wax", -1, -1, 6},
    {"a.ogg", -1, -1, 7},
    // No extension, or one only the folder has, or a longer one.
    {"README", -1, -1, -1},
    {"/media/photos.jpg/README", -1, -1, -1},
    {"song.mp3.bak", -1, -1, -1},
    {"photo.jpgx", -1, -1, -1},
    {"", -1, -1, -1},
};

TEST(MediaFileTypes, ClassifiesPathsByLowerCasedExtension)
{
    for (const PathCase& c : kPathCases) {
        // Adds the path to any failure message, since the expectations are the same lines for
        // every row.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.photo, GetPhotoFileType(c.path));
        EXPECT_EQ(c.video, GetVideoFileType(c.path));
        EXPECT_EQ(c.audio, GetAudioFileType(c.path));
    }
}

// Unlike file extensions, MIME types are matched as they stand: upper case or a trailing space
// makes "image/jpeg" unknown. Several MIME types may share one type and extension, as image/tiff
// and image/x-tiff do.
TEST(MediaFileTypes, MapsImageMimeTypesExactly)
{
    struct MimeCase
    {
        const char* mimeType;
        int type;
        const char* extension;
    };
    const MimeCase cases[] = {
        {"image/jpeg", 17, "jpg"},  {"image/pjpeg", 17, "jpg"},  {"image/gif", 13, "gif"},
        {"image/bmp", 1, "bmp"},    {"image/png", 15, "png"},    {"image/x-pcx", 21, "pcx"},
        {"image/tiff", 11, "tif"},  {"image/x-tiff", 11, "tif"}, {"IMAGE/JPEG", -1, ""},
        {"image/jpeg ", -1, ""},    {"image/webp", -1, ""},      {"", -1, ""},
    };
    for (const MimeCase& c : cases) {
        SCOPED_TRACE(c.mimeType);
        EXPECT_EQ(c.type, GetImageTypeFromMimeType(c.mimeType));
        EXPECT_EQ(c.extension, GetExtensionFromMimeType(c.mimeType));
    }
}

// The extension is matched regardless of case, so Clip.MP4 gives video/mp4; an unknown or absent
// extension gives an empty string.
TEST(MediaFileTypes, GivesVideoMimeTypes)
{
    EXPECT_EQ("video/mp4", GetVideoMimeType("/videos/Clip.MP4"));
    EXPECT_EQ("video/3gpp", GetVideoMimeType("phone.3gp"));
    EXPECT_EQ("video/3gpp2", GetVideoMimeType("phone.3g2"));
    EXPECT_EQ("", GetVideoMimeType("unknown.zzqx"));
    EXPECT_EQ("", GetVideoMimeType("noextension"));
}

} // namespace
