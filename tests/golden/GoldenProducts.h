#pragma once
// The workspace's buffers and tables as the expected files of the golden programs hold them.
#include <string>

#include "TextBuffer.h"
#include "TextTable.h"
#include "Workspace.h"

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

/// Every buffer and table the passes write, each under its name, and the program's numbers.
inline std::string WorkspaceText(const Workspace& ws) {
  return "InterWindow\n" + BufferText(ws.InterWindow) + "LocSpace\n" + BufferText(ws.LocSpace) + "ListWindow\n" +
         BufferText(ws.ListWindow) + "ObjectWindow\n" + BufferText(ws.ObjectWindow) + "MessageWindow\n" +
         BufferText(ws.MessageWindow) + "Memo2\n" + BufferText(ws.Memo2) + "SYMtab\n" + TableText(ws.SYMtab) +
         "LTtab\n" + TableText(ws.LTtab) + "MRtab\n" + TableText(ws.MRtab) + "StartAddr=" + ws.StartAddr +
         " ProgLength=" + ws.ProgLength + " ErrorCount=" + std::to_string(ws.ErrorCount) +
         " Pass1Ok=" + std::to_string(ws.Pass1Ok) + "\n";
}

}  // namespace golden
