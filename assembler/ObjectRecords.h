#pragma once
#include <string>
#include <string_view>

struct Workspace;

// The object program's records, one line each in ObjectWindow.
// Address fields are six digits, zero-padded on the left, so no column moves for programs that
// reach past FFFF.

/// Six-digit record address field: "00" + a four-digit address, "0" + a five-digit one.
std::string RecordAddress(std::string_view address);
/// "H", the name in six columns (cut to six, padded with spaces), start address, program length.
void WriteHeaderRecord(Workspace& ws, std::string_view programName);
/// "T", start address, the code's length in bytes as two hex digits, the code.
void WriteTextRecord(Workspace& ws, std::string_view start, std::string_view code);
/// One "M" record per MRtab row from row 1 up to the first row whose address is empty.
void WriteModRecords(Workspace& ws);
/// "E" and the address of the first instruction.
void WriteEndRecord(Workspace& ws, std::string_view address);
