#include "core/JPEGFile.h"

#include "core/MediaFileTypes.h"
#include "core/PictureSizing.h"
#include "core/ReplacingFileStream.h"
#include "core/UprightMarkers.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/wfstream.h>

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

// Everything that runs between setjmp and a possible longjmp back to it below
// holds no object with a destructor: libjpeg's fatal errors jump over frames.

namespace {

const size_t kStreamBufferSize = 4096;
const unsigned int kMaxMarkerLength = 0xFFFF;
const int kAdobeMarker = JPEG_APP0 + 14;

struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool verbose;
    // The stream ended and libjpeg was handed a made-up end-of-image marker...
    bool sourceDry;
    // ...after which it found image data missing: the file was cut short.
    bool dataMissing;
};

ErrorManager* GetErrorManager(j_common_ptr cinfo)
{
    return reinterpret_cast<ErrorManager*>(cinfo->err);
}

// libjpeg's default ends the process.
void ExitOnError(j_common_ptr cinfo)
{
    ErrorManager* errors = GetErrorManager(cinfo);
    if (errors->verbose)
        (*cinfo->err->output_message)(cinfo);
    std::longjmp(errors->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    ErrorManager* errors = GetErrorManager(cinfo);
    if (errors->sourceDry && errors->pub.msg_code != JWRN_JPEG_EOF)
        errors->dataMissing = true;
    if (errors->verbose && errors->pub.num_warnings == 0)
        (*cinfo->err->output_message)(cinfo);
    ++errors->pub.num_warnings;
}

jpeg_error_mgr* SetUpErrors(ErrorManager& errors, bool verbose)
{
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ExitOnError;
    errors.pub.emit_message = EmitMessage;
    errors.verbose = verbose;
    errors.sourceDry = false;
    errors.dataMissing = false;
    return &errors.pub;
}

struct StreamSource
{
    jpeg_source_mgr pub;
    wxInputStream* stream;
    bool startOfFile;
    JOCTET buffer[kStreamBufferSize];
};

StreamSource* GetSource(j_decompress_ptr cinfo)
{
    return reinterpret_cast<StreamSource*>(cinfo->src);
}

void InitSource(j_decompress_ptr cinfo)
{
    GetSource(cinfo)->startOfFile = true;
}

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    StreamSource* source = GetSource(cinfo);
    size_t count = source->stream->Read(source->buffer, kStreamBufferSize).LastRead();
    if (count == 0) {
        ErrorManager* errors = GetErrorManager(reinterpret_cast<j_common_ptr>(cinfo));
        if (source->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // Asked again after the made-up end marker: only a damaged file does that.
        if (errors->sourceDry)
            ERREXIT(cinfo, JERR_INPUT_EOF);
        // An end marker lets a file that lacks only its own end marker decode.
        errors->sourceDry = true;
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        count = 2;
    }
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = count;
    source->startOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    StreamSource* source = GetSource(cinfo);
    if (count <= 0)
        return;
    while (count > static_cast<long>(source->pub.bytes_in_buffer)) {
        count -= static_cast<long>(source->pub.bytes_in_buffer);
        FillInputBuffer(cinfo);
        if (GetErrorManager(reinterpret_cast<j_common_ptr>(cinfo))->sourceDry)
            return;  // keep the end marker
    }
    source->pub.next_input_byte += count;
    source->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr)
{
}

void AttachSource(jpeg_decompress_struct& cinfo, StreamSource& source, wxInputStream& stream)
{
    source.pub.init_source = InitSource;
    source.pub.fill_input_buffer = FillInputBuffer;
    source.pub.skip_input_data = SkipInputData;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = TermSource;
    source.pub.bytes_in_buffer = 0;
    source.pub.next_input_byte = nullptr;
    source.stream = &stream;
    source.startOfFile = true;
    cinfo.src = &source.pub;
}

struct StreamDestination
{
    jpeg_destination_mgr pub;
    wxOutputStream* stream;
    JOCTET buffer[kStreamBufferSize];
};

StreamDestination* GetDestination(j_compress_ptr cinfo)
{
    return reinterpret_cast<StreamDestination*>(cinfo->dest);
}

void InitDestination(j_compress_ptr cinfo)
{
    StreamDestination* destination = GetDestination(cinfo);
    destination->pub.next_output_byte = destination->buffer;
    destination->pub.free_in_buffer = kStreamBufferSize;
}

void WriteBuffer(j_compress_ptr cinfo, size_t count)
{
    StreamDestination* destination = GetDestination(cinfo);
    if (count > 0 && destination->stream->Write(destination->buffer, count).LastWrite() != count)
        ERREXIT(cinfo, JERR_FILE_WRITE);
    destination->pub.next_output_byte = destination->buffer;
    destination->pub.free_in_buffer = kStreamBufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    WriteBuffer(cinfo, kStreamBufferSize);
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    WriteBuffer(cinfo, kStreamBufferSize - GetDestination(cinfo)->pub.free_in_buffer);
}

void AttachDestination(jpeg_compress_struct& cinfo, StreamDestination& destination, wxOutputStream& stream)
{
    destination.pub.init_destination = InitDestination;
    destination.pub.empty_output_buffer = EmptyOutputBuffer;
    destination.pub.term_destination = TermDestination;
    destination.stream = &stream;
    cinfo.dest = &destination.pub;
}

// Stored CMYK values are inverted, as the files of common editors have them:
// 255 means no ink.
void ConvertCmykRow(const JSAMPLE* cmyk, unsigned char* rgb, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int black = cmyk[3];
        for (int channel = 0; channel < 3; ++channel) {
            const int ink = (255 - black) + (255 - cmyk[channel]) * black / 255;
            rgb[channel] = ink > 255 ? 0 : static_cast<unsigned char>(255 - ink);
        }
    }
}

// The image data is addressed with int sizes by the toolkit.
bool FitsInImage(JDIMENSION width, JDIMENSION height)
{
    return static_cast<unsigned long long>(width) * height * 4 <= static_cast<unsigned long long>(INT_MAX);
}

// Decodes the stream into image. With markers, the comment and application
// segments are kept. With fitBox (in: the wanted box; out: the file's size
// fitted into it, only shrinking), decoding is scaled down as far as libjpeg's
// 1/2, 1/4 and 1/8 allow without the width dropping below the fitted width.
bool DecodeJpeg(wxInputStream& stream, wxImage& image, JPEGMarkerList* markers, wxSize* fitBox,
                wxSize* fullSize, bool verbose)
{
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    StreamSource source;
    cinfo.err = SetUpErrors(errors, verbose);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        image.Destroy();
        if (markers)
            markers->clear();
        return false;
    }

    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = MAX_JPEG_DECODER_MEMORY;
    AttachSource(cinfo, source, stream);
    if (markers) {
        jpeg_save_markers(&cinfo, JPEG_COM, kMaxMarkerLength);
        for (int app = 0; app < 16; ++app)
            jpeg_save_markers(&cinfo, JPEG_APP0 + app, kMaxMarkerLength);
    }
    jpeg_read_header(&cinfo, TRUE);

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;

    if (markers) {
        for (jpeg_saved_marker_ptr saved = cinfo.marker_list; saved; saved = saved->next) {
            markers->emplace_back();
            markers->back().code = saved->marker;
            markers->back().data.assign(saved->data, saved->data + saved->data_length);
        }
    }

    if (static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height > MAX_JPEG_PIXELS)
        ERREXIT1(&cinfo, JERR_IMAGE_TOO_BIG, cinfo.image_width);

    const int fullWidth = static_cast<int>(cinfo.image_width);
    const int fullHeight = static_cast<int>(cinfo.image_height);
    if (fullSize)
        *fullSize = wxSize(fullWidth, fullHeight);
    if (fitBox) {
        *fitBox = FitSizeToBox(fullWidth, fullHeight, fitBox->x, fitBox->y, true);
        cinfo.scale_num = 1;
        cinfo.scale_denom = 1;
        for (unsigned int denominator = 8; denominator > 1; denominator /= 2) {
            if (static_cast<long long>(fitBox->x) * denominator <= fullWidth) {
                cinfo.scale_denom = denominator;
                break;
            }
        }
    }

    jpeg_calc_output_dimensions(&cinfo);
    if (!FitsInImage(cinfo.output_width, cinfo.output_height))
        ERREXIT1(&cinfo, JERR_IMAGE_TOO_BIG, cinfo.output_width);
    jpeg_start_decompress(&cinfo);

    const JDIMENSION width = cinfo.output_width;
    if (!image.Create(static_cast<int>(width), static_cast<int>(cinfo.output_height), false)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    image.SetMask(false);
    unsigned char* pixels = image.GetData();
    JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                           JPOOL_IMAGE, width * 4, 1)
                              : nullptr;
    while (cinfo.output_scanline < cinfo.output_height) {
        unsigned char* rgb = pixels + static_cast<size_t>(cinfo.output_scanline) * width * 3;
        if (cmyk) {
            jpeg_read_scanlines(&cinfo, cmykRow, 1);
            ConvertCmykRow(cmykRow[0], rgb, width);
        } else {
            JSAMPROW row = rgb;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
    }
    if (errors.dataMissing)
        ERREXIT(&cinfo, JERR_INPUT_EOF);

    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// An Adobe segment's transform flag tells readers how the pixel data is
// encoded; the data written here is always YCbCr, whatever the original was.
void WriteMarker(j_compress_ptr cinfo, const JPEGMarker& marker)
{
    const unsigned char* data = marker.data.data();
    const size_t length = marker.data.size();
    const size_t adobeTransform = 11;
    const bool adobe = marker.code == kAdobeMarker && length > adobeTransform && std::memcmp(data, "Adobe", 5) == 0;
    jpeg_write_m_header(cinfo, marker.code, static_cast<unsigned int>(length));
    for (size_t i = 0; i < length; ++i)
        jpeg_write_m_byte(cinfo, adobe && i == adobeTransform ? 1 : data[i]);
}

bool SaveByExtension(wxImage& image, const wxString& path, wxOutputStream& stream)
{
    const wxImageHandler* handler = wxImage::FindHandler(wxFileName(path).GetExt().Lower(), wxBITMAP_TYPE_ANY);
    if (!handler) {
        wxLogError(_("Can't save image to file '%s': unknown extension."), path);
        return false;
    }
    wxBufferedOutputStream buffered(stream);
    return image.SaveFile(buffered, handler->GetType()) && buffered.Close();
}

} // namespace

JPEGFile::JPEGFile() = default;

JPEGFile::~JPEGFile() = default;

bool JPEGFile::Load(const wxString& path)
{
    m_image.reset(new wxImage);
    m_markers.clear();
    bool loaded = false;
    if (GetPhotoFileType(path) != wxBITMAP_TYPE_JPEG) {
        loaded = m_image->LoadFile(path, wxBITMAP_TYPE_ANY);
    } else if (!wxFileName::FileExists(path)) {
        wxLogError(_("Can't load image from file '%s': file does not exist."), path);
    } else {
        wxFileInputStream file(path);
        wxBufferedInputStream buffered(file);
        loaded = file.IsOk() && ReadJpeg(buffered, true);
    }
    if (!loaded)
        m_image.reset();
    return loaded;
}

void JPEGFile::SetImage(const wxImage& image)
{
    m_markers.clear();
    if (image.IsOk())
        m_image.reset(new wxImage(image));
    else
        m_image.reset();
}

bool JPEGFile::ReadJpeg(wxInputStream& stream, bool verbose)
{
    m_image.reset(new wxImage);
    m_markers.clear();
    if (DecodeJpeg(stream, *m_image, &m_markers, nullptr, nullptr, verbose))
        return true;
    if (verbose)
        wxLogError(_("JPEG: Couldn't load - file is probably corrupted."));
    m_image.reset();
    m_markers.clear();
    return false;
}

bool JPEGFile::ReadImage(wxInputStream& stream)
{
    unsigned char start[2] = {0, 0};
    const bool jpeg = stream.Read(start, 2).LastRead() == 2 && start[0] == 0xFF && start[1] == 0xD8;
    stream.SeekI(0);
    if (jpeg)
        return ReadJpeg(stream, false);
    m_image.reset(new wxImage);
    m_markers.clear();
    wxLogNull quiet;
    if (m_image->LoadFile(stream, wxBITMAP_TYPE_ANY))
        return true;
    m_image.reset();
    return false;
}

bool JPEGFile::Save(const wxString& path)
{
    return m_image && SaveImage(m_image.get(), path);
}

bool JPEGFile::SaveImage(wxImage* image, const wxString& path)
{
    if (!image || !image->IsOk())
        return false;
    ReplacingFileStream file(path);
    if (!file.IsOk())
        return false;
    bool written;
    if (GetPhotoFileType(path) == wxBITMAP_TYPE_JPEG) {
        image->SetOption(wxIMAGE_OPTION_QUALITY, 75);
        image->SetOption(wxIMAGE_OPTION_FILENAME, path);
        written = WriteJpeg(image, file, true);
    } else {
        written = SaveByExtension(*image, path, file);
    }
    return written && file.Commit();
}

std::unique_ptr<JPEGFile> JPEGFile::MakeRotated(bool clockwise) const
{
    if (!m_image || !m_image->IsOk())
        return nullptr;
    return MakeEdited(m_image->Rotate90(clockwise), true, true);
}

std::unique_ptr<JPEGFile> JPEGFile::MakeEdited(const wxImage& image, bool upright, bool swapSizes) const
{
    if (!image.IsOk())
        return nullptr;
    auto edited = std::make_unique<JPEGFile>();
    edited->m_image = std::make_unique<wxImage>(image);
    edited->m_markers = m_markers;
    if (upright)
        MakeMarkersUpright(edited->m_markers, swapSizes);
    return edited;
}

bool JPEGFile::WriteJpeg(wxImage* image, wxOutputStream& stream, bool verbose)
{
    if (!image || !image->IsOk())
        return false;
    const bool hasQuality = image->HasOption(wxIMAGE_OPTION_QUALITY);
    const int quality = hasQuality ? image->GetOptionInt(wxIMAGE_OPTION_QUALITY) : 0;

    jpeg_compress_struct cinfo;
    ErrorManager errors;
    StreamDestination destination;
    cinfo.err = SetUpErrors(errors, verbose);
    if (setjmp(errors.jump)) {
        if (verbose)
            wxLogError(_("JPEG: Couldn't save image."));
        jpeg_destroy_compress(&cinfo);
        return false;
    }

    jpeg_create_compress(&cinfo);
    AttachDestination(cinfo, destination, stream);
    cinfo.image_width = static_cast<JDIMENSION>(image->GetWidth());
    cinfo.image_height = static_cast<JDIMENSION>(image->GetHeight());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    if (hasQuality)
        jpeg_set_quality(&cinfo, quality, TRUE);
    // The kept segments alone: a loaded JFIF segment is among them, and a
    // second one from libjpeg would contradict it.
    cinfo.write_JFIF_header = FALSE;

    jpeg_start_compress(&cinfo, TRUE);
    for (size_t i = 0; i < m_markers.size(); ++i)
        WriteMarker(&cinfo, m_markers[i]);

    unsigned char* pixels = image->GetData();
    const size_t rowBytes = static_cast<size_t>(cinfo.image_width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = pixels + cinfo.next_scanline * rowBytes;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

bool LoadScaledJpeg(wxImage& image, const wxString& path, wxSize& wantedSize, wxSize& fullSize)
{
    wxFileInputStream file(path);
    if (!file.IsOk())
        return false;
    wxBufferedInputStream buffered(file);
    if (DecodeJpeg(buffered, image, nullptr, &wantedSize, &fullSize, false))
        return true;
    wxLogError(_("JPEG: Couldn't load - file is probably corrupted."));
    return false;
}

bool LoadImageThumbnail(wxImage& image, const wxString& path, wxSize& wantedSize, wxSize& fullSize)
{
    if (GetPhotoFileType(path) == wxBITMAP_TYPE_JPEG) {
        if (!wxFileName::FileExists(path) || !LoadScaledJpeg(image, path, wantedSize, fullSize))
            return false;
    } else {
        if (!image.LoadFile(path, wxBITMAP_TYPE_ANY))
            return false;
        fullSize = image.GetSize();
        wantedSize = FitSizeToBox(fullSize.x, fullSize.y, wantedSize.x, wantedSize.y, true);
    }
    if (wantedSize.x < 1 || wantedSize.y < 1)
        return false;
    // Averaged, not sampled: fine patterns would alias into stripes.
    if (image.GetSize() != wantedSize)
        image.Rescale(wantedSize.x, wantedSize.y, wxIMAGE_QUALITY_BOX_AVERAGE);
    return true;
}
