/*
 * Turns a picture in two passes over its coefficients. TurboJPEG first moves the blocks as the
 * orientation asks, into a buffer it allocates itself; WriteOptimised then reads that buffer with
 * libjpeg and writes the same coefficients into a vector through the destination callbacks. A
 * libjpeg error jumps back into WriteOptimised, which then reports false. The caller's vector is
 * touched by the closing swap alone, so a failure in either pass leaves it as it was.
 */
#include "core/LosslessJpegTurn.h"

#include "core/JpegDecodeWatch.h"

#include <climits>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <turbojpeg.h>

// Nothing between a setjmp below and libjpeg's longjmp back to it holds an
// object with a destructor.

namespace {

const size_t kOutputPiece = 64 * 1024;

int OperationOf(int orientation)
{
    switch (orientation) {
    case 2:
        return TJXOP_HFLIP;
    case 3:
        return TJXOP_ROT180;
    case 4:
        return TJXOP_VFLIP;
    case 5:
        return TJXOP_TRANSPOSE;
    case 6:
        return TJXOP_ROT90;
    case 7:
        return TJXOP_TRANSVERSE;
    case 8:
        return TJXOP_ROT270;
    default:
        return TJXOP_NONE;
    }
}

// pub must stay the first member: libjpeg is given the address of pub alone, and JumpBack casts it
// back to Errors to reach jump.
struct Errors
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg's default ends the process; its warnings are not printed.
void JumpBack(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<Errors*>(cinfo->err)->jump, 1);
}

void StayQuiet(j_common_ptr, int)
{
}

struct VectorDestination
{
    jpeg_destination_mgr pub;
    std::vector<unsigned char>* out;
};

// Growing the vector may move its bytes, so the write position is worked out anew from the old
// size: after one full piece used is 65536 and writing goes on there.
void StartPiece(j_compress_ptr cinfo)
{
    auto* destination = reinterpret_cast<VectorDestination*>(cinfo->dest);
    const size_t used = destination->out->size();
    destination->out->resize(used + kOutputPiece);
    destination->pub.next_output_byte = destination->out->data() + used;
    destination->pub.free_in_buffer = kOutputPiece;
}

void InitDestination(j_compress_ptr cinfo)
{
    reinterpret_cast<VectorDestination*>(cinfo->dest)->out->clear();
    StartPiece(cinfo);
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    // Asked when the whole piece is full.
    StartPiece(cinfo);
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    auto* destination = reinterpret_cast<VectorDestination*>(cinfo->dest);
    // Cuts the unused tail of the last piece: 100000 bytes written take two pieces (131072 bytes)
    // with 31072 free, and the difference is 100000.
    destination->out->resize(destination->out->size() - destination->pub.free_in_buffer);
}

// The same blocks written again with Huffman tables made for them rather
// than the library's standard ones (so a turn never grows the picture), and
// without any APPn or COM segment: the caller writes the file's own.
bool WriteOptimised(const unsigned char* data, size_t size, std::vector<unsigned char>& out)
{
    jpeg_decompress_struct source;
    jpeg_compress_struct target;
    Errors errors;
    VectorDestination destination;
    JpegDecodeWatch watch{};
    source.err = jpeg_std_error(&errors.pub);
    target.err = &errors.pub;
    errors.pub.error_exit = JumpBack;
    errors.pub.emit_message = StayQuiet;
    bool targetMade = false;
    if (setjmp(errors.jump)) {
        if (targetMade)
            jpeg_destroy_compress(&target);
        jpeg_destroy_decompress(&source);
        return false;
    }
    jpeg_create_decompress(&source);
    WatchJpegDecode(source, watch);
    jpeg_mem_src(&source, data, static_cast<unsigned long>(size));
    jpeg_read_header(&source, TRUE);
    jvirt_barray_ptr* blocks = jpeg_read_coefficients(&source);
    jpeg_create_compress(&target);
    targetMade = true;
    destination.pub.init_destination = InitDestination;
    destination.pub.empty_output_buffer = EmptyOutputBuffer;
    destination.pub.term_destination = TermDestination;
    destination.out = &out;
    target.dest = &destination.pub;
    jpeg_copy_critical_parameters(&source, &target);
    // These settings come after jpeg_copy_critical_parameters because it puts the target back to
    // its defaults and would undo them.
    target.optimize_coding = TRUE;
    target.write_JFIF_header = FALSE;
    target.write_Adobe_marker = FALSE;
    jpeg_write_coefficients(&target, blocks);
    // The blocks belong to source, so the target is finished before the source is.
    jpeg_finish_compress(&target);
    jpeg_finish_decompress(&source);
    jpeg_destroy_compress(&target);
    jpeg_destroy_decompress(&source);
    return true;
}

} // namespace

bool TurnJpegLosslessly(const unsigned char* data, size_t size, int orientation, std::vector<unsigned char>& out)
{
    // The size test matters where unsigned long is narrower than size_t: the casts below would
    // drop the upper bits.
    if (!data || size == 0 || size > ULONG_MAX || orientation < 1 || orientation > 8)
        return false;
    tjhandle handle = tjInitTransform();
    if (!handle)
        return false;
    tjtransform transform{};
    transform.op = OperationOf(orientation);
    // TJXOPT_PERFECT refuses edges that cannot be moved whole: with blocks 16 pixels wide a width
    // of 1000 makes 62.5 of them and a horizontal flip fails, while 1008 (63 blocks) passes.
    transform.options = TJXOPT_PERFECT | TJXOPT_COPYNONE;
    unsigned char* turned = nullptr;
    unsigned long turnedSize = 0;
    // Damage that libjpeg would merely warn about fails the turn here, as does a progressive
    // picture with an excessive number of scans.
    const bool done = tjTransform(handle, data, static_cast<unsigned long>(size), 1, &turned, &turnedSize, &transform,
                                  TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) == 0;
    std::vector<unsigned char> written;
    const bool kept = done && WriteOptimised(turned, turnedSize, written);
    tjFree(turned);
    tjDestroy(handle);
    if (kept)
        out.swap(written);
    return kept;
}
