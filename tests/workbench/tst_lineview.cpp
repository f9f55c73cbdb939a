// The read-only view of long texts: the caret, the selection and copying work on the whole text,
// keys and the mouse move through it as through a text box, and a long text scrolls to its end.
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include "LineView.h"

// Qt Test runs each private slot as a test of its own; a slot with a _data twin runs once for each
// row the twin adds and fetches the row's values by column name, so the names in both must match.
class LineViewTest : public QObject {
  Q_OBJECT
 private slots:
  void keysMoveTheCaret_data();
  void keysMoveTheCaret();
  void shiftExtendsTheSelectionAndCopyTakesIt();
  void mousePlacesAndDragsTheCaret();
  void longTextScrollsToItsLastLine_data();
  void longTextScrollsToItsLastLine();
  void newTextStartsAtTheTop();
};

namespace {

// Thirty lines "line 0" .. "line 29", the fourth one empty.
QString Text() {
  QStringList lines;
  for (int i = 0; i < 30; ++i) lines << (i == 3 ? QString() : QStringLiteral("line %1").arg(i));
  return lines.join('\n');
}

// A view already filled, sized and focused, so a test can send keys at once. At 120 pixels high it
// is too low for the thirty lines, so going to the end has to scroll.
struct Shown {
  Shown() {
    view.resize(300, 120);
    view.setPlainText(Text());
    view.show();
    QApplication::setActiveWindow(&view);
    view.setFocus();
  }
  LineView view;
};

}  // namespace

void LineViewTest::keysMoveTheCaret_data() {
  QTest::addColumn<QList<int>>("keys");  // key codes, each pressed once; Ctrl with the high bit
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("column");
  // The modifier's bit is ORed into the key code so that one int carries both; keysMoveTheCaret
  // splits them again with the same bit.
  const int ctrl = int(Qt::ControlModifier);
  QTest::newRow("down twice") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 2 << 0;
  QTest::newRow("end") << QList<int>{Qt::Key_End} << 0 << 6;
  QTest::newRow("column kept across a short line")
      << QList<int>{Qt::Key_End, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 4 << 6;
  QTest::newRow("empty line") << QList<int>{Qt::Key_End, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 3 << 0;
  QTest::newRow("right past the line end") << QList<int>{Qt::Key_End, Qt::Key_Right} << 1 << 0;
  QTest::newRow("left at the start stays") << QList<int>{Qt::Key_Left} << 0 << 0;
  QTest::newRow("ctrl+end") << QList<int>{ctrl | Qt::Key_End} << 29 << 7;
  QTest::newRow("ctrl+end, home") << QList<int>{ctrl | Qt::Key_End, Qt::Key_Home} << 29 << 0;
  QTest::newRow("ctrl+end, ctrl+home") << QList<int>{ctrl | Qt::Key_End, ctrl | Qt::Key_Home} << 0 << 0;
  // Ten presses pass thirty lines as long as a page is at least three lines; the caret must then
  // rest on the last line, still in column 0.
  QTest::newRow("page down stops at the end")
      << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown,
                    Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown}
      << 29 << 0;
}

void LineViewTest::keysMoveTheCaret() {
  QFETCH(QList<int>, keys);
  QFETCH(int, line);
  QFETCH(int, column);
  Shown s;
  for (int key : keys)
    QTest::keyClick(&s.view, Qt::Key(key & ~int(Qt::ControlModifier)),
                    (key & int(Qt::ControlModifier)) ? Qt::ControlModifier : Qt::NoModifier);
  QCOMPARE(s.view.caretLine(), line);
  // position() counts from the start of the whole text, so the start of the expected line is taken
  // off to get the column.
  QCOMPARE(s.view.position() - s.view.positionOfLine(line), column);
  QVERIFY(!s.view.hasSelection());
  // the caret is in view
  const QRect caret = s.view.cursorRect(s.view.position());
  QVERIFY2(caret.top() >= 0 && caret.bottom() <= s.view.viewport()->height(),
           qPrintable(QStringLiteral("%1..%2").arg(caret.top()).arg(caret.bottom())));
}

void LineViewTest::shiftExtendsTheSelectionAndCopyTakesIt() {
  Shown s;
  QTest::keyClick(&s.view, Qt::Key_Down);
  QTest::keyClick(&s.view, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&s.view, Qt::Key_End, Qt::ShiftModifier);
  QCOMPARE(s.view.selectedText(), QStringLiteral("line 1\nline 2"));
  // Other text goes into the clipboard first, so the comparison after Ctrl+C cannot pass on what
  // was there before.
  QGuiApplication::clipboard()->setText(QStringLiteral("old"));
  QTest::keyClick(&s.view, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("line 1\nline 2"));
  // a move without Shift drops the selection
  QTest::keyClick(&s.view, Qt::Key_Left);
  QVERIFY(!s.view.hasSelection());
  QTest::keyClick(&s.view, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(s.view.selectedText(), Text());
}

void LineViewTest::mousePlacesAndDragsTheCaret() {
  Shown s;
  const QRect third = s.view.cursorRect(s.view.positionOfLine(2) + 5);  // before "2" of "line 2"
  // One pixel right of the caret's place is still nearer to that place than to the next
  // character's far side, so the click must give the same position back.
  QTest::mouseClick(s.view.viewport(), Qt::LeftButton, {}, third.center() + QPoint(1, 0));
  QCOMPARE(s.view.position(), s.view.positionOfLine(2) + 5);
  QCOMPARE(s.view.lineAt(third.center()), 2);
  const QRect first = s.view.cursorRect(0);
  QTest::mousePress(s.view.viewport(), Qt::LeftButton, {}, first.center() + QPoint(1, 0));
  QMouseEvent move(QEvent::MouseMove, third.center() + QPoint(1, 0), s.view.viewport()->mapToGlobal(third.center()),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(s.view.viewport(), &move);
  QCOMPARE(s.view.selectedText(), QStringLiteral("line 0\nline 1\nline "));
}

void LineViewTest::longTextScrollsToItsLastLine_data() {
  QTest::addColumn<bool>("wrap");
  QTest::newRow("code view") << false;
  QTest::newRow("log view, wrapping") << true;
}

// The scroll bar's end shows the last line whole, also when lines wrap.
void LineViewTest::longTextScrollsToItsLastLine() {
  QFETCH(bool, wrap);
  LineView view;
  view.setWrapLines(wrap);
  view.resize(200, 150);
  QStringList lines;
  // Every seventh line is long, so with wrapping the lines differ in height and the scroll range
  // cannot be taken from the line count alone. The last index, 199999, leaves 2 when divided by 7,
  // so that line is just its number, as checked below.
  for (int i = 0; i < 200000; ++i)
    lines << (i % 7 == 0 ? QStringLiteral("%1 a line long enough to wrap at the width of this view").arg(i)
                         : QString::number(i));
  view.setPlainText(lines.join('\n'));
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QCOMPARE(view.lineCount(), 200000);
  QCOMPARE(view.line(199999), QStringLiteral("199999"));
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
  const QRect last = view.cursorRect(view.positionOfLine(199999));
  QVERIFY2(last.top() >= 0 && last.bottom() <= view.viewport()->height(), qPrintable(QString::number(last.top())));
  // and the line below the view's bottom edge is the last one
  QCOMPARE(view.lineAt(QPoint(5, view.viewport()->height() - 2)), 199999);
}

void LineViewTest::newTextStartsAtTheTop() {
  Shown s;
  // The view is scrolled away from the top first; without that, the zeros below would hold even if
  // setPlainText left the scroll position and the caret alone.
  QTest::keyClick(&s.view, Qt::Key_End, Qt::ControlModifier);
  QVERIFY(s.view.topLine() > 0);
  s.view.setPlainText(QStringLiteral("one\ntwo"));
  QCOMPARE(s.view.topLine(), 0);
  QCOMPARE(s.view.position(), 0);
  QCOMPARE(s.view.lineCount(), 2);
  QCOMPARE(s.view.toPlainText(), QStringLiteral("one\ntwo"));
}

#include "WindowTestMain.h"
QTEST_MAIN(LineViewTest)
#include "tst_lineview.moc"
