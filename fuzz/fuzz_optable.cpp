// Any bytes as the image of OPTABLE.tab (the editor writes it, and a user may put any file there),
// then both passes on the textbook program.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Assembler.h"
#include "ConversionError.h"
#include "FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SilentPlatform platform;
  Workspace ws(platform);
  StartUpWith(ws, std::string_view(reinterpret_cast<const char*>(data), size));
  ws.EditWindow.SetText(kCopyProgram);
  try {
    AssemblePass1(ws);
    AssemblePass2(ws);  // refused with a box when pass 1 counted an error
  } catch (const ConversionError&) {
  }
  return 0;
}
