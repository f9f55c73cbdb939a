#pragma once
#include <QAbstractScrollArea>
#include <QString>
#include <vector>

class QTextLayout;

/// A read-only box for long texts (the listing, the object program, the monitoring log) that
/// lays out only the lines in view, so that filling it with hundreds of thousands of lines costs
/// no more than copying the text. The caret, the selection, copy and select-all work on the whole
/// text; positions count characters over the lines joined by line feeds, as a text cursor's do.
/// Tab stops stand eight character cells apart; lines wrap at the box's width when asked.
class LineView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit LineView(QWidget* parent = nullptr);

  void setPlainText(const QString& text);
  const QString& toPlainText() const { return text_; }
  int lineCount() const { return static_cast<int>(starts_.size()); }
  /// The text of line (from 0), without its line feed; empty past the end.
  QString line(int line) const;

  /// Long lines wrap at the box's width (the logs) or scroll sideways (the code boxes).
  void setWrapLines(bool wrap);
  bool wrapLines() const { return wrap_; }

  // Caret and selection.
  int position() const { return position_; }
  int anchor() const { return anchor_; }
  /// Places the caret; the selection runs from anchor to position. Both are clamped to the text.
  void setSelection(int anchor, int position);
  void setPosition(int position) { setSelection(position, position); }
  bool hasSelection() const { return anchor_ != position_; }
  QString selectedText() const;
  void selectAll();
  /// The selection to the clipboard; nothing happens without a selection.
  void copy() const;

  int lineOfPosition(int position) const;
  int positionOfLine(int line) const;
  int caretLine() const { return lineOfPosition(position_); }

  // Geometry, in viewport coordinates.
  /// The line shown at the top.
  int topLine() const;
  /// The character position under a point of the viewport.
  int positionAt(const QPoint& point) const;
  int lineAt(const QPoint& point) const { return lineOfPosition(positionAt(point)); }
  /// Where the caret would stand before the character at position; above the viewport for a
  /// line scrolled out at the top.
  QRect cursorRect(int position) const;
  /// Scrolls the least needed to show the caret.
  void ensureCaretVisible();
  /// Scrolls so that line stands in the middle of the view, as far as the text allows.
  void centerOnLine(int line);

 signals:
  void caretMoved();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  /// Lays line out at the box's width (or unbounded), from y = 0; returns its height.
  qreal Layout(int line, QTextLayout& layout) const;
  int LineLength(int line) const;
  int Margin() const { return 4; }
  void UpdateScrollBars();
  /// The caret moves to position; with keep the anchor stays (Shift and a drag).
  void MoveCaret(int position, bool keep);

  QString text_;
  std::vector<int> starts_{0};  // where each line begins in text_
  int widestCells_ = 0;         // the longest line in character cells, tabs expanded
  bool wrap_ = false;
  int anchor_ = 0;
  int position_ = 0;
  int goalColumn_ = -1;  // the column Up and Down keep
};
