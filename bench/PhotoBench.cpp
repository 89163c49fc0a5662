// Photos: the thumbnails as the nodes make them (160 and 320 pixels), beside
// libvips' own thumbnails of the same files in this process, and the metadata
// read beside a bare libexiv2 reader doing the same look-ups. Each figure is
// taken per group of the corpus: mp12 (12 megapixels) and mp24 (24).

#include "bench/BenchCorpus.h"
#include "core/JPEGFile.h"
#include "metadata/PhotoMetadata.h"

#include <exiv2/exiv2.hpp>
#include <vips/vips.h>

#include <wx/image.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The photos of each group, by the prefix of their names ("mp12").
std::map<std::string, std::vector<wxString>> PhotoGroups()
{
    std::map<std::string, std::vector<wxString>> groups;
    for (const wxString& path : BenchCorpus::GetFiles(wxS("photos")))
        groups[path.AfterLast(wxS('/')).BeforeFirst(wxS('-')).ToStdString()].push_back(path);
    return groups;
}

// The thumbnail loading of every node (ZoltNode::LoadThumbnail).
bool ThumbnailOurs(const wxString& path, int side)
{
    wxImage image;
    wxSize wanted(side, side);
    wxSize full;
    if (!LoadImageThumbnail(image, path, wanted, full))
        return false;
    benchmark::DoNotOptimize(image.GetData());
    return true;
}

// libvips' thumbnail, shrunk on load as ours is, its pixels made in memory;
// on one thread and without its operation cache, so that each file is really
// read every time.
bool ThumbnailVips(const wxString& path, int side)
{
    static const bool started = [] {
        if (VIPS_INIT("zm_bench") != 0)
            return false;
        vips_concurrency_set(1);
        vips_cache_set_max(0);
        return true;
    }();
    if (!started)
        return false;
    VipsImage* thumbnail = nullptr;
    size_t size = 0;
    void* pixels = nullptr;
    if (vips_thumbnail(path.fn_str(), &thumbnail, side, "height", side, nullptr) == 0)
        pixels = vips_image_write_to_memory(thumbnail, &size);
    if (thumbnail)
        g_object_unref(thumbnail);
    if (!pixels)
        return false;
    benchmark::DoNotOptimize(pixels);
    g_free(pixels);
    return true;
}

void Thumbnails(benchmark::State& state, const std::vector<wxString>& files, int side,
                bool (*make)(const wxString&, int))
{
    for (auto _ : state)
        for (const wxString& path : files)
            if (!make(path, side)) {
                state.SkipWithError("a photo of the corpus made no thumbnail");
                return;
            }
    BenchCorpus::SetFileCounters(state, files.size());
}

bool MetadataOurs(const wxString& path)
{
    PhotoMetadata record(path);
    if (!record.Read())
        return false;
    benchmark::DoNotOptimize(record.keywords.data());
    return true;
}

// What PhotoMetadata::Read asks of the library, asked of the library alone:
// the file opened and its metadata read, then the same EXIF, XMP and IPTC
// look-ups with each value's text (as a reader that shows them needs it).
// As there, IPTC's caption and keywords are read only when XMP has no title
// or no subject.
bool MetadataExiv2(const wxString& path)
{
    static const char* const exifKeys[] = {
        "Exif.Image.Make", "Exif.Image.Model", "Exif.Photo.DateTimeOriginal", "Exif.Image.Orientation",
        "Exif.Photo.Flash", "Exif.Photo.FocalLength", "Exif.Photo.ExposureTime", "Exif.Photo.FNumber",
        "Exif.Photo.SubjectDistanceRange", "Exif.Photo.ExposureBiasValue", "Exif.Photo.MeteringMode",
        "Exif.Photo.ExposureProgram", "Exif.Photo.ISOSpeedRatings", "Exif.Photo.ColorSpace",
        "Exif.Photo.LightSource", "Exif.Image.XResolution", "Exif.Image.YResolution", "Exif.Photo.UserComment",
        "Exif.Photo.FlashEnergy", "Exif.Image.SamplesPerPixel", "Exif.Image.BitsPerSample",
        "Exif.Photo.ExifVersion", "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef",
        "Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef"};
    static const char* const xmpKeys[] = {"Xmp.dc.description", "Xmp.dc.title", "Xmp.dc.subject", "Xmp.xmp.Rating"};
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(std::string(path.fn_str()));
        if (!image.get())
            return false;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        if (exif.empty())
            return false;
        size_t characters = 0;
        for (const char* key : exifKeys) {
            const auto found = exif.findKey(Exiv2::ExifKey(key));
            if (found != exif.end())
                characters += found->toString().size();
        }
        characters += size_t(image->pixelWidth() + image->pixelHeight());
        const Exiv2::XmpData& xmp = image->xmpData();
        bool found[std::size(xmpKeys)] = {};  // [1] the title, [2] the subject
        for (size_t i = 0; i < std::size(xmpKeys); ++i) {
            const auto item = xmp.findKey(Exiv2::XmpKey(xmpKeys[i]));
            found[i] = item != xmp.end();
            if (found[i])
                characters += item->toString().size();
        }
        const Exiv2::IptcData& iptc = image->iptcData();
        if (!found[1]) {
            const auto caption = iptc.findKey(Exiv2::IptcKey("Iptc.Application2.Caption"));
            if (caption != iptc.end())
                characters += caption->toString().size();
        }
        if (!found[2])
            for (const Exiv2::Iptcdatum& dataset : iptc)
                if (dataset.record() == Exiv2::IptcDataSets::application2
                    && dataset.tag() == Exiv2::IptcDataSets::Keywords)
                    characters += dataset.toString().size();
        benchmark::DoNotOptimize(characters);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Metadata(benchmark::State& state, const std::vector<wxString>& files, bool (*read)(const wxString&))
{
    for (auto _ : state)
        for (const wxString& path : files)
            if (!read(path)) {
                state.SkipWithError("a photo of the corpus has no metadata");
                return;
            }
    BenchCorpus::SetFileCounters(state, files.size());
}

} // namespace

void RegisterPhotoBenchmarks()
{
    for (const auto& group : PhotoGroups()) {
        const std::vector<wxString> files = group.second;
        for (int side : {160, 320}) {
            const std::string suffix = std::to_string(side) + "/" + group.first;
            benchmark::RegisterBenchmark(("BM_PhotoThumbnail/ours/" + suffix).c_str(),
                                         [files, side](benchmark::State& state) {
                                             Thumbnails(state, files, side, ThumbnailOurs);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("BM_PhotoThumbnail/vips/" + suffix).c_str(),
                                         [files, side](benchmark::State& state) {
                                             Thumbnails(state, files, side, ThumbnailVips);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
        benchmark::RegisterBenchmark(("BM_PhotoMetadataRead/ours/" + group.first).c_str(),
                                     [files](benchmark::State& state) { Metadata(state, files, MetadataOurs); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_PhotoMetadataRead/exiv2/" + group.first).c_str(),
                                     [files](benchmark::State& state) { Metadata(state, files, MetadataExiv2); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}
