#pragma once

class QPlainTextEdit;
class QWidget;

/// Keeps the follower's top line on the leader's, however either is scrolled: scroll bar, wheel,
/// keys, find or the program. The follower has no scroll bars of its own; it is returned in a
/// holder with a strip below it as tall as the leader's horizontal scroll bar, so that both
/// show the same number of lines and reach their last line together.
QWidget* LinkScrolling(QPlainTextEdit* leader, QPlainTextEdit* follower);
