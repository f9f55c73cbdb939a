#pragma once
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>
#include <memory>
#include <string_view>

#include "Cp949.h"
#include "FontTable.h"
#include "LineView.h"
#include "MainFormWidgets.h"
#include "ScriptedWorkbenchPlatform.h"
#include "Unit1.h"

/// A Korean text of the program as the widgets show it.
inline QString Ui(std::string_view cp949) { return FromCp949(cp949); }

inline QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

/// The text a box shows, whether it is an editable box or a read-only view of a long text.
inline QString BoxText(const QWidget* box) {
  if (auto* edit = qobject_cast<const QPlainTextEdit*>(box)) return edit->toPlainText();
  if (auto* view = qobject_cast<const LineView*>(box)) return view->toPlainText();
  return {};
}

/// A sample source of the project (examples/NAME).
/// The editor's page in front, the given source line (from 1) selected whole, the editor focused.
inline void CheckSourceLineSelected(MainFormWidgets& ui, int line) {
  QCOMPARE(ui.PageControl2->currentWidget(), ui.TabSheet4);
  const QTextCursor cursor = ui.EditWindow->textCursor();
  QCOMPARE(cursor.blockNumber() + 1, line);
  QCOMPARE(cursor.selectedText(), ui.EditWindow->document()->findBlockByNumber(line - 1).text());
  const QRect rect = ui.EditWindow->cursorRect();
  QVERIFY(rect.top() >= 0 && rect.bottom() <= ui.EditWindow->viewport()->height());
  QVERIFY(ui.EditWindow->hasFocus());
}

inline QString Example(const char* name) { return QStringLiteral(SICXE_SOURCE_DIR "/examples/") + QLatin1String(name); }

/// The sample operation table of the project into a folder.
inline bool CopyExampleOpTable(const QString& folder) {
  return QFile::copy(QStringLiteral(SICXE_SOURCE_DIR "/examples/OPTABLE.tab"), QDir(folder).filePath("OPTABLE.tab"));
}

/// One main window started in a fresh temporary folder, which is the current directory while
/// the fixture lives; the scripted platform answers its dialogs.
struct MainFormFixture {
  explicit MainFormFixture(bool withOpTable = true) : previous(QDir::currentPath()) {
    InstallFontSubstitutions();
    QDir::setCurrent(dir.path());
    if (withOpTable) CopyExampleOpTable(dir.path());
    form = std::make_unique<TMainForm>(platform);
    widgets = std::make_unique<MainFormWidgets>(*form);
  }
  ~MainFormFixture() {
    widgets.reset();
    form.reset();
    QDir::setCurrent(previous);
  }
  /// Shows the window and gives it the keyboard, for tests that type.
  bool ShowActive() {
    form->show();
    QApplication::setActiveWindow(form.get());
    return QTest::qWaitForWindowActive(form.get());
  }
  QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  /// File > Open, the open dialog answering with path.
  void Open(const QString& path) {
    platform.openNames = {path};
    ui().mOpenFile->trigger();
  }
  /// Pass 1 and pass 2 through their buttons, as the user runs them.
  void AssembleBothPasses() {
    QTest::mouseClick(ui().SpeedButton10, Qt::LeftButton);
    QTest::mouseClick(ui().SpeedButton9, Qt::LeftButton);
  }
  /// Types into the editor; a line feed is the Enter key.
  void Type(const char* keys) {
    const QStringList lines = QString::fromLatin1(keys).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) QTest::keyClick(ui().EditWindow, Qt::Key_Return);
      QTest::keyClicks(ui().EditWindow, lines[i]);
    }
  }
  /// The window's widgets, by their object names.
  MainFormWidgets& ui() const { return *widgets; }
  QString Editor() const { return ui().EditWindow->toPlainText(); }
  bool Modified() const { return ui().EditWindow->document()->isModified(); }

  QString previous;
  QTemporaryDir dir;
  ScriptedWorkbenchPlatform platform;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<MainFormWidgets> widgets;
};
