#pragma once
// The song benchmarks: one pair of rows per group of the corpus's songs
// (format and length, from the file names: "<format>-<seconds>s-<n>.<ext>"),
// ours through the tag facade and TagLib's, on the same files in this
// process, plus the plain read of every song.

// Registers the rows of the groups found in the corpus. Before the run.
void RegisterSongBenchmarks();
