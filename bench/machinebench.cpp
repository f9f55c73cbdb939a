// machinebench OBJECT [RUNS]: loads an object program and times the machine alone on it (no
// process start, no loading): the fastest of RUNS runs in processor time, as instructions per second.
#include <ctime>
#include <iostream>
#include <string>

#include "AtomicFile.h"
#include "FileDevices.h"
#include "LinkingLoader.h"
#include "Machine.h"

namespace {
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: machinebench OBJECT [RUNS]\n";
    return 2;
  }
  const int runs = argc > 2 ? std::stoi(argv[2]) : 5;
  std::string text, error;
  if (!ReadWholeFile(argv[1], text, error)) {
    std::cerr << argv[1] << ": " << error << '\n';
    return 2;
  }
  FileDevices devices("");
  Machine machine(devices);
  LoadedProgram program;
  std::vector<LoadError> errors;
  if (!LoadObjectFiles({{argv[1], text}}, std::nullopt, {machine.Memory(), Machine::kMemorySize}, program, errors)) {
    std::cerr << argv[1] << ": cannot be loaded\n";
    return 2;
  }
  double best = 1e30;
  std::uint64_t executed = 0;
  for (int i = 0; i < runs; ++i) {
    machine.Reset(program.entry);
    const double start = CpuSeconds();
    const StopReason stop = machine.Run(~std::uint64_t{0});
    const double took = CpuSeconds() - start;
    if (stop.kind != StopKind::Ended) {
      std::cerr << "the program did not end normally\n";
      return 1;
    }
    executed = machine.Executed();
    if (took < best) best = took;
  }
  std::cout << "instructions " << executed << " cpu " << best << " s rate " << static_cast<double>(executed) / best
            << " per s\n";
  return 0;
}
