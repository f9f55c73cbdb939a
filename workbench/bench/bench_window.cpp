// Times the window through one assembly: a generated source opened through the Open command,
// then "패스1" and "패스2" pressed, each including the refill of every box and grid and the
// repaint that follows. Each size is run three times in a fresh window and the fastest run is
// printed (wall time: other load on the machine only makes it slower), with the passes of the
// first run beside it (the first assembly of the process). Prints one line per size; not a test.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>

#include "FontTable.h"
#include "MainFormWidgets.h"
#include "Unit1.h"
#include "WindowHeap.h"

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

// Blocks of four statements with a label each, so the symbol table grows with the source.
QByteArray Source(int lines) {
  QByteArray text = "BIG\tSTART\t0\r\n";
  int written = 1;
  for (int k = 0; written + 4 < lines; ++k, written += 4) {
    const QByteArray n = QByteArray::number(k);
    text += "L" + n + "\tLDA\t#3\r\n\tSTA\tV" + n + "\r\n\tJ\tL" + n + "\r\nV" + n + "\tWORD\t5\r\n";
  }
  text += "\tEND\tBIG\r\n";
  return text;
}

double Milliseconds(QElapsedTimer& timer) {
  const double ms = double(timer.nsecsElapsed()) / 1e6;
  timer.restart();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PrepareWindowHeap();  // as the program entry does
  InstallFontSubstitutions();
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  QFile::copy(QStringLiteral(SICXE_SOURCE_DIR "/examples/OPTABLE.tab"), "OPTABLE.tab");

  for (int lines : {10000, 100000}) {
    BenchPlatform platform;
    platform.source = dir.filePath(QStringLiteral("big%1.sxe").arg(lines));
    QFile file(platform.source);
    if (!file.open(QIODevice::WriteOnly) || file.write(Source(lines)) < 0) return 1;
    file.close();

    double open = 0, pass1 = 0, pass2 = 0, first = 0;
    std::size_t records = 0;
    for (int run = 0; run < 3; ++run) {
      TMainForm form(platform);
      MainFormWidgets ui(form);
      form.show();
      QApplication::processEvents();
      QElapsedTimer timer;
      timer.start();
      ui.mOpenFile->trigger();
      QApplication::processEvents();
      const double o = Milliseconds(timer);
      ui.SpeedButton10->click();
      QApplication::processEvents();
      const double p1 = Milliseconds(timer);
      ui.SpeedButton9->click();
      QApplication::processEvents();
      const double p2 = Milliseconds(timer);
      if (platform.messages || !form.workspace().Pass1Ok) return 1;
      if (run == 0) first = p1 + p2;
      if (run == 0 || p1 + p2 < pass1 + pass2) open = o, pass1 = p1, pass2 = p2;
      records = form.workspace().ObjectWindow.Count();
    }
    std::printf(
        "%7d lines: open %7.1f ms, pass 1 %7.1f ms, pass 2 %7.1f ms, passes %7.1f ms (first run %7.1f ms; %zu object "
        "records)\n",
        lines, open, pass1, pass2, pass1 + pass2, first, records);
  }
  return 0;
}
