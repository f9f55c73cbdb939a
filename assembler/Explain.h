#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct Workspace;

// "코드 설명": why a statement became what it became, told from its record (StatementRecord.h)
// and the tables of the last run, never from the listing's text. sicasm --explain prints it; the
// window can show the same text beside the listing.

/// The explanation of source line `line` (from 1) after the passes: the statement as read, its
/// location, for an instruction the operation code, format, n i x b p e, target, the placements
/// refused and the one taken with its PC or base and displacement, the address field, the M
/// records and the literal's pool; for a directive what it did to the location counter; its
/// errors with what was expected; and the object code. Lines ended by '\n', in code page 949.
/// When the passes met no such line: ExplainNoLine and the number.
std::string ExplainLine(const Workspace& ws, std::int32_t line);

/// The same for the record at `index` of ws.Records (a literal a pool placed among them).
std::string ExplainRecord(const Workspace& ws, std::size_t index);
