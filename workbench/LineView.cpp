/*
 * Draws, scrolls and selects in a long text kept as one string beside a table of line starts. No
 * layout is stored: painting, hit testing and caret geometry each lay out afresh the lines they
 * walk through, beginning as a rule at the top line, which is simply the vertical scroll bar's
 * value. Keys and mouse end in setSelection, which clamps, repaints, tells accessibility and emits
 * caretMoved. Whatever changes the text, wrapping, font or size must run UpdateScrollBars, or the
 * scroll ranges no longer fit the content.
 */
#include "LineView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>

#include "Cp949.h"
#include "LineViewAccessible.h"
#include "WindowTexts.h"

LineView::LineView(QWidget* parent) : QAbstractScrollArea(parent) {
  // The factory has to be in place before a screen reader first asks for this widget's interface.
  InstallLineViewAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  // The vertical bar counts text lines, not pixels, so one step is one line.
  verticalScrollBar()->setSingleStep(1);
}

void LineView::setPlainText(const QString& text) {
  text_ = text;
  // There is one entry even for an empty text, so starts_ is never empty and lineCount() is at
  // least 1; the clamps to lineCount() - 1 elsewhere rely on that. A text ending in a line feed
  // gets a last empty line: "a\n" gives starts 0 and 2.
  starts_.assign(1, 0);
  widestCells_ = 0;
  int cells = 0;
  const QChar* chars = text_.constData();
  for (int i = 0, n = static_cast<int>(text_.size()); i < n; ++i) {
    const char16_t c = chars[i].unicode();
    if (c == u'\n') {
      widestCells_ = std::max(widestCells_, cells);
      cells = 0;
      starts_.push_back(i + 1);
    } else {
      // A tab goes to the next multiple of 8: from cell 3 to 8, and from cell 8 to 16.
      cells = c == u'\t' ? (cells / 8 + 1) * 8 : cells + 1;
    }
  }
  // The last line has no line feed to close it, so its width is counted here.
  widestCells_ = std::max(widestCells_, cells);
  // Set directly rather than through setSelection, so that listeners get a single caretMoved, at
  // the end, when text, starts and scroll ranges agree.
  anchor_ = position_ = 0;
  goalColumn_ = -1;
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  UpdateScrollBars();
  viewport()->update();
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::TextUpdated);
    QAccessible::updateAccessibility(&event);
  }
  emit caretMoved();
}

QString LineView::line(int line) const {
  if (line < 0 || line >= lineCount()) return {};
  return text_.mid(starts_[line], LineLength(line));
}

int LineView::LineLength(int line) const {
  const int end = line + 1 < lineCount() ? starts_[line + 1] - 1 : static_cast<int>(text_.size());
  return end - starts_[line];
}

void LineView::setWrapLines(bool wrap) {
  wrap_ = wrap;
  setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
  UpdateScrollBars();
  viewport()->update();
}

// Does not scroll: callers that want the caret in view call ensureCaretVisible afterwards, as
// MoveCaret does. The anchor may lie after the position, so users of the range order the two
// first.
void LineView::setSelection(int anchor, int position) {
  const int size = static_cast<int>(text_.size());
  anchor_ = std::clamp(anchor, 0, size);
  position_ = std::clamp(position, 0, size);
  viewport()->update();
  if (QAccessible::isActive()) {
    QAccessibleTextCursorEvent event(this, position_);
    QAccessible::updateAccessibility(&event);
  }
  emit caretMoved();
}

QString LineView::selectedText() const {
  const int from = std::min(anchor_, position_);
  return text_.mid(from, std::max(anchor_, position_) - from);
}

void LineView::selectAll() { setSelection(0, static_cast<int>(text_.size())); }

void LineView::copy() const {
  if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

int LineView::lineOfPosition(int position) const {
  return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin()) - 1;
}

int LineView::positionOfLine(int line) const { return starts_[std::clamp(line, 0, lineCount() - 1)]; }

int LineView::topLine() const { return verticalScrollBar()->value(); }

// Every measurement and the painting go through here, so that wrapping, tabs and heights agree
// between what is drawn and what is clicked. The rows are stacked from 0, and the caller adds the
// line's own offset in the viewport.
qreal LineView::Layout(int line, QTextLayout& layout) const {
  layout.setText(this->line(line));
  layout.setFont(font());
  QTextOption option;
  option.setTabStopDistance(8 * QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')));
  option.setWrapMode(wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  // At least 1, so that a viewport narrower than its two margins still gives a usable wrap width.
  const qreal width = std::max(1, viewport()->width() - 2 * Margin());
  qreal y = 0;
  layout.beginLayout();
  for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
    row.setLineWidth(wrap_ ? width : 1e6);  // a line without a width is never laid out
    row.setPosition(QPointF(0, y));
    y += row.height();
  }
  layout.endLayout();
  return y;
}

// The last top line is the one from which the rest of the text just fills the view.
void LineView::UpdateScrollBars() {
  const int height = viewport()->height();
  int top = lineCount() - 1;
  qreal used = 0;
  for (; top >= 0; --top) {
    QTextLayout layout;
    used += Layout(top, layout);
    if (used > height) break;
  }
  verticalScrollBar()->setRange(0, std::max(0, top + 1));
  const qreal lineHeight = QFontMetricsF(font()).lineSpacing();
  verticalScrollBar()->setPageStep(std::max(1, static_cast<int>(height / lineHeight)));
  const qreal cell = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
  // The width is estimated from the cell count of the widest line, which spares laying out the
  // whole text. Wrapped lines need no sideways range.
  const int wide = wrap_ ? 0 : static_cast<int>(widestCells_ * cell) + 2 * Margin() + 1;
  horizontalScrollBar()->setRange(0, std::max(0, wide - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(static_cast<int>(cell));
}

void LineView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QPalette& colours = palette();
  const QPointF origin(Margin() - horizontalScrollBar()->value(), 0);
  const int from = std::min(anchor_, position_), to = std::max(anchor_, position_);
  qreal y = 0;
  for (int line = topLine(); line < lineCount() && y < viewport()->height(); ++line) {
    QTextLayout layout;
    const qreal height = Layout(line, layout);
    const int start = starts_[line], length = LineLength(line);
    QList<QTextLayout::FormatRange> selections;
    if (from < to && from <= start + length && to > start) {
      QTextLayout::FormatRange range;
      range.start = std::max(from, start) - start;
      range.length = std::min(to, start + length + 1) - start - range.start;
      range.format.setBackground(colours.brush(QPalette::Highlight));
      range.format.setForeground(colours.brush(QPalette::HighlightedText));
      selections << range;
    }
    painter.setPen(colours.color(QPalette::Text));
    layout.draw(&painter, origin + QPointF(0, y), selections);
    // The end of the line is included, so a caret standing before the line feed is drawn here; the
    // next line starts one position later, so no caret is drawn twice.
    if (hasFocus() && position_ >= start && position_ <= start + length)
      layout.drawCursor(&painter, origin + QPointF(0, y), position_ - start);
    y += height;
  }
}

// Points outside the text still give a position: above the view the top line's first row answers,
// below the text the last row of the last line. The walk goes on past the bottom of the view,
// which lets a drag below it reach further lines.
int LineView::positionAt(const QPoint& point) const {
  qreal y = 0;
  const qreal x = point.x() - Margin() + horizontalScrollBar()->value();
  for (int line = topLine(); line < lineCount(); ++line) {
    QTextLayout layout;
    const qreal height = Layout(line, layout);
    if (point.y() < y + height || line == lineCount() - 1) {
      for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine row = layout.lineAt(i);
        if (point.y() < y + row.y() + row.height() || i == layout.lineCount() - 1)
          return starts_[line] + row.xToCursor(x);
      }
      return starts_[line];
    }
    y += height;
  }
  return static_cast<int>(text_.size());
}

// For a line below the top, all lines between are laid out to add up their heights, so the cost
// grows with the distance.
QRect LineView::cursorRect(int position) const {
  const int target = lineOfPosition(std::clamp(position, 0, static_cast<int>(text_.size())));
  const qreal lineHeight = QFontMetricsF(font()).lineSpacing();
  const int xOffset = Margin() - horizontalScrollBar()->value();
  if (target < topLine()) return QRect(xOffset, static_cast<int>((target - topLine()) * lineHeight), 1, lineHeight);
  qreal y = 0;
  for (int line = topLine(); line < target; ++line) {
    QTextLayout layout;
    y += Layout(line, layout);
  }
  QTextLayout layout;
  Layout(target, layout);
  const int column = position - starts_[target];
  const QTextLine row = layout.lineForTextPosition(column);
  if (!row.isValid()) return QRect(xOffset, static_cast<int>(y), 1, static_cast<int>(lineHeight));
  return QRect(xOffset + static_cast<int>(row.cursorToX(column)), static_cast<int>(y + row.y()), 1,
               static_cast<int>(row.height()));
}

void LineView::ensureCaretVisible() {
  const int line = caretLine();
  if (line < topLine()) {
    verticalScrollBar()->setValue(line);
  } else {
    // The caret's line and the lines above it that still fit.
    QTextLayout layout;
    qreal used = Layout(line, layout);
    int top = line;
    while (top > topLine()) {
      QTextLayout above;
      const qreal height = Layout(top - 1, above);
      if (used + height > viewport()->height()) break;
      used += height;
      --top;
    }
    verticalScrollBar()->setValue(top);
  }
  // Done after the vertical scroll, so that cursorRect measures from the new top line. A caret
  // outside the margins is brought to the middle: at x 500 in a view of 400 the bar moves on by
  // 300, leaving the caret at 200.
  if (!wrap_) {
    const QRect caret = cursorRect(position_);
    const int width = viewport()->width();
    if (caret.left() < Margin() || caret.right() > width - Margin())
      horizontalScrollBar()->setValue(horizontalScrollBar()->value() + caret.left() - width / 2);
  }
}

// Counts each line as one row, so with wrapped lines the middle is approximate. The scroll bar
// itself limits values before the start or past its range.
void LineView::centerOnLine(int line) {
  const qreal lineHeight = QFontMetricsF(font()).lineSpacing();
  verticalScrollBar()->setValue(line - static_cast<int>(viewport()->height() / lineHeight / 2));
}

// The scroll bars count lines and pixels: the view is painted again rather than shifted.
void LineView::scrollContentsBy(int, int) { viewport()->update(); }

// The height decides the last top line and the width decides the wrapping and the sideways range.
void LineView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void LineView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateScrollBars();
}

// Positions one step outside the text are allowed, since setSelection clamps them. caretMoved is
// emitted before the view scrolls.
void LineView::MoveCaret(int position, bool keep) {
  setSelection(keep ? anchor_ : position, position);
  ensureCaretVisible();
}

void LineView::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) return copy();
  if (event == QKeySequence::SelectAll) return selectAll();
  const bool keep = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  const int line = caretLine();
  const int column = position_ - starts_[line];
  // Remembers the column from which a run of vertical moves began. From column 10 through a line
  // of 4 characters to one of 20, the caret stands at 4 and then at 10 again, because the goal and
  // not the clipped column is used.
  auto toLine = [&](int target) {
    target = std::clamp(target, 0, lineCount() - 1);
    if (goalColumn_ < 0) goalColumn_ = column;
    const int goal = goalColumn_;
    MoveCaret(starts_[target] + std::min(goal, LineLength(target)), keep);
    goalColumn_ = goal;
  };
  switch (event->key()) {
    case Qt::Key_Up: return toLine(line - 1);
    case Qt::Key_Down: return toLine(line + 1);
    case Qt::Key_PageUp: return toLine(line - verticalScrollBar()->pageStep());
    case Qt::Key_PageDown: return toLine(line + verticalScrollBar()->pageStep());
    default: break;
  }
  // Other keys end the run of vertical moves, so the next Up or Down takes its column from where
  // the caret then is.
  goalColumn_ = -1;
  switch (event->key()) {
    // A line feed counts as one position, so Left at the start of a line lands at the end of the
    // line before.
    case Qt::Key_Left: return MoveCaret(position_ - 1, keep);
    case Qt::Key_Right: return MoveCaret(position_ + 1, keep);
    // Home and End work on the whole text line, not on the wrapped row; with Control they go to
    // the ends of the text.
    case Qt::Key_Home: return MoveCaret(control ? 0 : starts_[line], keep);
    case Qt::Key_End:
      return MoveCaret(control ? static_cast<int>(text_.size()) : starts_[line] + LineLength(line), keep);
    default: event->ignore();
  }
}

void LineView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  goalColumn_ = -1;
  setSelection(event->modifiers() & Qt::ShiftModifier ? anchor_ : positionAt(event->position().toPoint()),
               positionAt(event->position().toPoint()));
}

void LineView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  // The anchor stays where the press put it, and scrolling to the caret makes a drag past the
  // bottom edge move the view.
  MoveCaret(positionAt(event->position().toPoint()), true);
}

void LineView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void LineView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copyItem = menu.addAction(FromCp949(Txt::MenuCopy), this, &LineView::copy);
  copyItem->setEnabled(hasSelection());
  menu.addAction(FromCp949(Txt::MenuSelectAll), this, &LineView::selectAll);
  menu.exec(event->globalPos());
}

void LineView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The caret is painted only with focus, so gaining or losing it needs a repaint.
  viewport()->update();
}

void LineView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}
