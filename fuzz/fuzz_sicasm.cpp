// sicasm's whole road for any file: the source-file reader, both passes, the listing and the
// object program written by the one writer and read back whole. (That every record is well formed
// is fuzz_records' property.)
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AtomicFile.h"
#include "FuzzWorkspace.h"
#include "SourceReader.h"

namespace {

std::string Folder() {
  static const std::string folder = [] {
    // In memory where there is such a folder: the writer syncs every file, and a disk would make
    // that the whole cost of a run.
    char name[] = "/dev/shm/fuzz-sicasm-XXXXXX";
    if (access("/dev/shm", W_OK) != 0) std::memcpy(name, "/tmp/fuzz-sicasm-XXXXXX", 24);
    if (!mkdtemp(name)) std::abort();
    return std::string(name);
  }();
  return folder;
}

std::string Lines(const TextBuffer& buffer) {
  std::string text = buffer.Text("\n");
  if (buffer.Count()) text += '\n';
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source = Folder() + "/prog.sxe";
  std::string error;
  if (!WriteFileAtomically(source, std::string(reinterpret_cast<const char*>(data), size), error)) std::abort();
  SourceFile file;
  FileProblem problem;
  std::string text;
  if (!ReadSourceFile(source, file, problem) || !SourceToCp949(std::move(file), text, problem)) return 0;

  SilentPlatform platform;
  Workspace ws(platform);
  StartWithSource(ws, text);
  if (!AssembleBothPasses(ws)) return 0;
  const std::string listing = Lines(ws.ListWindow), object = Lines(ws.ObjectWindow);
  std::string back;
  if (!WriteFileAtomically(Folder() + "/prog.lst", listing, error) ||
      !WriteFileAtomically(Folder() + "/prog.obj", object, error) ||
      !ReadWholeFile(Folder() + "/prog.obj", back, error) || back != object)
    std::abort();
  return 0;
}
