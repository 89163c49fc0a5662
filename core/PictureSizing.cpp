/*
 * Reckons the size of a picture fitted to a box and makes scaled copies. FitSizeToBox truncates
 * single-precision ratios, and ShrunkSize puts a floor of one pixel under it for copies on disk;
 * ExactShrunkSize rounds instead and serves copies in memory. CreateResizedImageCopy loads a
 * photo, rescales its image in place and saves it under a name reserved beforehand.
 */
#include "core/PictureSizing.h"

#include "core/JPEGFile.h"

#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Reserves a new empty file in the temporary folder whose name ends in the
// given extension; empty when none could be made.
wxString ReserveTempFile(const wxString& extension)
{
    const wxString suffix = extension.empty() ? wxString() : "." + extension;
    const wxCharBuffer suffixBytes = suffix.fn_str();
    wxCharBuffer pattern = wxFileName(wxFileName::GetTempDir(), "zoltcopy-XXXXXX" + suffix).GetFullPath().fn_str();
    // mkstemps writes the chosen letters over the six X in pattern, so the buffer must be
    // writable, and it needs the suffix length in bytes, not characters, to find them.
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(std::strlen(suffixBytes.data())));
    if (fd < 0)
        return wxString();
    ::close(fd);
    return wxString(pattern.data(), *wxConvFileName);
}

// A very long or tall picture keeps at least one pixel on its short side.
wxSize ShrunkSize(const wxImage& image, int maxWidth, int maxHeight)
{
    // 10000x10 into 160x120 has a width ratio of 0.016, so the height truncates to 0 and is raised
    // to 1.
    const wxSize size = FitSizeToBox(image.GetWidth(), image.GetHeight(), maxWidth, maxHeight, true);
    return wxSize(std::max(size.x, 1), std::max(size.y, 1));
}

} // namespace

wxSize FitSizeToBox(int width, int height, int boxWidth, int boxHeight, bool onlyShrink)
{
    if (width < 1 || height < 1)
        return wxSize(0, 0);
    if (onlyShrink && boxWidth >= width && boxHeight >= height)
        return wxSize(width, height);
    const float widthRatio = static_cast<float>(static_cast<double>(boxWidth) / width);
    const float heightRatio = static_cast<float>(static_cast<double>(boxHeight) / height);
    // The deciding side takes the box's length as it is; the other is truncated. 4000x1000 into
    // 160x120 gives 160x39, as 0.04 in single precision lies just below 0.04.
    if (heightRatio <= widthRatio)
        return wxSize(static_cast<int>(static_cast<double>(width) * heightRatio), boxHeight);
    return wxSize(boxWidth, static_cast<int>(static_cast<double>(height) * widthRatio));
}

wxSize ExactShrunkSize(const wxImage& image, int maxWidth, int maxHeight)
{
    const double width = image.GetWidth();
    const double height = image.GetHeight();
    const double ratio = std::min({maxWidth / width, maxHeight / height, 1.0});
    return wxSize(std::max(static_cast<int>(width * ratio + 0.5), 1),
                  std::max(static_cast<int>(height * ratio + 0.5), 1));
}

wxImage* CloneImageRgb(const wxImage& image)
{
    if (!image.IsOk())
        return nullptr;
    wxImage* copy = new wxImage(image.GetWidth(), image.GetHeight(), false);
    // The cast comes first so that the byte count is not reckoned in int, which a large picture
    // could overflow.
    std::memcpy(copy->GetData(), image.GetData(), static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3);
    return copy;
}

wxImage* CreateScaledImageCopy(const wxImage& image, int maxWidth, int maxHeight)
{
    wxImage* copy = CloneImageRgb(image);
    if (!copy || maxWidth < 1 || maxHeight < 1)
        return copy;
    const wxSize size = ExactShrunkSize(*copy, maxWidth, maxHeight);
    copy->Rescale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
    return copy;
}

wxString CreateResizedImageCopy(const wxString& path, int maxWidth, int maxHeight)
{
    // Each failure below returns path itself, so a caller that deletes the copy must first check
    // that it differs from path.
    if (maxWidth < 1 || maxHeight < 1)
        return path;
    JPEGFile photo;
    if (!photo.Load(path))
        return path;
    wxImage* image = photo.GetImage();
    const wxSize size = ShrunkSize(*image, maxWidth, maxHeight);
    image->Rescale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);

    const wxString copyPath = ReserveTempFile(wxFileName(path).GetExt());
    if (copyPath.empty())
        return path;
    if (!photo.Save(copyPath)) {
        wxRemoveFile(copyPath);
        return path;
    }
    return copyPath;
}
