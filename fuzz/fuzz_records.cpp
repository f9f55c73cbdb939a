// The property every object program keeps, whatever the source: each record is well formed
// (RecordCheck.h). A malformed record after a pass 2 is a fault, even with errors reported.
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
  for (std::size_t i = 0; i < ws.ObjectWindow.Count(); ++i) {
    const std::string_view line = ws.ObjectWindow.FullLine(i);
    if (!record_check::WellFormed(line)) {
      std::fprintf(stderr, "malformed record %zu: %.*s\n", i, static_cast<int>(line.size()), line.data());
      std::abort();
    }
  }
  return 0;
}
