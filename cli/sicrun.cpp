// sicrun: links and loads object programs, runs them on the SIC/XE machine, prints the registers.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "Disassembler.h"
#include "FileDevices.h"
#include "LinkingLoader.h"
#include "Machine.h"
#include "SourceEncoding.h"
#include "Texts.h"

namespace {

constexpr std::uint64_t kDefaultMaxSteps = 100'000'000;

constexpr const char* kUsage =
    "usage: sicrun [--load ADDR] [--device XX=FILE] [--max-steps N] [--trace] OBJECT...\n"
    "Links and loads SIC/XE object programs (H, D, R, T, M, E records) and runs them.\n"
    "  --load ADDR       load address in hex (default: the first H record's start)\n"
    "  --device XX=FILE  device XX (two hex digits) is FILE; by default it is XX.dev in the\n"
    "                    folder of the first OBJECT (F1.dev, 05.dev ...)\n"
    "  --max-steps N     stop after N instructions (default 100000000)\n"
    "  --trace           print each instruction and the registers after it\n"
    "The run ends when the program jumps to itself or returns from its main routine (L holds\n"
    "FFFFFF at start). The registers go to standard output at the end, messages to standard\n"
    "error. Output devices are written when the run stops.\n"
    "Exit status: 0 normal end; 1 machine error, step limit or a device that could not be\n"
    "written; 2 usage error or an object program that could not be loaded.\n";

int Usage(const std::string& why) {
  std::cerr << "sicrun: " << why << "\n" << kUsage;
  return 2;
}

bool ParseHex(const std::string& t, std::uint32_t& out) {
  if (t.empty() || t.size() > 6) return false;
  out = 0;
  for (char c : t) {
    const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                  : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                  : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                                                              : -1;
    if (d < 0) return false;
    out = out << 4 | static_cast<std::uint32_t>(d);
  }
  return true;
}

void Say(std::string_view cp949) { std::cerr << Cp949ToUtf8Lenient(cp949) << '\n'; }

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::uint32_t> loadAddress;
  std::uint64_t maxSteps = kDefaultMaxSteps;
  bool trace = false;
  std::vector<std::pair<std::uint8_t, std::string>> mapped;
  std::vector<std::string> objects;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--load" && hasValue) {
      std::uint32_t a = 0;
      if (!ParseHex(argv[++i], a) || a >= Machine::kMemorySize) return Usage("--load needs a hex address below 100000");
      loadAddress = a;
    } else if (arg == "--max-steps" && hasValue) {
      const std::string n = argv[++i];
      if (n.empty() || n.size() > 18 || n.find_first_not_of("0123456789") != std::string::npos || std::stoull(n) == 0)
        return Usage("--max-steps needs a positive number");
      maxSteps = std::stoull(n);
    } else if (arg == "--device" && hasValue) {
      const std::string mapping = argv[++i];
      std::uint32_t device = 0;
      if (mapping.size() < 4 || mapping[2] != '=' || !ParseHex(mapping.substr(0, 2), device))
        return Usage("--device needs XX=FILE with two hex digits");
      mapped.emplace_back(static_cast<std::uint8_t>(device), mapping.substr(3));
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else {
      objects.push_back(arg);
    }
  }
  if (objects.empty()) return Usage("no object program given");

  std::vector<ObjectFile> files;
  for (const std::string& name : objects) {
    ObjectFile f{name, {}};
    std::string error;
    if (!ReadWholeFile(name, f.text, error)) {
      std::cerr << "sicrun: " << name << ": " << error << '\n';
      return 2;
    }
    files.push_back(std::move(f));
  }

  FileDevices devices(std::filesystem::path(objects.front()).parent_path().string());
  for (auto& [device, path] : mapped) devices.Map(device, path);
  Machine machine(devices);
  LoadedProgram program;
  std::vector<LoadError> errors;
  if (!LoadObjectFiles(files, loadAddress, {machine.Memory(), Machine::kMemorySize}, program, errors)) {
    for (const LoadError& e : errors) Say(FormatLoadError(e));
    return 2;
  }
  machine.Reset(program.entry);

  StopReason stop;
  if (trace) {
    // One instruction at a time, each line written after it ran, so that it shows its effect.
    std::string out;
    for (;;) {
      if (machine.Executed() >= maxSteps) {
        stop = {StopKind::StepLimit, std::string(Txt::StepLimitReached) + std::to_string(maxSteps)};
        break;
      }
      const std::uint64_t before = machine.Executed();
      const DecodedInstruction d = Disassemble(machine, machine.Regs().PC);
      stop = machine.Run(1);
      if (machine.Executed() > before) {
        char head[64];
        std::snprintf(head, sizeof head, "%06X  %-8s  %-18s ", d.address, d.bytes.c_str(), d.text.c_str());
        out += head + DescribeRegisters(machine) + '\n';
      }
      if (out.size() > (1 << 16) || stop.kind != StopKind::StepLimit) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
      }
      if (stop.kind != StopKind::StepLimit) break;
    }
  } else {
    stop = machine.Run(maxSteps);
  }

  std::cout << DescribeRegisters(machine) << '\n' << std::flush;
  Say(std::string(Txt::ExecutedCount) + std::to_string(machine.Executed()));
  Say(stop.message);
  int status = stop.kind == StopKind::Ended ? 0 : 1;
  for (const std::string& failure : devices.Flush()) {
    Say(failure);
    status = 1;
  }
  return status;
}
