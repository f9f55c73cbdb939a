#pragma once
#include <string>
#include <string_view>

#include "Workspace.h"

class Platform;
class TextTable;

// OPTABLE.tab: OpRecordCount (99) records of 40 bytes, no header, no trailer; record i is row i of the table.
//
//   offset  width  column  content
//        0      7       0  mnemonic
//        7      7       1  operand pattern (shown only)
//       14      4       2  format: "1", "2", or text beginning with "3"
//       18      2       3  opcode as two hex digits, or "--" (no location, no code)
//       20     20       4  effect (shown only)
//
// A field's text runs to the first NUL inside it, or fills the field. The writer fills a record
// with spaces, copies each cell cut to its width and puts one NUL behind a shorter text.

/// The file the workbench and sicasm read the operation table from, in the current folder.
inline constexpr const char* kOpTableFileName = "OPTABLE.tab";

/// Where a column's field lies in a record.
struct OpField {
  int offset;
  int width;
};
inline constexpr OpField kOpFields[5] = {{0, 7}, {7, 7}, {14, 4}, {18, 2}, {20, 20}};

inline constexpr int OpRecordSize = 40;
inline constexpr int OpFileSize = OpRecordSize * OpRecordCount;

/// Decodes the records of a file image into rows 1..99 of a five-column table. Bytes missing at
/// the end of a short image read as empty fields; bytes past 3960 are ignored.
void DecodeOpTable(std::string_view image, TextTable& table);
/// Encodes rows 1..99 of a five-column table as the 3960-byte file image.
std::string EncodeOpTable(const TextTable& table);
/// Cuts every cell of rows 1..99 that is longer than its field at the last whole code page 949
/// character that fits, so the writer never splits a character it is given. Cells that fit stay
/// as they are, even one that ends in half a character read from a file. Returns how many cells
/// were cut.
int FitOpTableCells(TextTable& table);

/// Reads the named file into rows 1..99 of table. When it cannot be opened, the missing-file box
/// is shown and the table is unchanged; a file of the wrong size is read as far as it goes and
/// the user is told its size. Returns true when the file was read.
bool LoadOpTableFile(Platform& platform, const std::string& fileName, TextTable& table);
/// Writes rows 1..99 of table as the named file, atomically. When it cannot be written, a box
/// names the file and the reason, the old file stays, and the result is false.
bool SaveOpTableFile(Platform& platform, const std::string& fileName, const TextTable& table);

/// OPTABLE.tab from the current directory into OPtab.
bool OP_TABLEShow(Workspace& ws);

/// The whole start-up sequence: PrepareWorkspace, then OPTABLE.tab from the current directory
/// into OPtab (a message box when it is missing).
void StartUpWorkspace(Workspace& ws);
