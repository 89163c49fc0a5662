#include "core/JPEGFile.h"

#include "core/JpegDecodeWatch.h"
#include "core/LosslessJpegTurn.h"
#include "core/MediaFileTypes.h"
#include "core/PictureHeader.h"
#include "core/PictureOrientation.h"
#include "core/PictureSizing.h"
#include "core/ReplacingFileStream.h"
#include "core/UprightMarkers.h"
#include "core/VDThread.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

#include <sys/stat.h>

#include <jpeglib.h>
#include <jerror.h>

// Everything that runs between setjmp and a possible longjmp back to it below
// holds no object with a destructor: libjpeg's fatal errors jump over frames.

namespace {

const size_t kStreamBufferSize = 4096;
// Photo files are read from disk in pieces of this size: the toolkit's
// buffered stream would otherwise ask for 1 KB a call, some 8,000 system
// calls for one 24-megapixel photo.
const size_t kFileReadSize = 64 * 1024;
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
    // The picture claimed more pixels or memory than the ceilings allow.
    bool tooLarge;
    // A decoder's watch (see JpegDecodeWatch.h); null for an encoder.
    const JpegDecodeWatch* watch;
};

ErrorManager* GetErrorManager(j_common_ptr cinfo)
{
    return reinterpret_cast<ErrorManager*>(cinfo->err);
}

// libjpeg's default ends the process.
void ExitOnError(j_common_ptr cinfo)
{
    ErrorManager* errors = GetErrorManager(cinfo);
    const int code = errors->pub.msg_code;
    // Without a backing store, libjpeg's memory ceiling ends in one of these.
    if (code == JERR_IMAGE_TOO_BIG || code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY)
        errors->tooLarge = true;
    const bool watched = errors->watch && (errors->watch->tooManyScans || errors->watch->stopped);
    if (errors->verbose && !errors->tooLarge && !watched)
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
    errors.tooLarge = false;
    errors.watch = nullptr;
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

// Why a decode failed, for the message the caller gives.
struct Refusal
{
    bool tooLarge = false;
    bool tooManyScans = false;
    // The worker thread decoding it was asked to stop: nothing to tell.
    bool stopped = false;
    unsigned long long width = 0;
    unsigned long long height = 0;
};

// The encoding of the picture as seen when the stored one is turned by a
// quarter: each block and each component's sampling transposed.
void TransposeEncoding(JPEGEncoding& encoding)
{
    for (int c = 0; c < encoding.components; ++c)
        std::swap(encoding.horizontal[c], encoding.vertical[c]);
    for (unsigned int(&table)[DCTSIZE2] : encoding.quantisation) {
        for (int row = 0; row < DCTSIZE; ++row) {
            for (int column = row + 1; column < DCTSIZE; ++column)
                std::swap(table[row * DCTSIZE + column], table[column * DCTSIZE + row]);
        }
    }
}

JPEGEncoding ReadEncoding(const jpeg_decompress_struct& cinfo, bool swapped)
{
    JPEGEncoding encoding;
    const bool ycc = cinfo.jpeg_color_space == JCS_YCbCr && cinfo.num_components == 3;
    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE && cinfo.num_components == 1;
    if (!ycc && !grey)
        return encoding;
    for (int t = 0; t < NUM_QUANT_TBLS; ++t) {
        const JQUANT_TBL* table = cinfo.quant_tbl_ptrs[t];
        encoding.defined[t] = table != nullptr;
        for (int k = 0; table && k < DCTSIZE2; ++k)
            encoding.quantisation[t][k] = table->quantval[k];
    }
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        if (component.quant_tbl_no < 0 || component.quant_tbl_no >= NUM_QUANT_TBLS ||
            !encoding.defined[component.quant_tbl_no])
            return JPEGEncoding();
        encoding.horizontal[c] = component.h_samp_factor;
        encoding.vertical[c] = component.v_samp_factor;
        encoding.table[c] = component.quant_tbl_no;
    }
    encoding.components = cinfo.num_components;
    if (swapped)
        TransposeEncoding(encoding);
    return encoding;
}

// What jpeg_copy_critical_parameters gives a copy, for pixels encoded anew:
// the written YCbCr takes the source's components (a grey source's one for
// all three), and Huffman tables are made for the picture.
void ApplyEncoding(jpeg_compress_struct& cinfo, const JPEGEncoding& encoding)
{
    for (int t = 0; t < NUM_QUANT_TBLS; ++t) {
        if (encoding.defined[t])
            jpeg_add_quant_table(&cinfo, t, encoding.quantisation[t], 100, FALSE);
    }
    for (int c = 0; c < cinfo.num_components; ++c) {
        const int from = std::min(c, encoding.components - 1);
        cinfo.comp_info[c].h_samp_factor = encoding.horizontal[from];
        cinfo.comp_info[c].v_samp_factor = encoding.vertical[from];
        cinfo.comp_info[c].quant_tbl_no = encoding.table[from];
    }
    cinfo.optimize_coding = TRUE;
}

// Decodes the stream into image, turned as its EXIF orientation says. The
// EXIF segment is always read into markers, for the orientation; with
// allMarkers every comment and application segment is kept. With fitBox (in:
// the wanted box; out: the picture's size as seen, fitted into it, only
// shrinking), decoding is scaled down as far as libjpeg's 1/2, 1/4 and 1/8
// allow without the picture dropping below the fitted size. fullSize is the
// picture's size as seen; encoding, when asked, how the picture as seen was
// encoded.
bool DecodeJpeg(wxInputStream& stream, wxImage& image, JPEGMarkerList& markers, bool allMarkers, wxSize* fitBox,
                wxSize* fullSize, bool verbose, Refusal& refusal, JPEGEncoding* encoding)
{
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    StreamSource source;
    JpegDecodeWatch watch{};
    cinfo.err = SetUpErrors(errors, verbose);
    errors.watch = &watch;
    if (setjmp(errors.jump)) {
        refusal.tooLarge = errors.tooLarge;
        refusal.tooManyScans = watch.tooManyScans;
        refusal.stopped = watch.stopped;
        jpeg_destroy_decompress(&cinfo);
        image.Destroy();
        markers.clear();
        return false;
    }

    jpeg_create_decompress(&cinfo);
    WatchJpegDecode(cinfo, watch);
    cinfo.mem->max_memory_to_use = MAX_DECODER_MEMORY;
    AttachSource(cinfo, source, stream);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, kMaxMarkerLength);
    if (allMarkers) {
        jpeg_save_markers(&cinfo, JPEG_COM, kMaxMarkerLength);
        for (int app = 0; app < 16; ++app)
            jpeg_save_markers(&cinfo, JPEG_APP0 + app, kMaxMarkerLength);
    }
    jpeg_read_header(&cinfo, TRUE);
    refusal.width = cinfo.image_width;
    refusal.height = cinfo.image_height;

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;

    for (jpeg_saved_marker_ptr saved = cinfo.marker_list; saved; saved = saved->next) {
        markers.emplace_back();
        markers.back().code = saved->marker;
        markers.back().data.assign(saved->data, saved->data + saved->data_length);
    }
    const int orientation = ReadExifOrientation(markers);
    const bool swapped = SwapsSides(orientation);
    if (encoding)
        *encoding = ReadEncoding(cinfo, swapped);

    if (static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height > MAX_PICTURE_PIXELS)
        ERREXIT1(&cinfo, JERR_IMAGE_TOO_BIG, cinfo.image_width);

    const int storedWidth = static_cast<int>(cinfo.image_width);
    const int storedHeight = static_cast<int>(cinfo.image_height);
    const int seenWidth = swapped ? storedHeight : storedWidth;
    const int seenHeight = swapped ? storedWidth : storedHeight;
    if (fullSize)
        *fullSize = wxSize(seenWidth, seenHeight);
    if (fitBox) {
        *fitBox = FitSizeToBox(seenWidth, seenHeight, fitBox->x, fitBox->y, true);
        // The stored rows become the columns of a picture whose sides swap.
        const long long fittedWidth = swapped ? fitBox->y : fitBox->x;
        cinfo.scale_num = 1;
        cinfo.scale_denom = 1;
        for (unsigned int denominator = 8; denominator > 1; denominator /= 2) {
            if (fittedWidth * denominator <= storedWidth) {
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
    // libjpeg is done: nothing jumps back from here on.
    if (orientation != 1)
        image = OrientPicture(image, orientation);
    return true;
}

// The toolkit's handlers cannot be asked to stop: their reads fail instead
// once the worker thread decoding is asked to (see JpegDecodeWatch.h).
class StoppableInputStream : public wxFilterInputStream
{
public:
    explicit StoppableInputStream(wxInputStream& stream)
        : wxFilterInputStream(stream)
    {
    }

    bool IsSeekable() const override { return m_parent_i_stream->IsSeekable(); }

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        if (VDThread::IsStopRequestedHere()) {
            m_lasterror = wxSTREAM_READ_ERROR;
            return 0;
        }
        const size_t read = m_parent_i_stream->Read(buffer, size).LastRead();
        m_lasterror = m_parent_i_stream->GetLastError();
        return read;
    }
    wxFileOffset OnSysSeek(wxFileOffset offset, wxSeekMode mode) override
    {
        return m_parent_i_stream->SeekI(offset, mode);
    }
    wxFileOffset OnSysTell() const override { return m_parent_i_stream->TellI(); }
};

// Says why a picture was not decoded, naming it when a name is known. A
// picture past a ceiling is told always, a damaged one when verbose.
void LogRefusal(const wxString& name, const Refusal& refusal, bool verbose)
{
    if (refusal.stopped)
        return;
    if (refusal.tooLarge && name.empty())
        wxLogError(_("A picture of %llu x %llu pixels is too large to open."), refusal.width, refusal.height);
    else if (refusal.tooLarge)
        wxLogError(_("The picture '%s' is too large to open: %llu x %llu pixels."), name, refusal.width,
                   refusal.height);
    else if (refusal.tooManyScans && name.empty())
        wxLogError(_("A JPEG picture of more than %d scans is not opened."), MAX_JPEG_SCANS);
    else if (refusal.tooManyScans)
        wxLogError(_("The picture '%s' is not opened: it has more than %d scans."), name, MAX_JPEG_SCANS);
    else if (verbose && name.empty())
        wxLogError(_("A picture cannot be read: it is damaged or cut short."));
    else if (verbose)
        wxLogError(_("The picture '%s' cannot be read: it is damaged or cut short."), name);
}

void LogMissing(const wxString& path)
{
    wxLogError(_("The picture '%s' is missing: its file was moved, renamed or deleted."), path);
}

// libtiff turns pictures of the orientations 2 to 4 itself, and of 5 to 8
// only as far as 1 to 4 (5 as 1, 6 as 2, 7 as 3, 8 as 4): what is left is a
// mirror along one diagonal or the other.
int TiffOrientationLeft(int orientation)
{
    if (!SwapsSides(orientation))
        return 1;
    return orientation == 5 || orientation == 7 ? 5 : 7;
}

// LoadScaledJpeg on a stream.
bool DecodeScaledJpeg(wxInputStream& stream, wxImage& image, wxSize& wantedSize, wxSize& fullSize,
                      const wxString& name)
{
    JPEGMarkerList exif;
    Refusal refusal;
    if (DecodeJpeg(stream, image, exif, false, &wantedSize, &fullSize, false, refusal, nullptr))
        return true;
    LogRefusal(name, refusal, true);
    return false;
}

// A picture of any photo type from a seekable stream (see LoadPicture); a
// JPEG's segments go into markers, all of them when asked, and its encoding
// into encoding when asked.
bool DecodePicture(wxInputStream& stream, wxImage& image, JPEGMarkerList& markers, bool allMarkers,
                   const wxString& name, bool verbose, JPEGEncoding* encoding)
{
    PictureHeader header;
    Refusal refusal;
    if (!ReadPictureHeader(stream, header)) {
        if (verbose && GetPhotoFileType(name) == wxBITMAP_TYPE_JPEG)
            LogRefusal(name, refusal, verbose);
        else if (verbose)
            wxLogError(_("The file '%s' is not a picture of a known type."), name);
        return false;
    }
    if (header.type == wxBITMAP_TYPE_JPEG) {
        if (DecodeJpeg(stream, image, markers, allMarkers, nullptr, nullptr, verbose, refusal, encoding))
            return true;
        LogRefusal(name, refusal, verbose);
        return false;
    }
    if (!header.IsWithinLimits()) {
        refusal.tooLarge = true;
        refusal.width = header.width;
        refusal.height = header.height;
        LogRefusal(name, refusal, verbose);
        return false;
    }
    bool loaded;
    {
        // The handlers' own words name no file: ours below do.
        wxLogNull quiet;
        StoppableInputStream stoppable(stream);
        loaded = image.LoadFile(stoppable, header.type);
        refusal.stopped = VDThread::IsStopRequestedHere();
    }
    if (!loaded) {
        LogRefusal(name, refusal, verbose);
        return false;
    }
    if (header.type == wxBITMAP_TYPE_TIFF && SwapsSides(header.orientation))
        image = OrientPicture(image, TiffOrientationLeft(header.orientation));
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
    JPEGEncoding encoding;
    // Segments are kept for JPEG files by name: only those are saved back
    // with them.
    const bool jpegName = GetPhotoFileType(path) == wxBITMAP_TYPE_JPEG;
    if (!wxFileName::FileExists(path)) {
        LogMissing(path);
    } else {
        wxFileInputStream file(path);
        wxBufferedInputStream buffered(file, kFileReadSize);
        loaded = file.IsOk() && DecodePicture(buffered, *m_image, m_markers, jpegName, path, true, &encoding);
    }
    m_encoding = loaded && jpegName ? encoding : JPEGEncoding();
    const int orientation = ReadExifOrientation(m_markers);
    Settle(loaded);
    if (!jpegName)
        m_markers.clear();
    if (loaded && jpegName)
        m_source = MakeSource(path, orientation);
    return loaded;
}

void JPEGFile::Settle(bool loaded)
{
    m_source = Source();
    m_turnedSource = false;
    if (!loaded) {
        m_image.reset();
        m_markers.clear();
        return;
    }
    // The picture is held as it is seen: segments that still asked for a
    // turn would have it turned twice once saved.
    const int orientation = ReadExifOrientation(m_markers);
    if (orientation != 1)
        TurnMarkers(m_markers, orientation);
}

JPEGFile::Source JPEGFile::MakeSource(const wxString& path, int turn)
{
    Source source;
    struct stat status;
    if (::stat(path.fn_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return source;
    source.path = path;
    source.size = static_cast<long long>(status.st_size);
    source.modified = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    source.turn = turn;
    return source;
}

bool JPEGFile::SaveTurnedSource(const wxString& path)
{
    if (!m_turnedSource || m_source.turn < 1)
        return false;
    const Source now = MakeSource(m_source.path, m_source.turn);
    if (now.path.empty() || now.size <= 0 || now.size != m_source.size || now.modified != m_source.modified)
        return false;
    std::vector<unsigned char> turned;
    {
        std::vector<unsigned char> bytes(static_cast<size_t>(now.size));
        wxFFile file(now.path, wxS("rb"));
        if (!file.IsOpened() || file.Read(bytes.data(), bytes.size()) != bytes.size() ||
            !TurnJpegLosslessly(bytes.data(), bytes.size(), m_source.turn, turned))
            return false;
    }
    ReplacingFileStream out(path);
    out.Write(turned.data(), 2);
    for (const JPEGMarker& marker : m_markers) {
        const size_t length = marker.data.size() + 2;
        if (length > kMaxMarkerLength)
            return false;
        const unsigned char header[] = {0xFF, static_cast<unsigned char>(marker.code),
                                        static_cast<unsigned char>(length >> 8),
                                        static_cast<unsigned char>(length & 0xFF)};
        out.Write(header, sizeof(header));
        out.Write(marker.data.data(), marker.data.size());
    }
    out.Write(turned.data() + 2, turned.size() - 2);
    return out.IsOk() && out.Commit();
}

void JPEGFile::SetImage(const wxImage& image)
{
    m_source = Source();
    m_turnedSource = false;
    m_markers.clear();
    m_encoding = JPEGEncoding();
    if (image.IsOk())
        m_image.reset(new wxImage(image));
    else
        m_image.reset();
}

bool JPEGFile::ReadJpeg(wxInputStream& stream, bool verbose)
{
    m_image.reset(new wxImage);
    m_markers.clear();
    Refusal refusal;
    JPEGEncoding encoding;
    const bool loaded = DecodeJpeg(stream, *m_image, m_markers, true, nullptr, nullptr, verbose, refusal, &encoding);
    m_encoding = loaded ? encoding : JPEGEncoding();
    if (!loaded)
        LogRefusal(wxString(), refusal, verbose);
    Settle(loaded);
    return loaded;
}

bool JPEGFile::ReadImage(wxInputStream& stream)
{
    m_image.reset(new wxImage);
    m_markers.clear();
    JPEGEncoding encoding;
    const bool loaded = DecodePicture(stream, *m_image, m_markers, true, wxString(), false, &encoding);
    m_encoding = loaded ? encoding : JPEGEncoding();
    Settle(loaded);
    return m_image != nullptr;
}

bool JPEGFile::Save(const wxString& path)
{
    if (!m_image)
        return false;
    const bool jpeg = GetPhotoFileType(path) == wxBITMAP_TYPE_JPEG;
    if (!(jpeg && SaveTurnedSource(path)) && !SaveImage(m_image.get(), path))
        return false;
    // The file now holds the held picture as it is seen.
    m_source = jpeg ? MakeSource(path, 1) : Source();
    m_turnedSource = false;
    return true;
}

bool JPEGFile::SaveImage(wxImage* image, const wxString& path)
{
    if (!image || !image->IsOk())
        return false;
    ReplacingFileStream file(path);
    if (!file.IsOk())
        return false;
    // The callers say why a save failed (WriteFailure.h); words of the
    // encoders would be a second box over theirs.
    wxLogNull quiet;
    bool written;
    if (GetPhotoFileType(path) == wxBITMAP_TYPE_JPEG) {
        image->SetOption(wxIMAGE_OPTION_QUALITY, 75);
        image->SetOption(wxIMAGE_OPTION_FILENAME, path);
        written = WriteJpeg(image, file, false);
    } else {
        written = SaveByExtension(*image, path, file);
    }
    return written && file.Commit();
}

std::unique_ptr<JPEGFile> JPEGFile::MakeRotated(bool clockwise) const
{
    if (!m_image || !m_image->IsOk())
        return nullptr;
    const int turn = clockwise ? 6 : 8;
    auto turned = std::make_unique<JPEGFile>();
    turned->m_image = std::make_unique<wxImage>(m_image->Rotate90(clockwise));
    turned->m_markers = m_markers;
    TurnMarkers(turned->m_markers, turn);
    turned->m_encoding = m_encoding;
    TransposeEncoding(turned->m_encoding);
    if (m_source.turn > 0) {
        turned->m_source = m_source;
        turned->m_source.turn = ComposeOrientations(m_source.turn, turn);
        turned->m_turnedSource = true;
    }
    return turned;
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
    // A turned copy that could not be turned block by block keeps its
    // source's quality and sampling.
    if (m_turnedSource && m_encoding.components > 0)
        ApplyEncoding(cinfo, m_encoding);
    else if (hasQuality)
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
    wxBufferedInputStream buffered(file, kFileReadSize);
    return DecodeScaledJpeg(buffered, image, wantedSize, fullSize, path);
}

bool LoadPicture(wxImage& image, wxInputStream& stream, const wxString& name, bool verbose)
{
    JPEGMarkerList exif;
    return DecodePicture(stream, image, exif, false, name, verbose, nullptr);
}

bool LoadPicture(wxImage& image, const wxString& path, bool verbose)
{
    if (!wxFileName::FileExists(path)) {
        if (verbose)
            LogMissing(path);
        return false;
    }
    wxFileInputStream file(path);
    wxBufferedInputStream buffered(file, kFileReadSize);
    return file.IsOk() && LoadPicture(image, buffered, path, verbose);
}

bool LoadImageThumbnail(wxImage& image, const wxString& path, wxSize& wantedSize, wxSize& fullSize)
{
    if (!wxFileName::FileExists(path))
        return false;
    wxFileInputStream file(path);
    if (!file.IsOk())
        return false;
    wxBufferedInputStream buffered(file, kFileReadSize);
    PictureHeader header;
    if (ReadPictureHeader(buffered, header) && header.type == wxBITMAP_TYPE_JPEG) {
        // Large JPEG files are decoded scaled down, never in full.
        if (!DecodeScaledJpeg(buffered, image, wantedSize, fullSize, path))
            return false;
    } else {
        if (!LoadPicture(image, buffered, path, true))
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
