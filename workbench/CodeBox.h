#pragma once
#include <QString>

class LineView;
class QFont;
class QPlainTextEdit;

/// A box of the fixed-pitch code font ("Fixedsys"): no wrapping, both scroll bars, tab stops
/// eight character cells apart, so that the columns the passes lay out with tabs line up.
QPlainTextEdit* CreateCodeBox(const char* name, bool readOnly, const QString& accessibleName);

/// A log box in the given font: long lines wrap, vertical scroll bar, tab stops of eight cells.
QPlainTextEdit* CreateLogBox(const char* name, bool readOnly, const QFont& font, const QString& accessibleName);

/// The read-only counterparts for long texts, laid out only where they are in view: a code view
/// in the code font that scrolls sideways, and a log view in the given font whose lines wrap.
LineView* CreateCodeView(const char* name, const QString& accessibleName);
LineView* CreateLogView(const char* name, const QFont& font, const QString& accessibleName);

/// A narrow box beside a wide one: 49 wide, right-aligned grey text, no scroll bars; on the
/// tooltip background when asked.
void MakeGutter(QPlainTextEdit* box, bool tooltipBackground);

/// Tab stops eight character cells apart in the box's own font. A cell is the width of the digit
/// 0, which in a fixed-pitch font is every character's width and in the logs' font the width of
/// the hexadecimal columns they hold.
void SetTabStops(QPlainTextEdit* box);
