#pragma once
#include <cstddef>

/// The heap the window readies at start-up: room for the texts of an assembly of a few hundred
/// thousand lines (the boxes' documents, the logs and their conversions).
inline constexpr std::size_t kWindowHeapBytes = std::size_t{256} << 20;

/// Readies the allocator for the window's large texts, as the batch assembler does for its run: a
/// pass refills boxes of hundreds of thousands of lines, and with fresh 4 KB pages for every text
/// the kernel's page faults took as long as the rest of the refill. The heap keeps what it grew
/// (the next pass reuses it), so the window's memory stays at its largest assembly's until it closes.
void PrepareWindowHeap();
