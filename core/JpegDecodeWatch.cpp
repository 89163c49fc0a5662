/*
 * Hooks a callback into libjpeg's progress reports that notes in the watch why a decode must end,
 * then leaves through the error exit.
 */
#include "core/JpegDecodeWatch.h"

#include "core/VDThread.h"

#include <jerror.h>

namespace {

void CheckDecode(j_common_ptr cinfo)
{
    // The cast holds because pub is the first member of JpegDecodeWatch.
    auto* watch = reinterpret_cast<JpegDecodeWatch*>(cinfo->progress);
    watch->tooManyScans = reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MAX_JPEG_SCANS;
    watch->stopped = VDThread::IsStopRequestedHere();
    if (watch->tooManyScans || watch->stopped)
        ERREXIT(cinfo, JERR_BAD_PROGRESSION);
}

} // namespace

void WatchJpegDecode(jpeg_decompress_struct& cinfo, JpegDecodeWatch& watch)
{
    watch.pub = jpeg_progress_mgr();
    watch.pub.progress_monitor = CheckDecode;
    watch.tooManyScans = false;
    watch.stopped = false;
    cinfo.progress = &watch.pub;
}
