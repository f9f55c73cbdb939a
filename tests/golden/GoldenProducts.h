#pragma once
// The workspace's buffers and tables as the expected files of the golden programs hold them.
#include <string>

#include "TextBuffer.h"
#include "TextTable.h"

namespace golden {

/// One line of the buffer per line of the text, each ended by '\n'.
inline std::string BufferText(const TextBuffer& buffer) {
  std::string text;
  for (std::size_t i = 0; i < buffer.Count(); ++i) {
    text += buffer.FullLine(i);
    text += '\n';
  }
  return text;
}

/// Rows from the title row up to the last row holding any text, cells joined by '|'.
inline std::string TableText(const TextTable& table) {
  int last = -1;
  for (int row = 0; row < table.RowCount(); ++row)
    for (int column = 0; column < table.Columns(); ++column)
      if (!table.Cell(column, row).empty()) last = row;
  std::string text;
  for (int row = 0; row <= last; ++row) {
    for (int column = 0; column < table.Columns(); ++column) {
      if (column) text += '|';
      text += table.Cell(column, row);
    }
    text += '\n';
  }
  return text;
}

}  // namespace golden
