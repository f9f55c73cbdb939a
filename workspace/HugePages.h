#pragma once
#include <cstddef>

/// Asks the kernel to back the 2 MB-aligned part of a large block with huge pages when it is first
/// touched. A buffer of a million lines is filled once, front to back: with 4 KB pages every 4 KB
/// costs a page fault, which on a virtual machine weighs as much as filling the page. A hint only:
/// where the system has no such pages nothing changes.
void AdviseHugePages(void* data, std::size_t bytes);
