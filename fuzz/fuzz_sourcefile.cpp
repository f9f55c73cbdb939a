// The source-file reader on any bytes: the encoding decision, the text the window shows and the
// code page 949 text the passes read. A file is refused or read; read, its UTF-8 text is valid
// and a code page 949 file reaches the workspace byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "SourceReader.h"
#include "TextBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SourceFile file;
  FileProblem problem;
  if (!DecodeSourceBytes(bytes, file, problem)) {
    if (problem.detail.empty()) std::abort();  // a refusal always says where
    return 0;
  }
  if (IsAscii(bytes) && file.encoding != SourceEncoding::Cp949) std::abort();
  const std::string utf8 = SourceToUtf8(file);
  if (FirstInvalidUtf8(utf8) != std::string::npos || utf8.find('\r') != std::string::npos) std::abort();
  const SourceEncoding encoding = file.encoding;
  std::string text;
  if (!SourceToCp949(std::move(file), text, problem)) {
    if (encoding == SourceEncoding::Cp949 || problem.detail.empty()) std::abort();
    return 0;
  }
  if (encoding == SourceEncoding::Cp949 && text != bytes) std::abort();
  TextBuffer buffer;
  buffer.SetText(text);
  return 0;
}
