// Takes the pictures of the window for docs/ and the README, on whatever platform Qt runs on
// (QT_QPA_PLATFORM=offscreen needs no display): the window after assembling the textbook's program
// of three control sections, with its blocks and sections page and the machine's page after a few
// steps; the listing after an assembly, with its code column lined up; an error line of
// "[ 디버깅 ]" that led to its source line; a listing line explained in "코드 설명"; and pass 2
// taken statement by statement, stopped at a statement with its text record growing.
//   window_screenshots OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThread>
#include <QToolButton>
#include <cstdio>
#include <functional>

#include "Explain.h"
#include "FontTable.h"
#include "MainFormWidgets.h"
#include "QtTranslations.h"
#include "Unit1.h"
#include "WindowTexts.h"

namespace {

class PicturePlatform : public WorkbenchPlatform {
 public:
  QString source;
  void ShowText(const QString& text, const QString&) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
  Answer AskYesNoCancel(const QString&, const QString&) override { return Answer::No; }
  std::optional<QString> ChooseOpenFileName() override { return source; }
  std::optional<QString> ChooseSaveFileName(const SaveDialogSetup&) override { return std::nullopt; }
};

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

bool Save(QWidget& window, const QString& path) {
  Settle();
  const bool saved = window.grab().save(path);
  std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
  return saved;
}

// A double click on the line of the box, as the user gives it.
void DoubleClick(QPlainTextEdit* box, int line) {
  const QTextCursor at(box->document()->findBlockByNumber(line));
  const QPointF point = box->cursorRect(at).center() + QPointF(10, 0);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, point, box->viewport()->mapToGlobal(point), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &event);
  }
}

// Room for the explanation's ten lines under the code pages, and for the step bar's text record.
void Roomy(QWidget& form, MainFormWidgets& ui) {
  form.resize(1000, 720);
  Settle();
  ui.Panel2->setSizes({380, 250});
}

// A click on a line of the listing, as the user gives it (the window active, so that it takes the focus).
void Click(QWidget& window, LineView* view, int line) {
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  for (int i = 0; i < 100 && !window.isActiveWindow(); ++i) {
    Settle();
    QThread::msleep(10);
  }
  view->centerOnLine(line);
  view->setFocus(Qt::MouseFocusReason);  // what a click gives; an event sent by hand does not
  const QPointF point = view->cursorRect(view->positionOfLine(line)).center() + QPointF(10, 0);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, point, view->viewport()->mapToGlobal(point), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  InstallFontSubstitutions();
  InstallQtTranslations(app);
  const QDir out(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());  // before the folder changes
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  QFile::copy(QStringLiteral(SICXE_SOURCE_DIR "/examples/OPTABLE.tab"), "OPTABLE.tab");
  bool ok = true;
  // One picture: the window opens EXAMPLE (of examples/), assembles it by pass 1, is set up by
  // STEPS and is saved as NAME in the output folder.
  const auto picture = [&](const char* example, const QString& name,
                           const std::function<void(TMainForm&, MainFormWidgets&)>& steps) {
    PicturePlatform platform;
    platform.source = QStringLiteral(SICXE_SOURCE_DIR "/examples/") + QString::fromLatin1(example);
    TMainForm form(platform);
    MainFormWidgets ui(form);
    form.show();
    ui.mOpenFile->trigger();
    ui.SpeedButton10->click();
    steps(form, ui);
    ok &= Save(form, out.filePath(name));
  };
  picture("sections.sxe", "workbench.png", [](TMainForm&, MainFormWidgets& ui) {
    ui.SpeedButton9->click();
    ui.mReset->trigger();
    for (int i = 0; i < 3; ++i) ui.mStep->trigger();
    ui.PageControl1->setCurrentWidget(ui.BLOCK_TABLE);
    ui.PageControl3->setCurrentWidget(ui.TabSheet3);
  });
  picture("copy.sxe", "listing.png", [](TMainForm&, MainFormWidgets& ui) {
    ui.SpeedButton9->click();
    ui.PageControl1->setCurrentWidget(ui.SYM_TABLE);
    ui.PageControl2->setCurrentWidget(ui.TabSheet8);
    ui.PageControl3->setCurrentWidget(ui.TabSheet3);
  });
  picture("errors.sxe", "error-to-line.png", [](TMainForm&, MainFormWidgets& ui) {
    Settle();
    DoubleClick(ui.MessageWindow, 2);  // "Error 5번 라인 유효하지 않은 OPCODE : MOVE"
  });
  picture("copy.sxe", "explain.png", [](TMainForm& form, MainFormWidgets& ui) {
    ui.SpeedButton9->click();
    ui.PageControl1->setCurrentWidget(ui.SYM_TABLE);
    ui.PageControl2->setCurrentWidget(ui.TabSheet8);
    Roomy(form, ui);
    Click(form, ui.ListWindow, form.workspace().Records.OfLine(33)->listingLine);  // STCH BUFFER,X
  });
  picture("copy.sxe", "stepping.png", [](TMainForm& form, MainFormWidgets& ui) {
    // Pass 2 step by step up to the caret's line, STCH BUFFER,X.
    ui.EditWindow->setTextCursor(QTextCursor(ui.EditWindow->document()->findBlockByNumber(32)));
    form.findChild<QAction*>("mPass2Step")->trigger();
    form.findChild<QAction*>("mStepToCaret")->trigger();
    Roomy(form, ui);
  });
  return ok ? 0 : 1;
}
