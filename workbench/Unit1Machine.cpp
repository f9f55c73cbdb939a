// The machine's page and menu of the main window.
#include <QAction>
#include <QFileInfo>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>

#include "Cp949.h"
#include "MachinePage.h"
#include "Unit1.h"
#include "WindowTexts.h"

void TMainForm::CreateMachinePage() {
  // Devices are the XX.dev files beside the source, as for sicrun beside the object program.
  MachinePage1 = new MachinePage(ws_, [this] { return QFileInfo(FileName).absolutePath(); });
  const int tab = PageControl2->addTab(MachinePage1, FromCp949(Txt::PageMachine));
  // Read by a screen reader like the other pages: without the spaces and brackets that centre it.
  QString spoken = FromCp949(Txt::PageMachine);
  spoken = spoken.remove(QLatin1Char('[')).remove(QLatin1Char(']')).simplified();
  PageControl2->tabBar()->setAccessibleTabName(tab, spoken);
  MachinePage1->setAccessibleName(spoken);

  auto make = [this](QAction*& action, const char* name, std::string_view text, QKeySequence key,
                     void (MachinePage::*command)()) {
    action = new QAction(FromCp949(text), this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, command] {
      PageControl2->setCurrentWidget(MachinePage1);
      (MachinePage1->*command)();
    });
  };
  make(mRun, "mRun", Txt::MachineRun, QKeySequence(Qt::Key_F5), &MachinePage::Run);
  make(mStep, "mStep", Txt::MachineStep, QKeySequence(Qt::Key_F10), &MachinePage::Step);
  make(mStop, "mStop", Txt::MachineStop, QKeySequence(Qt::SHIFT | Qt::Key_F5), &MachinePage::Stop);
  make(mReset, "mReset", Txt::MachineReset, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5), &MachinePage::Reset);
  // Before the help menu, which stays last.
  QMenu* menu = new QMenu(FromCp949(Txt::MenuMachine), this);
  menu->setObjectName(QStringLiteral("mMachine"));
  menu->addActions({mRun, mStep, mStop, mReset});
  const QList<QAction*> menus = menuBar()->actions();
  menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), menu);

  // The current instruction's statement, selected in the editor.
  connect(MachinePage1, &MachinePage::SourceLineShown, this, [this](int line) {
    const QTextBlock block = EditWindow->document()->findBlockByNumber(line);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    EditWindow->setTextCursor(cursor);
    EditWindow->centerCursor();
  });
}
