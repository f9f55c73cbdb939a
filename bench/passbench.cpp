// passbench: times pass 1 and pass 2 alone, with every buffer and table filled as in the window.
//   passbench SOURCE OPTABLE.tab
// The source is read and put into EditWindow first (not timed); then both passes run, at least
// three times and for at least one second in all, and the fastest run is reported, in processor
// time (user and system, so that other load on the machine counts less) and in wall time. Peak
// memory is that of the whole process. Fails when the source does not assemble without an error.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "Assembler.h"
#include "ConversionError.h"
#include "OpTableFile.h"
#include "Platform.h"
#include "Workspace.h"

namespace {

class CountingPlatform : public Platform {
 public:
  void ShowMessage(std::string_view, std::string_view) override { ++shown; }
  int shown = 0;
};

bool ReadFile(const char* name, std::string& bytes) {
  std::ifstream in(name, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return static_cast<bool>(in) || in.eof();
}

// Processor time of this process, user and system.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: passbench SOURCE OPTABLE.tab\n");
    return 2;
  }
  std::string source;
  if (!ReadFile(argv[1], source)) {
    std::perror(argv[1]);
    return 2;
  }
  CountingPlatform platform;
  Workspace ws(platform);
  PrepareWorkspace(ws);
  ws.Monitoring = true;  // as in the window
  if (!LoadOpTableFile(platform, argv[2], ws.OPtab)) return 2;
  ws.EditWindow.SetText(source);
  source = std::string();
  const auto lines = static_cast<double>(ws.EditWindow.Count());

  using Clock = std::chrono::steady_clock;
  double best = 1e300, pass1Best = 1e300, wallBest = 1e300, total = 0;
  for (int run = 0; run < 3 || total < 1.0; ++run) {
    const auto wallStart = Clock::now();
    const double start = CpuSeconds();
    try {
      AssemblePass1(ws);
      const double middle = CpuSeconds();
      AssemblePass2(ws);
      const double end = CpuSeconds();
      const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
      best = std::min(best, end - start);
      pass1Best = std::min(pass1Best, middle - start);
      wallBest = std::min(wallBest, wall);
      total += wall;
    } catch (const ConversionError& e) {
      std::fprintf(stderr, "passbench: %s\n", e.what());
      return 1;
    }
    if (!ws.Pass1Ok || ws.ErrorCount != 0 || platform.shown != 0) {
      std::fprintf(stderr, "passbench: %s does not assemble without an error\n", argv[1]);
      return 1;
    }
  }
  std::printf("%.0f lines  cpu %.4f s (pass 1 %.4f s)  wall %.4f s  %.0f lines/s  peak %.1f MB\n", lines, best,
              pass1Best, wallBest, lines / best, PeakMegabytes());
  return 0;
}
