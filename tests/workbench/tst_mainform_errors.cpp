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

class MainFormErrors : public QObject {
  Q_OBJECT
 private slots:
  void errorLineLeadsToSourceLine_data();
  void errorLineLeadsToSourceLine();
  void nextAndPreviousError();
  void pass2SaysItSucceeded();
  void listingLineLeadsToSourceLine_data();
  void listingLineLeadsToSourceLine();
  void statusBarShowsCursor();
  void editorShowsLineNumbers();
};

namespace {

QString Example(const char* name) { return QStringLiteral(SICXE_SOURCE_DIR "/examples/") + QLatin1String(name); }

/// "Error N번 라인 " + the message, as the passes write it.
QString ErrorLine(int line, const QString& message) {
  return Ui(Txt::ErrorPrefix) + QString::number(line) + Ui(Txt::LineSuffix) + message;
}

void Open(MainFormFixture& f, const QString& path) {
  f.platform.openNames = {path};
  f.form->mOpenFile->trigger();
}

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
  view->setPosition(view->positionOfLine(line));
  view->ensureCaretVisible();
  const QRect rect = view->cursorRect(view->positionOfLine(line));
  return QPoint(rect.left() + 10, rect.center().y());
}

QPoint CentreOfLine(QPlainTextEdit* box, int line) {
  box->setTextCursor(QTextCursor(box->document()->findBlockByNumber(line)));
  box->ensureCursorVisible();
  const QRect rect = box->cursorRect(QTextCursor(box->document()->findBlockByNumber(line)));
  return QPoint(rect.left() + 10, rect.center().y());
}

/// The editor's page in front, the given source line (from 1) selected whole, the editor focused.
void CheckSourceLineSelected(TMainForm& w, int line) {
  QCOMPARE(w.PageControl2->currentWidget(), w.TabSheet4);
  const QTextCursor cursor = w.EditWindow->textCursor();
  QCOMPARE(cursor.blockNumber() + 1, line);
  QCOMPARE(cursor.selectedText(), w.EditWindow->document()->findBlockByNumber(line - 1).text());
  const QRect rect = w.EditWindow->cursorRect();
  QVERIFY(rect.top() >= 0 && rect.bottom() <= w.EditWindow->viewport()->height());
  QVERIFY(w.EditWindow->hasFocus());
}

}  // namespace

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
  TMainForm& w = *f.form;
  Open(f, source);
  QVERIFY(f.ShowActive());
  w.PageControl2->setCurrentWidget(w.TabSheet8);
  QTest::mouseClick(w.SpeedButton10, Qt::LeftButton);
  if (passes == 2) {
    QCOMPARE(w.PageControl3->currentWidget(), w.TabSheet7);  // pass 1 found nothing
    QTest::mouseClick(w.SpeedButton9, Qt::LeftButton);
  }
  QCOMPARE(w.PageControl3->currentWidget(), w.TabSheet3);  // errors come to the front
  const int at = LineOf(w.MessageWindow, error);
  QVERIFY2(at >= 0, qPrintable(w.MessageWindow->toPlainText()));

  if (byEnter) {
    w.MessageWindow->setFocus();
    w.MessageWindow->setTextCursor(QTextCursor(w.MessageWindow->document()->findBlockByNumber(at)));
    QTest::keyClick(w.MessageWindow, Qt::Key_Return);
  } else {
    QTest::mouseDClick(w.MessageWindow->viewport(), Qt::LeftButton, {}, CentreOfLine(w.MessageWindow, at));
  }
  CheckSourceLineSelected(w, line);
  QVERIFY(f.platform.Texts("message").isEmpty());
}

void MainFormErrors::nextAndPreviousError() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  Open(f, Example("errors.sxe"));
  QVERIFY(f.ShowActive());
  QTest::mouseClick(w.SpeedButton10, Qt::LeftButton);
  w.EditWindow->setFocus();
  // the error lines name lines 3, 4, 5, 6, 7, 8 and 9; the two summary lines name none
  for (int line : {3, 4, 5}) {
    QTest::keyClick(w.EditWindow, Qt::Key_F8);
    CheckSourceLineSelected(w, line);
  }
  QTest::keyClick(w.EditWindow, Qt::Key_F8, Qt::ShiftModifier);
  CheckSourceLineSelected(w, 4);
  QTest::keyClick(w.EditWindow, Qt::Key_F8, Qt::ShiftModifier);
  QTest::keyClick(w.EditWindow, Qt::Key_F8, Qt::ShiftModifier);  // from the first back to the last
  CheckSourceLineSelected(w, 9);
  QTest::keyClick(w.EditWindow, Qt::Key_F8);  // and on again to the first
  CheckSourceLineSelected(w, 3);
  QCOMPARE(w.MessageWindow->textCursor().selectedText(), ErrorLine(3, Ui(Txt::DuplicateLabel) + "FIRST"));
}

void MainFormErrors::pass2SaysItSucceeded() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  Open(f, Example("copy.sxe"));
  QTest::mouseClick(w.SpeedButton10, Qt::LeftButton);
  QTest::mouseClick(w.SpeedButton9, Qt::LeftButton);
  QCOMPARE(w.MessageWindow->toPlainText(), Ui(Txt::Pass2Succeeded) + "1077");
  QCOMPARE(w.PageControl3->currentWidget(), w.TabSheet7);  // nothing to look at: no page moves
  QVERIFY(f.platform.Texts("message").isEmpty());
}

void MainFormErrors::listingLineLeadsToSourceLine_data() {
  QTest::addColumn<QString>("listed");
  QTest::addColumn<int>("line");
  QTest::newRow("START") << "0000 \tCOPY\tSTART\t0" << 1;
  QTest::newRow("before the pool") << "002A\t\tJ\t@RETADR\t\t\t3E2003" << 16;
  QTest::newRow("literal of LTORG") << "002D\t* \t=C'EOF'\t\t\t\t454F46" << 17;
  QTest::newRow("after the pool") << "0030\tRETADR\tRESW\t1\t\t\t" << 18;
  QTest::newRow("comment") << "\t.\tSUBROUTINE TO READ RECORD INTO BUFFER" << 24;
  QTest::newRow("after the comments") << "1036\tRDREC\tCLEAR\tX\t\t\tB410" << 26;
  QTest::newRow("literal after END") << "1076\t* \t=X'05'\t\t\t\t05" << 53;
}

void MainFormErrors::listingLineLeadsToSourceLine() {
  QFETCH(QString, listed);
  QFETCH(int, line);
  MainFormFixture f;
  TMainForm& w = *f.form;
  Open(f, Example("copylit.sxe"));
  QVERIFY(f.ShowActive());
  QTest::mouseClick(w.SpeedButton10, Qt::LeftButton);
  QTest::mouseClick(w.SpeedButton9, Qt::LeftButton);
  w.PageControl2->setCurrentWidget(w.TabSheet8);
  const int at = LineOf(w.ListWindow, listed);
  QVERIFY2(at >= 0, qPrintable(listed));
  QTest::mouseDClick(w.ListWindow->viewport(), Qt::LeftButton, {}, CentreOfLine(w.ListWindow, at));
  CheckSourceLineSelected(w, line);
}

void MainFormErrors::statusBarShowsCursor() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  QVERIFY(f.ShowActive());
  auto panels = [&] { return QStringList{w.StatusPanels[1]->text(), w.StatusPanels[2]->text()}; };
  QCOMPARE(panels(), QStringList({Ui(Txt::StatusLine) + " 1", Ui(Txt::StatusColumn) + " 1"}));
  w.EditWindow->setFocus();
  QTest::keyClicks(w.EditWindow, "prog\tstart\t0");
  QTest::keyClick(w.EditWindow, Qt::Key_Return);
  QTest::keyClicks(w.EditWindow, "\tlda");
  QCOMPARE(panels(), QStringList({Ui(Txt::StatusLine) + " 2", Ui(Txt::StatusColumn) + " 5"}));
  QTest::keyClick(w.EditWindow, Qt::Key_Up);
  QTest::keyClick(w.EditWindow, Qt::Key_End);
  QCOMPARE(panels(), QStringList({Ui(Txt::StatusLine) + " 1", Ui(Txt::StatusColumn) + " 13"}));
  QTest::mouseClick(
      w.EditWindow->viewport(), Qt::LeftButton, {},
      w.EditWindow->cursorRect(QTextCursor(w.EditWindow->document()->findBlockByNumber(1))).center() + QPoint(1, 0));
  QCOMPARE(panels(), QStringList({Ui(Txt::StatusLine) + " 2", Ui(Txt::StatusColumn) + " 1"}));
}

// The numbers are drawn over the strip beside the editor, which itself stays empty: a picture of
// the strip changes when the editor scrolls, and the strip's text does not.
void MainFormErrors::editorShowsLineNumbers() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  Open(f, Example("copy.sxe"));
  QVERIFY(f.ShowActive());
  auto* numbers = w.Memo1->findChild<QWidget*>(QStringLiteral("LineNumbers"));
  QVERIFY(numbers && numbers->isVisible());
  QCOMPARE(numbers->geometry(), w.Memo1->viewport()->rect());
  const QImage top = w.Memo1->grab().toImage();
  QTest::keyClick(w.EditWindow, Qt::Key_End, Qt::ControlModifier);
  QTest::qWait(1);
  const QImage bottom = w.Memo1->grab().toImage();
  QVERIFY(top != bottom);
  QVERIFY(w.Memo1->toPlainText().isEmpty());
  // with no text there is still line 1
  w.mNewFile->trigger();
  QTest::qWait(1);
  const QImage empty = w.Memo1->grab().toImage();
  QVERIFY(empty != top && empty != bottom);
}

QTEST_MAIN(MainFormErrors)
#include "tst_mainform_errors.moc"
