// sicrun's whole path on any bytes: several object programs linked and loaded (at a load address
// or at their own), breakpoints, the run with the trace's disassembly and register line after
// each instruction, and devices that are files (an input file read, outputs written and flushed).
// Nothing may read or write outside its memory, whatever the records, the code or the devices.
// Input: byte 0 flags (bit 0: a load address; bits 1-2: files - 1; bit 3: trace), bytes 1-3 the
// load address, byte 4 the number of breakpoints (up to 7) and three bytes for each; the rest is
// split at NUL bytes into the object files and then device F1's input.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Disassembler.h"
#include "FileDevices.h"
#include "LinkingLoader.h"
#include "Machine.h"

namespace {

constexpr std::uint64_t kTracedSteps = 2000, kQuietSteps = 20000;

// A folder of the fuzzer's own for the device files, made once.
const std::string& DeviceFolder() {
  static const std::string folder = [] {
    char name[] = "/tmp/fuzz-sicrun-XXXXXX";
    const char* made = mkdtemp(name);
    return std::string(made ? made : "/tmp");
  }();
  return folder;
}

std::uint32_t Address(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = at; i < at + 3; ++i) v = v << 8 | static_cast<unsigned char>(i < bytes.size() ? bytes[i] : 0);
  return v % Machine::kMemorySize;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 5) return 0;
  const unsigned flags = static_cast<unsigned char>(input[0]);
  const std::size_t fileCount = ((flags >> 1) & 3) % 3 + 1;
  const bool trace = flags & 8;
  std::optional<std::uint32_t> loadAddress;
  if (flags & 1) loadAddress = Address(input, 1);
  const std::size_t breakpoints = static_cast<unsigned char>(input[4]) & 7;
  std::size_t at = 5 + 3 * breakpoints;
  if (at > input.size()) return 0;

  std::vector<ObjectFile> files;
  std::string_view rest = input.substr(at);
  for (std::size_t i = 0; i < fileCount; ++i) {
    const std::size_t nul = rest.find('\0');
    files.push_back({"f" + std::to_string(i) + ".obj", std::string(rest.substr(0, nul))});
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  }
  const std::string& folder = DeviceFolder();
  std::ofstream(folder + "/F1.dev", std::ios::binary | std::ios::trunc) << rest;

  static FileDevices* devices = new FileDevices(folder);
  static Machine* machine = new Machine(*devices);
  devices->Rewind();
  machine->ClearMemory();
  machine->ClearBreakpoints();
  LoadedProgram program;
  std::vector<LoadError> errors;
  if (!LoadObjectFiles(files, loadAddress, {machine->Memory(), Machine::kMemorySize}, program, errors)) {
    for (const LoadError& e : errors) (void)FormatLoadError(e);
    return 0;
  }
  for (std::size_t i = 0; i < breakpoints; ++i) machine->SetBreakpoint(Address(input, 5 + 3 * i), true);
  machine->Reset(program.entry);
  std::string lines;
  if (trace) {
    // As sicrun --trace: one instruction at a time, the line written after it ran.
    for (std::uint64_t step = 0; step < kTracedSteps; ++step) {
      const DecodedInstruction d = Disassemble(*machine, machine->Regs().PC);
      const StopReason stop = machine->Run(1);
      lines = d.bytes + d.text + DescribeRegisters(*machine);
      if (stop.kind != StopKind::StepLimit && stop.kind != StopKind::Breakpoint) break;
    }
  } else {
    // Runs on from each breakpoint, as the window's Run does.
    while (machine->Executed() < kQuietSteps) {
      const StopReason stop = machine->Run(kQuietSteps - machine->Executed());
      if (stop.kind != StopKind::Breakpoint) break;
    }
  }
  lines += DescribeRegisters(*machine);
  for (const FileDevices::Contents& used : devices->Used()) lines += used.path;
  (void)devices->Flush();
  return 0;
}
