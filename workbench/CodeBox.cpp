/*
 * Builds the workbench's text boxes in two kinds, editable Qt boxes and line views, each from a
 * shared base step followed by the font, wrapping and scroll bars of its use. Widgets come back
 * without a parent, so the caller must place them in a layout or own them. MakeGutter restyles a
 * box that already exists and can follow either box creator.
 */
#include "CodeBox.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

#include "FontTable.h"
#include "LineView.h"

namespace {

QPlainTextEdit* NewBox(const char* name, bool readOnly, const QString& accessibleName) {
  auto* box = new QPlainTextEdit;
  box->setObjectName(QLatin1String(name));
  box->setAccessibleName(accessibleName);
  box->setReadOnly(readOnly);
  // A read-only box still shows its caret, so that the keyboard and a screen reader can move
  // through it line by line.
  if (readOnly) box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return box;
}

// The style hint and the fixed pitch steer Qt to another monospaced font when neither the named
// family nor a substitute is found.
QFont CodeFont() {
  QFont font(FontNames::Fixedsys(), 10);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

LineView* NewView(const char* name, const QFont& font, const QString& accessibleName) {
  auto* view = new LineView;
  view->setObjectName(QLatin1String(name));
  view->setAccessibleName(accessibleName);
  view->setFont(font);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return view;
}

}  // namespace

QPlainTextEdit* CreateCodeBox(const char* name, bool readOnly, const QString& accessibleName) {
  QPlainTextEdit* box = NewBox(name, readOnly, accessibleName);
  box->setFont(CodeFont());
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Must follow setFont, because the tab width is measured in the font the box has at this moment;
  // a later font change needs another call.
  SetTabStops(box);
  return box;
}

QPlainTextEdit* CreateLogBox(const char* name, bool readOnly, const QFont& font, const QString& accessibleName) {
  QPlainTextEdit* box = NewBox(name, readOnly, accessibleName);
  box->setFont(font);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetTabStops(box);
  return box;
}

LineView* CreateCodeView(const char* name, const QString& accessibleName) {
  LineView* view = NewView(name, CodeFont(), accessibleName);
  view->setWrapLines(false);
  return view;
}

LineView* CreateLogView(const char* name, const QFont& font, const QString& accessibleName) {
  LineView* view = NewView(name, font, accessibleName);
  view->setWrapLines(true);
  return view;
}

void MakeGutter(QPlainTextEdit* box, bool tooltipBackground) {
  box->setFixedWidth(49);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The option is copied, changed and set back, so that the wrapping and tab stops it already
  // carries survive.
  QTextOption option = box->document()->defaultTextOption();
  option.setAlignment(Qt::AlignRight);
  box->document()->setDefaultTextOption(option);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Text, Qt::gray);
  if (tooltipBackground) palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
  box->setPalette(palette);
}

void SetTabStops(QPlainTextEdit* box) {
  // The fractional metrics matter: a digit 7.5 wide gives stops at 60, where a width rounded to 8
  // would give 64 and drift from the text.
  box->setTabStopDistance(8 * QFontMetricsF(box->font()).horizontalAdvance(QLatin1Char('0')));
}
