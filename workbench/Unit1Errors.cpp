// From an error to its line: the error lines of "[ 디버깅 ]" and the lines of the listing lead
// to the source line they come from; a pass that reports errors brings its page to the front.
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBlock>

#include "Cp949.h"
#include "LineView.h"
#include "Unit1.h"
#include "WindowTexts.h"

namespace {

// "Error " + the source line from 1 + "번 라인 " + the message, as ReportError writes it.
int ErrorLineNumber(const QString& text) {
  static const QRegularExpression pattern(
      QStringLiteral("^") + QRegularExpression::escape(FromCp949(Txt::ErrorPrefix)) + QStringLiteral("(\\d+)") +
      QRegularExpression::escape(FromCp949(Txt::LineSuffix)));
  const QRegularExpressionMatch match = pattern.match(text);
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

bool IsLiteralLine(const QString& interLine) { return interLine.trimmed().startsWith(QLatin1Char('*')); }

}  // namespace

int TMainForm::SourceLineOfMessage(int messageLine) const {
  return ErrorLineNumber(MessageWindow->document()->findBlockByNumber(messageLine).text());
}

// Pass 2 lists the intermediate lines in their order, each as its location, a tab and the line
// (some trimmed), and leaves out empty lines and the statements it drops: a listing line is
// matched with the next intermediate line that follows its first tab. Intermediate lines are
// source lines one for one, but for the literal lines the pools add; a literal line leads to
// the line that placed it.
int TMainForm::SourceLineOfListing(int listingLine) const {
  if (listingLine < 0 || listingLine >= ListWindow->lineCount()) return 0;
  int interIndex = 0;
  int literalsBefore = 0;
  QTextBlock interBlock = InterWindow->document()->firstBlock();
  for (int at = 0; at < ListWindow->lineCount(); ++at) {
    const QString listed = ListWindow->line(at);
    const QString rest = listed.mid(listed.indexOf(QLatin1Char('\t')) + 1);
    bool matched = false;
    while (interBlock.isValid() && !matched) {
      const QString raw = interBlock.text();
      const QString trimmed = raw.trimmed();
      matched = !trimmed.isEmpty() && (rest.startsWith(raw) || rest.startsWith(trimmed));
      if (IsLiteralLine(raw)) ++literalsBefore;
      interBlock = interBlock.next();
      ++interIndex;
    }
    if (!matched) return 0;
    if (at == listingLine) return std::max(1, interIndex - literalsBefore);
  }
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
