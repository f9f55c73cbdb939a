// Any source through the workbench's start-up, pass 1 and pass 2, with the sample operation table.
// The conversion error is the one exception a pass may end with; anything else, a crash, a hang or
// a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Assembler.h"
#include "ConversionError.h"
#include "FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SilentPlatform platform;
  Workspace ws(platform);
  StartWithSource(ws, std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    AssemblePass1(ws);
  } catch (const ConversionError&) {
    return 0;
  }
  // Pass 2 reads the two intermediate texts by the same index: without an error they are in step.
  if (ws.Pass1Ok && ws.InterWindow.Count() != ws.LocSpace.Count()) std::abort();
  try {
    AssemblePass2(ws);
  } catch (const ConversionError&) {
  }
  return 0;
}
