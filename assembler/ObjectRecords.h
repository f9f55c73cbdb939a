#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Workspace;

// The object program's records, one line each in ObjectWindow.
// Address fields are six digits, zero-padded on the left, so no column moves for programs that
// reach past FFFF.

/// The columns an H, D, R or M record gives a name.
inline constexpr std::size_t kRecordNameColumns = 6;

/// Six-digit record address field: "00" + a four-digit address, "0" + a five-digit one.
std::string RecordAddress(std::string_view address);
/// "H", the name in six columns (cut to six, padded with spaces), start address, program length.
void WriteHeaderRecord(Workspace& ws, std::string_view programName);
/// The same for a control section with its own start and length (hexadecimal texts).
void WriteHeaderRecord(Workspace& ws, std::string_view name, std::string_view start, std::string_view length);
/// "T", start address, the code's length in bytes as two hex digits, the code.
void WriteTextRecord(Workspace& ws, std::string_view start, std::string_view code);
/// The "M" record of one MRtab row: "M", the six-digit address, the length, and the third column
/// as it stands ("+NAME", "-NAME", or nothing).
std::string ModRecordText(const Workspace& ws, int row);
/// One "M" record per MRtab row from firstRow up to the first row whose address is empty; the
/// third column, when filled, follows the length as it stands ("+NAME", "-NAME").
/// Returns the row that stopped it.
int WriteModRecords(Workspace& ws, int firstRow = 1);
/// "E" and the address of the first instruction.
void WriteEndRecord(Workspace& ws, std::string_view address);
/// "E" alone: the end of a control section that is not where the program begins.
void WriteSectionEndRecord(Workspace& ws);

/// A name and its section-relative address (hexadecimal text), as a D record lists it.
struct DefinedName {
  std::string name;
  std::string address;
};
/// "D" records: each name in six columns and its address in six, six names to a record (columns
/// 2 to 73). Nothing for an empty list.
void WriteDefineRecords(Workspace& ws, const std::vector<DefinedName>& names);
/// "R" records: each name in six columns, twelve to a record (columns 2 to 73). Nothing for an
/// empty list.
void WriteReferRecords(Workspace& ws, const std::vector<std::string>& names);
