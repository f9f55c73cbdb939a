#pragma once
#include <string>
#include <string_view>

class TextTable;

// The readable source of an operation-table file: one row per line, the five cells separated by
// '|', in the column order of the file (mnemonic | operand pattern | format | opcode | effect).
// Blanks around a cell are dropped; blank lines and lines beginning with '#' are skipped. The
// text is UTF-8 (a byte order mark is allowed) or, when it is not valid UTF-8, code page 949.
//
//   # mnemonic | operands | format | opcode | effect
//   LDA        | m        | 3/4    | 00     | A<-(m..m+2)

/// Writes the rows of text into rows 1, 2, ... of a five-column table, as code page 949 bytes.
/// A cell that would not fit its field, a line without five cells, more than OpRecordCount rows or a
/// character the code page cannot hold is refused: the result is false and error names the line.
bool ParseOpTableText(std::string_view text, TextTable& table, std::string& error);
