#pragma once
#include <cstddef>

/// Asks the kernel to back the 2 MB-aligned part of a large block with huge pages when it is first
/// touched. A buffer of a million lines is filled once, front to back: with 4 KB pages every 4 KB
/// costs a page fault, which on a virtual machine weighs as much as filling the page. A hint only:
/// where the system has no such pages nothing changes.
void AdviseHugePages(void* data, std::size_t bytes);

/// Readies the allocator for a run that will build about this many bytes of buffers and tables, one
/// block after another: blocks up to 32 MB come from the heap instead of fresh mappings of their
/// own, the heap grows ahead in one step and is never given back during the run (a buffer that
/// doubles leaves its old block for the next one to reuse instead of unmapping it), and that grown
/// part is backed with huge pages. Call once, early, before the large blocks are made. Under a
/// sanitizer's allocator, or for small runs, nothing changes.
void PrepareHeapForRun(std::size_t bytes);
