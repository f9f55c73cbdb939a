#include "LineNumberGutter.h"

#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "Cp949.h"
#include "WindowTexts.h"

LineNumberGutter::LineNumberGutter(QPlainTextEdit* editor, QPlainTextEdit* strip)
    : QWidget(strip->viewport()), editor_(editor), strip_(strip) {
  setObjectName(QStringLiteral("LineNumbers"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  strip->viewport()->installEventFilter(this);
  connect(editor, &QPlainTextEdit::updateRequest, this, [this] {
    update();
    Speak();
  });
  connect(editor, &QPlainTextEdit::blockCountChanged, this, [this] {
    update();
    Speak();
  });
  Speak();
}

void LineNumberGutter::Speak() {
  const int first = editor_->cursorForPosition(QPoint(0, 0)).blockNumber() + 1;
  const int last = editor_->cursorForPosition(QPoint(0, editor_->viewport()->height() - 1)).blockNumber() + 1;
  const QString text = FromCp949(Txt::SpokenLineNumbers).arg(first).arg(last).arg(editor_->document()->blockCount());
  // Only a change is announced: the editor asks for updates at every blink of its cursor.
  if (strip_->accessibleDescription() != text) strip_->setAccessibleDescription(text);
}

bool LineNumberGutter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == strip_->viewport() && event->type() == QEvent::Resize) setGeometry(strip_->viewport()->rect());
  return QWidget::eventFilter(watched, event);
}

void LineNumberGutter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(strip_->font());
  painter.setPen(strip_->palette().color(QPalette::Text));
  const int right = width() - 4;
  const int bottom = height();
  // The editor's viewport and this strip stand side by side at the same height: an editor line
  // at y in its viewport stands at the same y here, give or take the two viewports' offsets.
  const int shift = mapFromGlobal(editor_->viewport()->mapToGlobal(QPoint(0, 0))).y();
  for (QTextBlock block = editor_->cursorForPosition(QPoint(0, 0)).block(); block.isValid(); block = block.next()) {
    const QRect line = editor_->cursorRect(QTextCursor(block));
    const int top = line.top() + shift;
    if (top > bottom) break;
    painter.drawText(QRect(0, top, right, line.height()), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(block.blockNumber() + 1));
  }
}
