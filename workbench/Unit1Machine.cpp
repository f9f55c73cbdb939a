// The machine's page of the main window and the handlers of its menu (rows of the action table).
#include <QAction>
#include <QFileInfo>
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

void TMainForm::mRunClick() {
  PageControl2->setCurrentWidget(MachinePage1);
  MachinePage1->Run();
}

void TMainForm::mStepClick() {
  PageControl2->setCurrentWidget(MachinePage1);
  MachinePage1->Step();
}

void TMainForm::mStopClick() {
  PageControl2->setCurrentWidget(MachinePage1);
  MachinePage1->Stop();
}

void TMainForm::mResetClick() {
  PageControl2->setCurrentWidget(MachinePage1);
  MachinePage1->Reset();
}
