// From an error to its line: the error lines of "[ 디버깅 ]" and the lines of the listing lead
// to the source line they come from; a pass that reports errors brings its page to the front.
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>

#include "Cp949.h"
#include "LineView.h"
#include "Unit1.h"
#include "WindowTexts.h"

// An error line of the log is one the passes recorded, with the statement's line: the record
// names its log line, and the box's line is that one as long as it shows the log the passes wrote.
int TMainForm::SourceLineOfMessage(int messageLine) const {
  if (messageLine < 0) return 0;
  const RecordedError* e = ws_.Records.ErrorAtLogLine(static_cast<std::size_t>(messageLine));
  if (e == nullptr) return 0;
  const std::string text = ToCp949(MessageWindow->document()->findBlockByNumber(messageLine).text());
  return text == ws_.MessageWindow.FullLine(static_cast<std::size_t>(messageLine)) ? e->line : 0;
}

// The statement that pass 2 listed on that line; a literal line leads to the line that placed it.
int TMainForm::SourceLineOfListing(int listingLine) const {
  if (listingLine < 0 || listingLine >= ListWindow->lineCount()) return 0;
  for (const StatementRecord& r : ws_.Records.statements)
    if (r.listingLine == listingLine) return r.line;
  return 0;
}

bool TMainForm::GoToSourceLine(int line) {
  if (line < 1 || line > EditWindow->document()->blockCount()) return false;
  PageControl2->setCurrentWidget(TabSheet4);
  QTextCursor cursor(EditWindow->document()->findBlockByNumber(line - 1));
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  EditWindow->setTextCursor(cursor);
  EditWindow->centerCursor();
  EditWindow->setFocus(Qt::OtherFocusReason);
  return true;
}

bool TMainForm::FollowLine(QWidget* box, int line) {
  if (box == ListWindow)
    ListWindow->setPosition(ListWindow->positionOfLine(line));
  else
    MessageWindow->setTextCursor(QTextCursor(MessageWindow->document()->findBlockByNumber(line)));
  const int source = box == MessageWindow ? SourceLineOfMessage(line) : SourceLineOfListing(line);
  if (box == MessageWindow && source > 0) lastErrorShown_ = line;
  return source > 0 && GoToSourceLine(source);
}

void TMainForm::StepError(int step) {
  const QTextDocument* log = MessageWindow->document();
  const int count = log->blockCount();
  // From the error last shown, however it was reached (F8, Enter, a double click); before any, F8
  // goes to the first error and Shift+F8 to the last.
  const int from = lastErrorShown_ >= 0 && lastErrorShown_ < count ? lastErrorShown_ : step > 0 ? -1 : count;
  for (int k = 1; k <= count; ++k) {
    const int line = ((from + step * k) % count + count) % count;
    if (SourceLineOfMessage(line) == 0) continue;
    PageControl3->setCurrentWidget(TabSheet3);
    QTextCursor cursor(log->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    MessageWindow->setTextCursor(cursor);
    lastErrorShown_ = line;
    GoToSourceLine(SourceLineOfMessage(line));
    return;
  }
}

void TMainForm::mNextErrorClick() { StepError(1); }

void TMainForm::mPreviousErrorClick() { StepError(-1); }

void TMainForm::AfterPass(bool pass2) {
  lastErrorShown_ = -1;  // the log holds this pass's errors now
  if (ws_.ErrorCount > 0) {
    PageControl3->setCurrentWidget(TabSheet3);
    MessageWindow->moveCursor(QTextCursor::Start);
    return;
  }
  if (pass2 && ws_.Pass1Ok) ws_.MessageWindow.Append(std::string(Txt::Pass2Succeeded) + ws_.ProgLength);
}
