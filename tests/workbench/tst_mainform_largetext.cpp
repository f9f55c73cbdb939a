// A source of thousands of lines: pass 1 fills the two editable boxes of the "LST Window" page
// with documents built on a thread of their own. They must behave as boxes filled the ordinary way:
// same font, tab stops and alignment, editable, unmodified with no undo history, kept in step by
// the scroll link, and read back by pass 2 when the user edits them.
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>

#include "MainFormFixture.h"
#include "WorkspaceMirror.h"

class MainFormLargeText : public QObject {
  Q_OBJECT
 private slots:
  void largeIntermediateTextActsAsAnyBox();
};

namespace {

// More statements than a box needs to be filled aside; the constant FIVE near the end.
QString LargeSource(int statements) {
  QString source = "P\tSTART\t0\n";
  for (int i = 0; i < statements; ++i) source += QStringLiteral("L%1\tLDA\tFIVE\n").arg(i);
  return source + "FIVE\tWORD\t5\n\tEND\tP\n";
}

struct BoxLook {
  QFont font;
  qreal tabStops;
  Qt::Alignment alignment;
  qsizetype documents;  // the box's documents, its own and any inside it
};

BoxLook LookOf(const QPlainTextEdit* box) {
  return {box->document()->defaultFont(), box->tabStopDistance(), box->document()->defaultTextOption().alignment(),
          box->findChildren<QTextDocument*>().size()};
}

// A box just filled by the program, looking as it did before.
void CheckFilled(const QPlainTextEdit* box, const BoxLook& before, const QString& text) {
  const QTextDocument* document = box->document();
  QVERIFY2(document->blockCount() > int(WorkspaceMirror::kThreadedLines), qPrintable(box->objectName()));
  QCOMPARE(box->toPlainText(), text);
  QCOMPARE(document->defaultFont(), before.font);
  QCOMPARE(document->defaultFont(), box->font());
  QCOMPARE(box->tabStopDistance(), before.tabStops);
  QCOMPARE(document->defaultTextOption().alignment(), before.alignment);
  QCOMPARE(document->defaultTextOption().wrapMode(), QTextOption::NoWrap);
  QCOMPARE(box->findChildren<QTextDocument*>().size(), before.documents);  // the old one deleted
  QVERIFY(qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout()));
  QCOMPARE(document->thread(), box->thread());
  QVERIFY(!box->isReadOnly());
  QVERIFY(!document->isModified());
  QVERIFY(document->isUndoRedoEnabled());
  QVERIFY(!document->isUndoAvailable());
}

}  // namespace

void MainFormLargeText::largeIntermediateTextActsAsAnyBox() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  const int statements = int(WorkspaceMirror::kThreadedLines) + 100;
  ui.EditWindow->setPlainText(LargeSource(statements));
  const BoxLook inter = LookOf(ui.InterWindow);
  const BoxLook locations = LookOf(ui.LocSpace);
  QCOMPARE(locations.alignment, Qt::AlignRight);

  // twice, the second time over boxes already filled this way
  for (int run = 0; run < 2; ++run) {
    if (run == 1) ui.EditWindow->setPlainText(LargeSource(statements + 1));
    QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
    const Workspace& ws = f.form->workspace();
    CheckFilled(ui.InterWindow, inter, FromCp949(ws.InterWindow.Text("\n")));
    CheckFilled(ui.LocSpace, locations, FromCp949(ws.LocSpace.Text("\n")));
  }

  // the location column follows the intermediate text to its end
  ui.PageControl2->setCurrentWidget(ui.TabSheet5);
  ui.InterWindow->setFocus();
  QTest::keyClick(ui.InterWindow, Qt::Key_End, Qt::ControlModifier);
  QVERIFY(ui.InterWindow->verticalScrollBar()->value() > statements / 2);
  QCOMPARE(ui.LocSpace->verticalScrollBar()->value(), ui.InterWindow->verticalScrollBar()->value());

  // the user changes the constant; undo and redo work on the new document; pass 2 reads the edit
  const QTextBlock five = ui.InterWindow->document()->find(QRegularExpression("^FIVE\\tWORD\\t5")).block();
  QVERIFY(five.isValid());
  QTextCursor c(five);
  c.movePosition(QTextCursor::EndOfBlock);
  ui.InterWindow->setTextCursor(c);
  QTest::keyClick(ui.InterWindow, Qt::Key_Backspace);
  QTest::keyClicks(ui.InterWindow, "7");
  QVERIFY(ui.InterWindow->document()->isModified());
  for (int step = 0; step < 2; ++step) QTest::keyClick(ui.InterWindow, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(five.text(), QStringLiteral("FIVE\tWORD\t5"));
  QVERIFY(!ui.InterWindow->document()->isUndoAvailable());
  for (int step = 0; step < 2; ++step)
    QTest::keyClick(ui.InterWindow, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(five.text(), QStringLiteral("FIVE\tWORD\t7"));
  QTest::mouseClick(ui.SpeedButton9, Qt::LeftButton);
  QVERIFY(f.platform.Texts("message").isEmpty());
  QVERIFY2(ui.ObjectWindow->toPlainText().contains("000007"), qPrintable(ui.ObjectWindow->toPlainText().right(200)));
  QVERIFY(!ui.ObjectWindow->toPlainText().contains("000005"));
}

#include "WindowTestMain.h"
QTEST_MAIN(MainFormLargeText)
#include "tst_mainform_largetext.moc"
