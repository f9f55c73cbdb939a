#pragma once
#include <QString>

/// Every code box stops tabs every 8 cells of its fixed-pitch font.
inline constexpr int kTabCells = 8;

/// The cells that the first `length` characters of a line take: a tab runs to the next tab stop,
/// every other character takes one cell.
int CellsOf(const QString& line, qsizetype length);

/// The line with each tab replaced by the spaces that reach the next tab stop, for a view that
/// shows text without tab stops and must keep its columns.
QString ExpandTabs(const QString& line);
