#include "HugePages.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define SICXE_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define SICXE_OWN_ALLOCATOR 1
#endif
#endif

void AdviseHugePages(void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

void PrepareHeapForRun(std::size_t bytes) {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(SICXE_OWN_ALLOCATOR)
  constexpr std::size_t kHuge = std::size_t{1} << 21;
  // Below a few huge pages the default allocator does as well.
  if (bytes < 4 * kHuge) return;
  bytes = std::min<std::size_t>(bytes, std::size_t{1} << 30);
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TRIM_THRESHOLD, INT_MAX);
  ::mallopt(M_TOP_PAD, static_cast<int>(bytes));
  // One block larger than what the small start-up heap holds makes the heap grow now, by the pad;
  // the grown range is what the run will fill. The block itself may begin in the old top of the
  // heap, below the old break.
  char* const before = static_cast<char*>(::sbrk(0));
  void* const probe = std::malloc(kHuge);
  char* const after = static_cast<char*>(::sbrk(0));
  const bool grown =
      probe != nullptr && before != reinterpret_cast<char*>(-1) && after > before && static_cast<char*>(probe) < after;
  std::free(probe);
  if (grown) AdviseHugePages(before, static_cast<std::size_t>(after - before));
#else
  (void)bytes;
#endif
}
