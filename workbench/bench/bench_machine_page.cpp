// Times the machine's page: the TIXR/JLT loop of 16 million instructions assembled in the window,
// then Run pressed; the run goes on in slices on the event loop until the program ends. Prints the
// instructions per second of wall time and of processor time; not a test.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <ctime>

#include "FontTable.h"
#include "MachinePage.h"
#include "MainFormWidgets.h"
#include "Unit1.h"

namespace {

class BenchPlatform : public WorkbenchPlatform {
 public:
  QString source;
  int messages = 0;
  void ShowText(const QString& text, const QString&) override {
    ++messages;
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  }
  Answer AskYesNoCancel(const QString&, const QString&) override { return Answer::No; }
  std::optional<QString> ChooseOpenFileName() override { return source; }
  std::optional<QString> ChooseSaveFileName(const SaveDialogSetup&) override { return std::nullopt; }
};

// TIXR and JLT 8 000 000 times each, then J * ends the run: 16 000 003 instructions.
constexpr const char* kLoop =
    "LOOP\tSTART\t0\n\tLDT\tCOUNT\n\tCLEAR\tX\nNEXT\tTIXR\tT\n\tJLT\tNEXT\nHALT\tJ\tHALT\n"
    "COUNT\tWORD\t8000000\n\tEND\tLOOP\n";

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallFontSubstitutions();
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  QFile::copy(QStringLiteral(SICXE_SOURCE_DIR "/examples/OPTABLE.tab"), "OPTABLE.tab");
  BenchPlatform platform;
  platform.source = dir.filePath(QStringLiteral("loop.sxe"));
  QFile file(platform.source);
  if (!file.open(QIODevice::WriteOnly) || file.write(kLoop) < 0) return 1;
  file.close();

  TMainForm form(platform);
  MainFormWidgets ui(form);
  form.show();
  ui.mOpenFile->trigger();
  ui.SpeedButton10->click();
  ui.SpeedButton9->click();
  QApplication::processEvents();
  if (platform.messages || !form.workspace().Pass1Ok) return 1;

  MachinePage& page = *ui.MachinePage1;
  double best = 0;
  for (int run = 0; run < 5; ++run) {
    page.Reset();
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = CpuSeconds();
    page.Run();
    while (page.Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = double(wall.nsecsElapsed()) * 1e-9, cpu = CpuSeconds() - cpu0;
    const double executed = double(page.machine().Executed());
    std::printf("window Run: %.0f instructions, wall %.4f s (%.0f /s), cpu %.4f s (%.0f /s)\n", executed, seconds,
                executed / seconds, cpu, executed / cpu);
    if (executed / seconds > best) best = executed / seconds;
  }
  std::printf("best: %.0f instructions/s of wall time\n", best);
  return 0;
}
