/*
 * Converts the operation table between its fixed-record file image and the rows of a TextTable,
 * and loads or saves that image. Loading reads a bounded prefix, decodes it and then reports a
 * wrong size; saving encodes the whole table in memory before the atomic write starts. Both
 * directions take their field positions from kOpFields, so a layout change there reaches reader
 * and writer together.
 */
#include "OpTableFile.h"

#include <algorithm>
#include <cstring>

#include "AtomicFile.h"
#include "Platform.h"
#include "TextTable.h"
#include "Texts.h"
#include "Workspace.h"

void DecodeOpTable(std::string_view image, TextTable& table) {
  std::string record;
  for (int row = 1; row <= OpRecordCount; ++row) {
    const std::size_t begin = static_cast<std::size_t>(row - 1) * OpRecordSize;
    // NUL filling makes fields beyond a short image empty: with 50 bytes, row 2 gets its mnemonic
    // and three bytes of its pattern.
    record.assign(OpRecordSize, '\0');
    if (begin < image.size()) {
      std::string_view present = image.substr(begin, OpRecordSize);
      std::copy(present.begin(), present.end(), record.begin());
    }
    for (int col = 0; col < 5; ++col) {
      std::string_view field(record.data() + kOpFields[col].offset, static_cast<std::size_t>(kOpFields[col].width));
      // Without a NUL, find gives npos and substr keeps the full width.
      table.SetCell(col, row, field.substr(0, field.find('\0')));
    }
  }
}

std::string EncodeOpTable(const TextTable& table) {
  std::string image;
  image.reserve(OpFileSize);
  for (int row = 1; row <= OpRecordCount; ++row) {
    char record[OpRecordSize];
    std::memset(record, ' ', sizeof record);
    for (int col = 0; col < 5; ++col) {
      const std::string& cell = table.Cell(col, row);
      const std::size_t width = static_cast<std::size_t>(kOpFields[col].width);
      const std::size_t n = std::min(cell.size(), width);
      std::memcpy(record + kOpFields[col].offset, cell.data(), n);
      // "ADD" in the 7-byte mnemonic field becomes three letters, a NUL and three spaces; a text
      // of exactly 7 bytes gets no NUL, which would land in the next field.
      if (n < width) record[kOpFields[col].offset + static_cast<int>(n)] = '\0';
    }
    image.append(record, sizeof record);
  }
  return image;
}

int FitOpTableCells(TextTable& table) {
  int cut = 0;
  for (int row = 1; row <= OpRecordCount; ++row) {
    for (int col = 0; col < 5; ++col) {
      const std::string& cell = table.Cell(col, row);
      const std::size_t width = static_cast<std::size_t>(kOpFields[col].width);
      if (cell.size() <= width) continue;
      // A lead byte (81-FE) begins a two-byte character; anything else is one byte.
      std::size_t end = 0;
      // The cell is longer than width and end never passes width, so cell[end] stays in range. Six
      // ASCII letters and a two-byte character in width 7 stop at end 6, since next would be 8.
      while (true) {
        const std::size_t next = end + (static_cast<unsigned char>(cell[end]) >= 0x81 ? 2 : 1);
        if (next > width) break;
        end = next;
      }
      table.SetCell(col, row, cell.substr(0, end));
      ++cut;
    }
  }
  return cut;
}

bool LoadOpTableFile(Platform& platform, const std::string& fileName, TextTable& table) {
  std::string image, error;
  bool more = false;
  // Only the records are ever used: a table file of any size costs OpFileSize bytes of memory.
  if (!ReadFilePrefix(fileName, OpFileSize, image, more, error)) {
    platform.ShowMessage(Txt::OpTableMissing, Txt::ErrorMessageTitle);
    return false;
  }
  // Decoding only after a successful read keeps the old rows when the read fails.
  DecodeOpTable(image, table);
  if (more || image.size() != static_cast<std::size_t>(OpFileSize)) {
    const FileStamp stamp = StampOf(fileName);
    // The prefix read stops at the limit, so the real size comes from the stamp, or "> 3960" if
    // the file has gone since.
    const std::string size = more && stamp.exists ? std::to_string(stamp.size)
                             : more               ? "> " + std::to_string(OpFileSize)
                                                  : std::to_string(image.size());
    std::string text(Txt::OpTableWrongSize);
    text.append(fileName).append(" (").append(size).append(")");
    platform.ShowMessage(text, Txt::ErrorMessageTitle);
  }
  return true;
}

bool SaveOpTableFile(Platform& platform, const std::string& fileName, const TextTable& table) {
  std::string error;
  if (WriteFileAtomically(fileName, EncodeOpTable(table), error)) return true;
  std::string text(Txt::FileWriteFailed);
  text.append(fileName).append(" (").append(error).append(")");
  platform.ShowMessage(text, Txt::ErrorMessageTitle);
  return false;
}

bool OP_TABLEShow(Workspace& ws) { return LoadOpTableFile(ws.platform, kOpTableFileName, ws.OPtab); }

// The load's result is dropped: start-up goes on without a table.
void StartUpWorkspace(Workspace& ws) {
  PrepareWorkspace(ws);
  OP_TABLEShow(ws);
}
