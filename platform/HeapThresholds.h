#pragma once
// The C library allocator's thresholds, fixed once at start.
//
// By default, blocks from 128 KiB up are mapped afresh and unmapped when
// freed, and the threshold only moves as blocks happen to be freed. A video
// decoder takes frame buffers of a megabyte and more each time it is opened
// (an import opens one a file), so every file paid for zero-filling new pages.
// With fixed thresholds such blocks come from the heap and freed memory is
// reused. SetHeapThresholds is called first thing in main, before any
// thread starts; ReleaseFreeHeap gives what the heap holds free back to the
// system after a large piece of work (an import).

namespace platform {

void SetHeapThresholds();
void ReleaseFreeHeap();

} // namespace platform
