// The property every object program keeps, whatever the source: each record is well formed
// (RecordCheck.h), D and R records included, and each section's records come in the order H, D,
// R, T, M, E. A malformed or misplaced record after a pass 2 is a fault, even with errors reported.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzWorkspace.h"
#include "RecordCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SilentPlatform platform;
  Workspace ws(platform);
  StartWithSource(ws, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!AssembleBothPasses(ws)) return 0;
  char previous = '\0';
  for (std::size_t i = 0; i < ws.ObjectWindow.Count(); ++i) {
    const std::string_view line = ws.ObjectWindow.FullLine(i);
    if (!record_check::WellFormed(line) || !record_check::MayFollow(previous, line[0])) {
      std::fprintf(stderr, "malformed or misplaced record %zu: %.*s\n", i, static_cast<int>(line.size()), line.data());
      std::abort();
    }
    previous = line[0];
  }
  if (previous != '\0' && previous != 'E') {
    std::fprintf(stderr, "the object program does not end with an E record\n");
    std::abort();
  }
  return 0;
}
