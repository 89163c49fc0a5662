#pragma once
// The photo benchmarks: per group of the corpus's photos (by the prefix of
// their names, "mp12" and "mp24"), the 160 and 320-pixel thumbnails ours and
// libvips', and the metadata read ours and libexiv2's, in this process.

// Registers the rows of the groups found in the corpus. Before the run.
void RegisterPhotoBenchmarks();
