// The user may edit the intermediate text and its location column between the passes. Pass 1 runs
// on the textbook program, then the input replaces both texts (InterWindow up to the first NUL
// byte, LocSpace after it) and pass 2 runs on them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Assembler.h"
#include "ConversionError.h"
#include "FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  SilentPlatform platform;
  Workspace ws(platform);
  StartWithSource(ws, kCopyProgram);
  AssemblePass1(ws);
  if (!ws.Pass1Ok) std::abort();  // the textbook program assembles without error
  ws.InterWindow.SetText(input.substr(0, cut));
  ws.LocSpace.SetText(cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1));
  try {
    AssemblePass2(ws);
  } catch (const ConversionError&) {
  }
  return 0;
}
