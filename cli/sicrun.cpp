// sicrun: links and loads object programs, runs them on the SIC/XE machine, prints the registers.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "Disassembler.h"
#include "EndingSignals.h"
#include "FileDevices.h"
#include "LanguageOption.h"
#include "LinkingLoader.h"
#include "Machine.h"
#include "SourceEncoding.h"
#include "Texts.h"

namespace {

constexpr std::uint64_t kDefaultMaxSteps = 100'000'000;
// An object file longer than this (or endless) is refused, as a source is by sicasm.
constexpr std::size_t kInputLimit = 50u << 20;
// Instructions run between two looks at whether an interrupt came.
constexpr std::uint64_t kStepsBetweenLooks = 1 << 20;
// The trace is written whenever this much of it has gathered.
constexpr std::size_t kTraceChunk = 1 << 16;

constexpr const char* kUsage =
    "usage: sicrun [--load ADDR] [--device XX=FILE] [--max-steps N] [--trace] OBJECT...\n"
    "Links and loads SIC/XE object programs (H, D, R, T, M, E records) and runs them. The run\n"
    "starts at the entry (E record) of the first OBJECT named, or at its start when it gives none;\n"
    "with several OBJECTs, standard error says whose entry it took.\n"
    "  --load ADDR       load address in hex (default: the first H record's start)\n"
    "  --device XX=FILE  device XX (two hex digits) is FILE; by default it is XX.dev in the\n"
    "                    folder of the first OBJECT (F1.dev, 05.dev ...)\n"
    "  --max-steps N     stop after N instructions (default 100000000)\n"
    "  --trace           print each instruction and the registers after it\n"
    "  --lang ko|en      the language of the messages (default: SICXE_LANG, else Korean)\n"
    "The run ends when the program jumps to itself or returns from its main routine (L holds\n"
    "FFFFFF at start). The registers go to standard output at the end, messages to standard\n"
    "error. Output devices are written when the run stops, whatever stops it (also the step\n"
    "limit, a machine error or an interrupt). An object file or a device input is read up to\n"
    "50 MB; an output device stops the run at 64 MB.\n"
    "Exit status: 0 normal end; 1 machine error, step limit or a device that could not be\n"
    "written; 2 usage error, an object program that could not be loaded, an input refused or\n"
    "standard output that could not be written; 128+N after signal N (130 for an interrupt).\n";

// One piece of a message: the system's own text (code page 949) or a name as the user gave it.
struct Part {
  std::string_view text;
  bool cp949;
};
Part Own(std::string_view cp949) { return {cp949, true}; }
Part Given(std::string_view bytes) { return {bytes, false}; }

// Every message of the command goes through here: one line on standard error in the terminal's
// encoding (UTF-8), the system's texts and reasons converted, the user's file names kept as given.
void Say(std::initializer_list<Part> parts) {
  std::string line;
  for (const Part& p : parts) line += p.cp949 ? Cp949ToUtf8Lenient(p.text) : std::string(p.text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
void Say(std::string_view cp949) { Say({Own(cp949)}); }

int Usage(const std::string& why) {
  Say({Given("sicrun: "), Given(why), Given("\n"), Given(kUsage)});
  return 2;
}

std::string Hex6(std::uint32_t v) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", v & 0xFFFFFF);
  return text;
}

// The signal that stopped the run, 0 while none came.
volatile std::sig_atomic_t stopSignal = 0;
void NoteStopSignal(int signal) { stopSignal = signal; }

// SIGINT, SIGTERM and SIGHUP stop the run between two instructions, so that the registers, the
// trace and the devices are still written; a signal the parent ignores (nohup) stays ignored.
void StopRunOnSignals() {
  for (int s : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now {
    }, before{};
    if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    now.sa_handler = NoteStopSignal;
    now.sa_flags = SA_RESTART;
    sigemptyset(&now.sa_mask);
    sigaction(s, &now, nullptr);
  }
}

// Standard output, every write checked: the first failure is kept and nothing more is written.
class StandardOutput {
 public:
  bool Write(std::string_view text) {
    if (error_ == 0 && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) error_ = errno ? errno : EIO;
    return error_ == 0;
  }
  bool Flush() {
    if (error_ == 0 && std::fflush(stdout) != 0) error_ = errno ? errno : EIO;
    return error_ == 0;
  }
  bool Failed() const { return error_ != 0; }
  int Error() const { return error_; }

 private:
  int error_ = 0;
};

// Why a run that the machine did not end stopped: the signal, the step limit or a trace that
// could not be written.
StopReason Unfinished(const Machine& machine, std::uint64_t maxSteps, StopReason stop) {
  if (stop.kind != StopKind::StepLimit) return stop;
  if (stopSignal) return {StopKind::StepLimit, std::string(Txt::RunInterrupted)};
  if (machine.Executed() >= maxSteps)
    return {StopKind::StepLimit, std::string(Txt::StepLimitReached) + std::to_string(maxSteps)};
  return {StopKind::StepLimit, std::string(Txt::FileWriteFailed) + "<stdout>"};
}

StopReason RunQuietly(Machine& machine, std::uint64_t maxSteps) {
  StopReason stop{StopKind::StepLimit, {}};
  while (!stopSignal && machine.Executed() < maxSteps) {
    stop = machine.Run(std::min(kStepsBetweenLooks, maxSteps - machine.Executed()));
    if (stop.kind != StopKind::StepLimit) break;
  }
  return Unfinished(machine, maxSteps, stop);
}

// One instruction at a time, each line written after it ran, so that it shows its effect; the
// lines gathered are written whatever ends the run.
StopReason RunTraced(Machine& machine, std::uint64_t maxSteps, StandardOutput& out) {
  StopReason stop{StopKind::StepLimit, {}};
  std::string lines;
  while (!stopSignal && machine.Executed() < maxSteps && !out.Failed()) {
    const std::uint64_t before = machine.Executed();
    const DecodedInstruction d = Disassemble(machine, machine.Regs().PC);
    stop = machine.Run(1);
    if (machine.Executed() > before) {
      char head[64];
      std::snprintf(head, sizeof head, "%06X  %-8s  %-18s ", d.address, d.bytes.c_str(), d.text.c_str());
      lines += head + DescribeRegisters(machine) + '\n';
    }
    if (lines.size() > kTraceChunk) {
      out.Write(lines);
      lines.clear();
    }
    if (stop.kind != StopKind::StepLimit) break;
  }
  out.Write(lines);
  return Unfinished(machine, maxSteps, stop);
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

}  // namespace

int main(int argc, char** argv) {
  if (!TakeLanguageOption(argc, argv, "sicrun")) return 2;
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

  // A closed pipe or a file-size limit comes back as a failed write that is reported, and an
  // interrupt stops the run at the next instruction, so that what was produced is still written.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  StopRunOnSignals();

  std::vector<ObjectFile> files;
  for (const std::string& name : objects) {
    ObjectFile f{name, {}};
    std::string error;
    bool more = false;
    if (!ReadFilePrefix(name, kInputLimit, f.text, more, error)) {
      Say({Given("sicrun: "), Own(Txt::FileReadFailed), Given(name), Given(" ("), Own(error), Given(")")});
      return 2;
    }
    if (more) {
      Say({Given("sicrun: "), Own(Txt::FileTooLarge), Given(name), Given(" ("), Own(Txt::InputLimit), Given(")")});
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
    for (const LoadError& e : errors)
      Say({Given(e.place.file), Given(e.place.file.empty() ? "" : ": "),
           Own(FormatLoadError({{"", e.place.line}, e.text}))});
    return 2;
  }
  std::vector<ObjectFile>().swap(files);
  machine.Reset(program.entry);
  if (objects.size() > 1)
    Say({Given("sicrun: "), Own(Txt::EntryTaken), Given(Hex6(program.entry)), Given(" ("), Given(program.entryFile),
         Given(")")});

  StandardOutput out;
  const StopReason stop = trace ? RunTraced(machine, maxSteps, out) : RunQuietly(machine, maxSteps);
  // A second interrupt while the results are written ends the command at once, without a
  // temporary file left behind.
  EndCleanlyOnSignals();

  out.Write(DescribeRegisters(machine) + '\n');
  out.Flush();
  Say(std::string(Txt::ExecutedCount) + std::to_string(machine.Executed()));
  Say(stop.message);
  int status = stop.kind == StopKind::Ended ? 0 : 1;
  for (const std::string& failure : devices.Flush()) {
    Say(failure);
    status = 1;
  }
  if (out.Failed()) {
    Say({Given("sicrun: "), Own(Txt::FileWriteFailed), Given("<stdout> ("), Own(FileReason(out.Error())), Given(")")});
    status = 2;
  }
  if (devices.InputRefused()) status = 2;
  if (stopSignal) return 128 + stopSignal;
  return status;
}
