/*
 * Presents a LineView to assistive tools through Qt's accessible text interface. Qt calls the
 * factory with a class name and an object, and the adapter it returns answers from the view
 * itself, keeping no text, caret or selection of its own. Requests that move the caret or
 * selection go through the view's setters, so they repaint and notify just as user input does.
 */
#include "LineViewAccessible.h"

#include <QAccessibleWidget>

#include "LineView.h"

namespace {

// Offsets are the view's own character positions, passed on without conversion.
class LineViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit LineViewAccessible(LineView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

  // The cast holds because the constructor accepts nothing but a LineView.
  LineView* View() const { return static_cast<LineView*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The base class does not offer the text interface, so without this clients would see a plain
    // widget with no caret or selection.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The role is that of an editable text, so the read-only state is what tells clients that typing
  // has no effect.
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    return s;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return View()->toPlainText();
    return QAccessibleWidget::text(t);
  }

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    // The offsets are already 0 here, so an unknown index or no selection reads as an empty range.
    if (selectionIndex != 0 || !View()->hasSelection()) return;
    *startOffset = std::min(View()->anchor(), View()->position());
    *endOffset = std::max(View()->anchor(), View()->position());
  }
  int selectionCount() const override { return View()->hasSelection() ? 1 : 0; }
  // The view holds one selection, so adding one replaces the present one.
  void addSelection(int startOffset, int endOffset) override { View()->setSelection(startOffset, endOffset); }
  // Collapses the selection onto the caret, which stays in place.
  void removeSelection(int) override { View()->setPosition(View()->position()); }
  void setSelection(int, int startOffset, int endOffset) override { View()->setSelection(startOffset, endOffset); }
  int cursorPosition() const override { return View()->position(); }
  void setCursorPosition(int position) override {
    View()->setPosition(position);
    View()->ensureCaretVisible();
  }
  QString text(int startOffset, int endOffset) const override {
    // The end offset is exclusive: 3 to 7 gives the four characters from 3.
    return View()->toPlainText().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(View()->toPlainText().size()); }
  QRect characterRect(int offset) const override {
    const QRect at = View()->cursorRect(offset);
    const QFontMetrics metrics(View()->font());
    // The caret rectangle is one pixel wide, so it is widened to the cell of a '0', then moved
    // from viewport to screen coordinates.
    const QRect local(at.topLeft(), QSize(metrics.horizontalAdvance(QLatin1Char('0')), at.height()));
    return QRect(View()->viewport()->mapToGlobal(local.topLeft()), local.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return View()->positionAt(View()->viewport()->mapFromGlobal(point));
  }
  // Scrolling is done by moving the caret to the start, which also drops any selection; the end of
  // the range is not used.
  void scrollToSubstring(int startIndex, int) override {
    View()->setPosition(startIndex);
    View()->ensureCaretVisible();
  }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    // No formatting is reported: an empty string over an empty run at offset.
    return {};
  }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  // The class name is checked before the cast; a null result tells Qt that this factory does not
  // handle the class.
  if (className == QLatin1String("LineView") && object && object->isWidgetType())
    return new LineViewAccessible(static_cast<LineView*>(object));
  return nullptr;
}

}  // namespace

void InstallLineViewAccessibility() {
  // The static's initializer runs once, on the first call, so later views do not register the
  // factory again.
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}
