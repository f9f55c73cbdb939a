// From an error to its line: error lines and listing lines lead to their source line, a pass
// with errors brings "[ 디버깅 ]" to the front, F8 and Shift+F8 step through the errors, pass 2
// says when it succeeded, the editor numbers its lines and the status bar shows the cursor.
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>

#include "MainFormFixture.h"
#include "WindowTexts.h"

// Assembles sources in the main window and checks that an error line or a listing line leads back
// to the right source line. Open loads a source, SpeedButton10 runs pass 1 and SpeedButton9 runs
// pass 2, which needs pass 1 first; errors arrive in MessageWindow and the listing in ListWindow.
// The helpers find a line there by its text and the point to click, and CheckSourceLineSelected
// compares where the editor ended up. Further tests cover the line and column panels, where tabs
// widen the count, and the numbers beside the editor.
class MainFormErrors : public QObject {
  Q_OBJECT
 private slots:
  void errorLineLeadsToSourceLine_data();
  void errorLineLeadsToSourceLine();
  void nextAndPreviousError();
  void nextErrorGoesOnFromTheErrorLastShown_data();
  void nextErrorGoesOnFromTheErrorLastShown();
  void pass2SaysItSucceeded();
  void listingLineLeadsToSourceLine_data();
  void listingLineLeadsToSourceLine();
  void statusBarShowsCursor();
  void columnCountsTheCellsATabSpans_data();
  void columnCountsTheCellsATabSpans();
  void editorShowsLineNumbers();
};

namespace {

/// "Error N번 라인 " + the message, as the passes write it.
QString ErrorLine(int line, const QString& message) {
  return Ui(Txt::ErrorPrefix) + QString::number(line) + Ui(Txt::LineSuffix) + message;
}

// Returns the first line whose whole text matches, counted from 0, or -1 when there is none.
// Source lines in these tests count from 1, so the two must not be mixed.
int LineOf(QPlainTextEdit* box, const QString& text) {
  for (QTextBlock b = box->document()->firstBlock(); b.isValid(); b = b.next())
    if (b.text() == text) return b.blockNumber();
  return -1;
}

int LineOf(LineView* view, const QString& text) {
  for (int line = 0; line < view->lineCount(); ++line)
    if (view->line(line) == text) return line;
  return -1;
}

QPoint CentreOfLine(LineView* view, int line) {
  // The line is scrolled into view before its rectangle is read, because the rectangle depends on
  // the scroll position. The caret moves as a side effect. Only the height is centred; the point
  // lies 10 pixels right of the line's start, so that a click falls on its text.
  view->setPosition(view->positionOfLine(line));
  view->ensureCaretVisible();
  const QRect rect = view->cursorRect(view->positionOfLine(line));
  return QPoint(rect.left() + 10, rect.center().y());
}

QPoint CentreOfLine(QPlainTextEdit* box, int line) {
  // Moves the cursor to the line and scrolls before measuring, as for LineView. The line must
  // exist, so callers check the result of LineOf first.
  box->setTextCursor(QTextCursor(box->document()->findBlockByNumber(line)));
  box->ensureCursorVisible();
  const QRect rect = box->cursorRect(QTextCursor(box->document()->findBlockByNumber(line)));
  return QPoint(rect.left() + 10, rect.center().y());
}


}  // namespace

// Two passes times two ways of choosing the line. The expected message is spelled out in full,
// offending text included, because LineOf compares whole lines.
void MainFormErrors::errorLineLeadsToSourceLine_data() {
  QTest::addColumn<QString>("source");
  QTest::addColumn<int>("passes");
  QTest::addColumn<QString>("error");
  QTest::addColumn<int>("line");
  QTest::addColumn<bool>("byEnter");
  const QString pass1 = ErrorLine(5, Ui(Txt::InvalidOpcode) + "MOVE");
  const QString pass2 = ErrorLine(5, Ui(Txt::OperandOutOfRange) + "5000");  // after a literal pool
  QTest::newRow("pass 1, double click") << Example("errors.sxe") << 1 << pass1 << 5 << false;
  QTest::newRow("pass 1, Enter") << Example("errors.sxe") << 1 << pass1 << 5 << true;
  QTest::newRow("pass 2, double click") << Example("pass2err.sxe") << 2 << pass2 << 5 << false;
  QTest::newRow("pass 2, Enter") << Example("pass2err.sxe") << 2 << pass2 << 5 << true;
}

void MainFormErrors::errorLineLeadsToSourceLine() {
  QFETCH(QString, source);
  QFETCH(int, passes);
  QFETCH(QString, error);
  QFETCH(int, line);
  QFETCH(bool, byEnter);
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  f.Open(source);
  QVERIFY(f.ShowActive());
  ui.PageControl2->setCurrentWidget(ui.TabSheet8);
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  if (passes == 2) {
    // Also makes sure that the error page is not in front yet, so the check after pass 2 cannot
    // pass on a page that pass 1 had already brought up.
    QCOMPARE(ui.PageControl3->currentWidget(), ui.TabSheet7);  // pass 1 found nothing
    QTest::mouseClick(ui.SpeedButton9, Qt::LeftButton);
  }
  QCOMPARE(ui.PageControl3->currentWidget(), ui.TabSheet3);  // errors come to the front
  const int at = LineOf(ui.MessageWindow, error);
  QVERIFY2(at >= 0, qPrintable(ui.MessageWindow->toPlainText()));

  // Enter acts on the line that holds the cursor, so the cursor is put there first; a double click
  // brings its own position.
  if (byEnter) {
    ui.MessageWindow->setFocus();
    ui.MessageWindow->setTextCursor(QTextCursor(ui.MessageWindow->document()->findBlockByNumber(at)));
    QTest::keyClick(ui.MessageWindow, Qt::Key_Return);
  } else {
    QTest::mouseDClick(ui.MessageWindow->viewport(), Qt::LeftButton, {}, CentreOfLine(ui.MessageWindow, at));
  }
  CheckSourceLineSelected(ui, line);
  QVERIFY(f.platform.Texts("message").isEmpty());
}

void MainFormErrors::nextAndPreviousError() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  f.Open(Example("errors.sxe"));
  QVERIFY(f.ShowActive());
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  ui.EditWindow->setFocus();
  // the error lines name lines 3, 4, 5, 6, 8 and 12 (behind END; a label alone on line 7 and a
  // label X on line 9 are no errors); the two summary lines name none
  for (int line : {3, 4, 5}) {
    QTest::keyClick(ui.EditWindow, Qt::Key_F8);
    CheckSourceLineSelected(ui, line);
  }
  QTest::keyClick(ui.EditWindow, Qt::Key_F8, Qt::ShiftModifier);
  CheckSourceLineSelected(ui, 4);
  QTest::keyClick(ui.EditWindow, Qt::Key_F8, Qt::ShiftModifier);
  QTest::keyClick(ui.EditWindow, Qt::Key_F8, Qt::ShiftModifier);  // from the first back to the last
  CheckSourceLineSelected(ui, 12);
  QTest::keyClick(ui.EditWindow, Qt::Key_F8);  // and on again to the first
  CheckSourceLineSelected(ui, 3);
  // Stepping also selects the matching line in MessageWindow, so the message and the source line
  // stay together.
  QCOMPARE(ui.MessageWindow->textCursor().selectedText(), ErrorLine(3, Ui(Txt::DuplicateLabel) + "FIRST"));
}

void MainFormErrors::nextErrorGoesOnFromTheErrorLastShown_data() {
  QTest::addColumn<int>("shown");  // the source line whose error is shown first
  QTest::addColumn<bool>("byEnter");
  QTest::addColumn<bool>("backwards");
  QTest::addColumn<int>("next");  // where F8 (or Shift+F8) goes then
  // errors.sxe's error lines name lines 3, 4, 5, 6, 8 and 12
  QTest::newRow("Enter on the first, F8") << 3 << true << false << 4;
  QTest::newRow("double click on the first, F8") << 3 << false << false << 4;
  QTest::newRow("Enter on the fourth, F8") << 6 << true << false << 8;
  QTest::newRow("Enter on the last, F8") << 12 << true << false << 3;
  QTest::newRow("Enter on the first, Shift+F8") << 3 << true << true << 12;
  QTest::newRow("double click on the fifth, Shift+F8") << 8 << false << true << 6;
}

void MainFormErrors::nextErrorGoesOnFromTheErrorLastShown() {
  QFETCH(int, shown);
  QFETCH(bool, byEnter);
  QFETCH(bool, backwards);
  QFETCH(int, next);
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  f.Open(Example("errors.sxe"));
  QVERIFY(f.ShowActive());
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  int at = -1;
  // Only the line number is known here, not the message, so the search goes by prefix and stops at
  // the first hit.
  for (QTextBlock b = ui.MessageWindow->document()->firstBlock(); b.isValid() && at < 0; b = b.next())
    if (b.text().startsWith(ErrorLine(shown, {}))) at = b.blockNumber();
  QVERIFY2(at >= 0, qPrintable(ui.MessageWindow->toPlainText()));
  if (byEnter) {
    ui.MessageWindow->setFocus();
    ui.MessageWindow->setTextCursor(QTextCursor(ui.MessageWindow->document()->findBlockByNumber(at)));
    QTest::keyClick(ui.MessageWindow, Qt::Key_Return);
  } else {
    QTest::mouseDClick(ui.MessageWindow->viewport(), Qt::LeftButton, {}, CentreOfLine(ui.MessageWindow, at));
  }
  CheckSourceLineSelected(ui, shown);
  QTest::keyClick(ui.EditWindow, Qt::Key_F8, backwards ? Qt::ShiftModifier : Qt::NoModifier);
  CheckSourceLineSelected(ui, next);
  QVERIFY(ui.MessageWindow->textCursor().selectedText().startsWith(ErrorLine(next, {})));
}

void MainFormErrors::pass2SaysItSucceeded() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  f.Open(Example("copy.sxe"));
  f.AssembleBothPasses();
  // The whole text is compared, so a single extra line, such as an error, would fail the test.
  QCOMPARE(ui.MessageWindow->toPlainText(), Ui(Txt::Pass2Succeeded) + "1077");
  QCOMPARE(ui.PageControl3->currentWidget(), ui.TabSheet7);  // nothing to look at: no page moves
  QVERIFY(f.platform.Texts("message").isEmpty());
}

void MainFormErrors::listingLineLeadsToSourceLine_data() {
  QTest::addColumn<QString>("listed");
  QTest::addColumn<int>("line");
  QTest::newRow("START") << "0000 \tCOPY\tSTART\t0" << 1;
  QTest::newRow("before the pool") << "002A\t\tJ\t@RETADR\t\t\t3E2003" << 16;
  QTest::newRow("literal of LTORG") << "002D\t* \t=C'EOF'\t\t\t\t454F46" << 17;
  QTest::newRow("after the pool") << "0030\tRETADR\tRESW\t1\t\t\t" << 18;
  // A comment has no address in the listing, yet it must lead to its source line too.
  QTest::newRow("comment") << "\t.\tSUBROUTINE TO READ RECORD INTO BUFFER" << 24;
  QTest::newRow("after the comments") << "1036\tRDREC\tCLEAR\tX\t\t\tB410" << 26;
  QTest::newRow("literal after END") << "1076\t* \t=X'05'\t\t\t\t05" << 53;
}

void MainFormErrors::listingLineLeadsToSourceLine() {
  QFETCH(QString, listed);
  QFETCH(int, line);
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  f.Open(Example("copylit.sxe"));
  QVERIFY(f.ShowActive());
  f.AssembleBothPasses();
  // The listing's page has to be in front before the line is measured and clicked.
  ui.PageControl2->setCurrentWidget(ui.TabSheet8);
  const int at = LineOf(ui.ListWindow, listed);
  QVERIFY2(at >= 0, qPrintable(listed));
  QTest::mouseDClick(ui.ListWindow->viewport(), Qt::LeftButton, {}, CentreOfLine(ui.ListWindow, at));
  CheckSourceLineSelected(ui, line);
}

void MainFormErrors::statusBarShowsCursor() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  auto panels = [&] { return QStringList{ui.StatusPanels[1]->text(), ui.StatusPanels[2]->text()}; };
  QCOMPARE(panels(), QStringList({Ui(Txt::StatusLine) + " 1", Ui(Txt::StatusColumn) + " 1"}));
  ui.EditWindow->setFocus();
  QTest::keyClicks(ui.EditWindow, "prog\tstart\t0");
  QTest::keyClick(ui.EditWindow, Qt::Key_Return);
  QTest::keyClicks(ui.EditWindow, "\tlda");
  // The tab fills cells 1 to 8 and "lda" cells 9 to 11, so the cursor stands at 12.
  QCOMPARE(panels(), QStringList({Ui(Txt::StatusLine) + " 2", Ui(Txt::StatusColumn) + " 12"}));  // a tab spans 8 cells
  QTest::keyClick(ui.EditWindow, Qt::Key_Up);
  QTest::keyClick(ui.EditWindow, Qt::Key_End);
  // "prog" and its tab end at cell 8, "start" and its tab at 16, and "0" at 17, which puts the
  // cursor at 18.
  QCOMPARE(panels(), QStringList({Ui(Txt::StatusLine) + " 1", Ui(Txt::StatusColumn) + " 18"}));
  // One pixel right of the line's start is still well within the left half of the wide tab, so the
  // click puts the cursor before the tab, at column 1.
  QTest::mouseClick(
      ui.EditWindow->viewport(), Qt::LeftButton, {},
      ui.EditWindow->cursorRect(QTextCursor(ui.EditWindow->document()->findBlockByNumber(1))).center() + QPoint(1, 0));
  QCOMPARE(panels(), QStringList({Ui(Txt::StatusLine) + " 2", Ui(Txt::StatusColumn) + " 1"}));
}

// A tab runs to the next multiple of 8 cells, and the column is the number of cells before the
// cursor plus 1. Seven characters and a tab make 8 cells, so column 9; eight characters and a tab
// make 16, so column 17. In "a \tb" the tab goes from 2 to 8 and "b" makes 9, so column 10.
void MainFormErrors::columnCountsTheCellsATabSpans_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("column");  // "칸:" after typing it at the start of a line
  QTest::newRow("nothing") << "" << 1;
  QTest::newRow("one tab") << "\t" << 9;
  QTest::newRow("label and tab") << "first\t" << 9;
  QTest::newRow("eight characters and tab") << "bufferab\t" << 17;
  QTest::newRow("seven characters and tab") << "buffera\t" << 9;
  QTest::newRow("two tabs and an operation") << "\t\tlda" << 20;
  QTest::newRow("tab after a space") << "a \tb" << 10;
}

void MainFormErrors::columnCountsTheCellsATabSpans() {
  QFETCH(QString, typed);
  QFETCH(int, column);
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  ui.EditWindow->setFocus();
  // Puts the tested text on the second line, so that a count running from the start of the
  // document would give a wrong column.
  QTest::keyClicks(ui.EditWindow, "x");
  QTest::keyClick(ui.EditWindow, Qt::Key_Return);
  QTest::keyClicks(ui.EditWindow, typed);
  QCOMPARE(ui.StatusPanels[2]->text(), Ui(Txt::StatusColumn) + " " + QString::number(column));
  QTest::keyClick(ui.EditWindow, Qt::Key_Home);
  QCOMPARE(ui.StatusPanels[2]->text(), Ui(Txt::StatusColumn) + " 1");
}

// The numbers are drawn over the strip beside the editor, which itself stays empty: a picture of
// the strip changes when the editor scrolls, and the strip's text does not.
void MainFormErrors::editorShowsLineNumbers() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  f.Open(Example("copy.sxe"));
  QVERIFY(f.ShowActive());
  auto* numbers = ui.Memo1->findChild<QWidget*>(QStringLiteral("LineNumbers"));
  QVERIFY(numbers && numbers->isVisible());
  // The numbers' widget has to cover the whole visible strip, or some lines would go without a
  // number.
  QCOMPARE(numbers->geometry(), ui.Memo1->viewport()->rect());
  const QImage top = ui.Memo1->grab().toImage();
  QTest::keyClick(ui.EditWindow, Qt::Key_End, Qt::ControlModifier);
  // Lets the pending scroll and paint events run before the picture is taken.
  QTest::qWait(1);
  const QImage bottom = ui.Memo1->grab().toImage();
  QVERIFY(top != bottom);
  QVERIFY(ui.Memo1->toPlainText().isEmpty());
  // with no text there is still line 1
  ui.mNewFile->trigger();
  QTest::qWait(1);
  const QImage empty = ui.Memo1->grab().toImage();
  // One number alone must look different from both pictures of the long source, so numbers left
  // over from the old text would fail here.
  QVERIFY(empty != top && empty != bottom);
}

#include "WindowTestMain.h"
QTEST_MAIN(MainFormErrors)
#include "tst_mainform_errors.moc"
