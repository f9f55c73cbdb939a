/*
 * Both functions measure columns from the line's start, counting UTF-16 units.
 */
#include "TabCells.h"

// For "ab\tc", length 3 gives (2 / 8 + 1) * 8 = 8 and length 4 gives 9.
int CellsOf(const QString& line, qsizetype length) {
  int cells = 0;
  for (qsizetype i = 0; i < length && i < line.size(); ++i)
    cells = line[i] == u'\t' ? (cells / kTabCells + 1) * kTabCells : cells + 1;
  return cells;
}

QString ExpandTabs(const QString& line) {
  QString out;
  out.reserve(line.size() + 16);
  for (const QChar c : line) {
    if (c == u'\t')
      out += QString(kTabCells - out.size() % kTabCells, u' ');
    else
      out += c;
  }
  return out;
}
