// sicasm's whole road for any file: the source-file reader, both passes (without the statements'
// records, as sicasm runs them, and checked against a run with them), the listing and the object
// program written by the one writer and read back whole. (That every record is well formed
// is fuzz_records' property.)
#include <unistd.h>

#include <cstddef>
#include <cstdio>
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

bool SameTable(const TextTable& a, const TextTable& b) {
  if (a.RowCount() != b.RowCount() || a.Columns() != b.Columns()) return false;
  for (int row = 0; row < a.RowCount(); ++row)
    for (int column = 0; column < a.Columns(); ++column)
      if (a.Cell(column, row) != b.Cell(column, row)) return false;
  return true;
}

// Whether two runs left the same products: the buffers, the tables, the numbers and the errors'
// places.
bool SameProducts(const Workspace& a, const Workspace& b) {
  for (const auto buffer : {&Workspace::InterWindow, &Workspace::LocSpace, &Workspace::ListWindow,
                            &Workspace::ObjectWindow, &Workspace::MessageWindow, &Workspace::Memo2})
    if (Lines(a.*buffer) != Lines(b.*buffer)) return false;
  for (const auto table : {&Workspace::SYMtab, &Workspace::LTtab, &Workspace::MRtab})
    if (!SameTable(a.*table, b.*table)) return false;
  if (a.ErrorCount != b.ErrorCount || a.Pass1Ok != b.Pass1Ok || a.StartAddr != b.StartAddr ||
      a.ProgLength != b.ProgLength || a.Records.errors.size() != b.Records.errors.size())
    return false;
  for (std::size_t i = 0; i < a.Records.errors.size(); ++i) {
    const RecordedError &x = a.Records.errors[i], &y = b.Records.errors[i];
    if (x.line != y.line || x.logLine != y.logLine || x.textAt != y.textAt) return false;
  }
  return true;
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
  ws.Records.keepStatements = false;  // as sicasm runs without --explain
  const bool clean = AssembleBothPasses(ws);
  // The records of the statements change no product: the run that keeps them leaves the same.
  Workspace kept(platform);
  StartWithSource(kept, text);
  if (AssembleBothPasses(kept) != clean || !SameProducts(ws, kept)) {
    std::fprintf(stderr, "the passes left other products without the statement records\n");
    std::abort();
  }
  if (!clean) return 0;
  const std::string listing = Lines(ws.ListWindow), object = Lines(ws.ObjectWindow);
  std::string back;
  if (!WriteFileAtomically(Folder() + "/prog.lst", listing, error) ||
      !WriteFileAtomically(Folder() + "/prog.obj", object, error) ||
      !ReadWholeFile(Folder() + "/prog.obj", back, error) || back != object)
    std::abort();
  return 0;
}
