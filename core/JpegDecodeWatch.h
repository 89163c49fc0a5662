#pragma once
// libjpeg's progress monitor over a decode, which it calls again and again
// while the decode runs. It stops the decode:
// - past a few hundred scans (a legitimate picture has about ten): a
//   progressive JPEG may repeat its scans without end, each one a pass over
//   every block of the picture, so a few dozen bytes a scan would keep a
//   decoder busy for minutes (libjpeg-turbo advises this limit);
// - once the worker thread that runs the decode is asked to stop, so that a
//   large picture holds no end request.

#include <cstdio>

#include <jpeglib.h>

const int MAX_JPEG_SCANS = 300;

struct JpegDecodeWatch
{
    jpeg_progress_mgr pub;
    bool tooManyScans;
    bool stopped;
};

// Watches cinfo's decode through watch, which must outlive it; a decode it
// stops ends in the error manager's error exit, with watch saying why.
void WatchJpegDecode(jpeg_decompress_struct& cinfo, JpegDecodeWatch& watch);
