// The columns of the code pages: the location column keeps step with the intermediate text
// however it is scrolled, and tab stops eight character cells apart line up the listing's code.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QWheelEvent>

#include "MainFormFixture.h"

class MainFormColumns : public QObject {
  Q_OBJECT
 private slots:
  void locationColumnFollowsEveryScroll_data();
  void locationColumnFollowsEveryScroll();
  void tabStopsAreEightCells_data();
  void tabStopsAreEightCells();
  void listingCodeColumnLinesUpAndFits();
};

namespace {

/// The line a box shows at its top.
int TopLine(QPlainTextEdit* box) { return box->cursorForPosition(QPoint(1, 1)).blockNumber(); }

/// The text of the location column beside the intermediate line that holds the given text.
QString LocationBeside(MainFormWidgets& ui, const QString& interText) {
  const QTextBlock block = ui.InterWindow->document()->find(interText).block();
  const QRect line = ui.InterWindow->cursorRect(QTextCursor(block));
  const QPoint at = ui.LocSpace->viewport()->mapFromGlobal(ui.InterWindow->viewport()->mapToGlobal(line.center()));
  return ui.LocSpace->cursorForPosition(QPoint(ui.LocSpace->viewport()->width() - 2, at.y())).block().text();
}

enum class Scroll { CtrlEnd, PageDown, ArrowsDown, CtrlEndThenPageUp, Wheel, Find, ScrollBar, Cursor, InLocSpace };

void Wheel(QWidget* viewport, int notches) {
  const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
  QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
}

}  // namespace

Q_DECLARE_METATYPE(Scroll)

void MainFormColumns::locationColumnFollowsEveryScroll_data() {
  QTest::addColumn<Scroll>("how");
  QTest::newRow("Ctrl+End") << Scroll::CtrlEnd;
  QTest::newRow("PageDown") << Scroll::PageDown;
  QTest::newRow("arrow keys") << Scroll::ArrowsDown;
  QTest::newRow("Ctrl+End, PageUp") << Scroll::CtrlEndThenPageUp;
  QTest::newRow("wheel") << Scroll::Wheel;
  QTest::newRow("find") << Scroll::Find;
  QTest::newRow("scroll bar") << Scroll::ScrollBar;
  QTest::newRow("cursor set by the program") << Scroll::Cursor;
  QTest::newRow("keys in the location column") << Scroll::InLocSpace;
}

void MainFormColumns::locationColumnFollowsEveryScroll() {
  QFETCH(Scroll, how);
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  f.Open(Example("copy.sxe"));
  QVERIFY(f.ShowActive());
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  ui.PageControl2->setCurrentWidget(ui.TabSheet5);
  QVERIFY(ui.InterWindow->verticalScrollBar()->maximum() > 0);  // the text is longer than the box
  ui.InterWindow->setFocus();

  switch (how) {
    case Scroll::CtrlEnd:
      QTest::keyClick(ui.InterWindow, Qt::Key_End, Qt::ControlModifier);
      QCOMPARE(LocationBeside(ui, QStringLiteral("OUTPUT\tBYTE\tX'05'")), QStringLiteral("1076"));
      break;
    case Scroll::PageDown:
      QTest::keyClick(ui.InterWindow, Qt::Key_PageDown);
      QTest::keyClick(ui.InterWindow, Qt::Key_PageDown);
      break;
    case Scroll::ArrowsDown:
      for (int i = 0; i < 40; ++i) QTest::keyClick(ui.InterWindow, Qt::Key_Down);
      break;
    case Scroll::CtrlEndThenPageUp:
      QTest::keyClick(ui.InterWindow, Qt::Key_End, Qt::ControlModifier);
      QTest::keyClick(ui.InterWindow, Qt::Key_PageUp);
      break;
    case Scroll::Wheel: Wheel(ui.InterWindow->viewport(), 3); break;
    case Scroll::Find: QVERIFY(ui.InterWindow->find(QStringLiteral("WLOOP\tTD"))); break;
    case Scroll::ScrollBar: ui.InterWindow->verticalScrollBar()->setValue(17); break;
    case Scroll::Cursor:
      ui.InterWindow->setTextCursor(QTextCursor(ui.InterWindow->document()->findBlockByNumber(45)));
      ui.InterWindow->ensureCursorVisible();
      break;
    case Scroll::InLocSpace:
      ui.LocSpace->setFocus();
      QTest::keyClick(ui.LocSpace, Qt::Key_End, Qt::ControlModifier);
      break;
  }
  QTest::qWait(1);
  QVERIFY(TopLine(ui.InterWindow) > 0);  // it did scroll
  QCOMPARE(TopLine(ui.LocSpace), TopLine(ui.InterWindow));
  // every intermediate line in view has its own location beside it
  for (const char* line : {"EXIT\tSTX\tLENGTH", "RDREC\tCLEAR\tX", "COPY\tSTART\t0"}) {
    const QTextBlock block = ui.InterWindow->document()->find(QLatin1String(line)).block();
    const QRect rect = ui.InterWindow->cursorRect(QTextCursor(block));
    if (rect.bottom() < 0 || rect.top() > ui.InterWindow->viewport()->height()) continue;
    QCOMPARE(LocationBeside(ui, QLatin1String(line)),
             ui.LocSpace->document()->findBlockByNumber(block.blockNumber()).text());
  }
}

void MainFormColumns::tabStopsAreEightCells_data() {
  QTest::addColumn<QString>("box");
  for (const char* name :
       {"EditWindow", "LocSpace", "InterWindow", "ListWindow", "ObjectWindow", "MessageWindow", "Memo2"})
    QTest::newRow(name) << QString::fromLatin1(name);
}

void MainFormColumns::tabStopsAreEightCells() {
  QFETCH(QString, box);
  MainFormFixture f;
  if (auto* view = f.form->findChild<LineView*>(box)) {
    view->setPlainText(QStringLiteral("\tX\n00000000X"));
    f.form->show();
    QCOMPARE(view->cursorRect(1).left(), view->cursorRect(3 + 8).left());
    return;
  }
  auto* b = f.form->findChild<QPlainTextEdit*>(box);
  QVERIFY(b);
  b->setPlainText(QStringLiteral("\tX\n00000000X"));
  f.form->show();
  // a tab reaches the column where the ninth character of a line stands
  const QTextBlock first = b->document()->firstBlock();
  QTextCursor afterTab(first);
  afterTab.setPosition(first.position() + 1);
  QTextCursor ninth(first.next());
  ninth.setPosition(first.next().position() + 8);
  QCOMPARE(b->cursorRect(afterTab).left(), b->cursorRect(ninth).left());
}

// The listing's object codes stand in one column, and at the window's first size the longest
// listing line of the textbook's program is in view without scrolling sideways.
void MainFormColumns::listingCodeColumnLinesUpAndFits() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  f.Open(Example("copy.sxe"));
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // 783 x 525, wider where the tabs of a page control would not all show
  QCOMPARE(w.height(), 525);
  QVERIFY(w.width() >= 783);
  f.AssembleBothPasses();
  ui.PageControl2->setCurrentWidget(ui.TabSheet8);
  QSet<int> codeColumns;
  int rightmost = 0;
  int lines = 0;
  LineView* list = ui.ListWindow;
  for (int line = 0; line < list->lineCount(); ++line) {
    const QString text = list->line(line);
    const qsizetype code = text.lastIndexOf(QLatin1Char('\t')) + 1;
    if (!text.endsWith(QLatin1String("\t\t") + text.mid(code)) || code == text.size()) continue;  // no object code
    const int start = list->positionOfLine(line);
    codeColumns << list->cursorRect(start + int(code)).left();
    rightmost = std::max(rightmost, list->cursorRect(start + int(text.size())).right());
    ++lines;
  }
  QVERIFY(lines > 30);
  QCOMPARE(codeColumns.size(), 1);
  QVERIFY2(rightmost < ui.ListWindow->viewport()->width(),
           qPrintable(QStringLiteral("%1 of %2").arg(rightmost).arg(ui.ListWindow->viewport()->width())));
}

#include "WindowTestMain.h"
QTEST_MAIN(MainFormColumns)
#include "tst_mainform_columns.moc"
