// Open and save without an edit: for any file the reader accepts, the bytes saved are the bytes
// opened, line ends written as CR LF (the one change a save makes on purpose).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "SourceReader.h"

namespace {

std::string WithCrLf(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      out += "\r\n";
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SourceFile file;
  FileProblem problem;
  if (!DecodeSourceBytes(bytes, file, problem)) return 0;
  std::string saved;
  Unencodable bad;
  if (!EncodeSource(SourceToUtf8(file), file.encoding, saved, bad)) std::abort();
  if (saved != WithCrLf(bytes)) std::abort();
  return 0;
}
