#pragma once
#include <string_view>

struct Workspace;

// Table lookups and inserts, and the error log. A lookup gives the first matching row, 0 when
// absent (row 0 holds the titles); an insert writes the row its counter names and advances it.

/// Row of name in SYMtab rows 1 .. SymCount-1 (registers and the spare row 10 included), or 0.
/// With control sections only the registers and the section's own rows (SymScopeStart up to
/// SymScopeEnd).
int FindSymbol(const Workspace& ws, std::string_view name);
/// Enters name at LocCtr, or reports it as defined twice.
void AddSymbol(Workspace& ws, std::string_view name);
/// Row of mnemonic in OPtab rows 0 .. OpTabRows-1 (a match in the title row gives 0), or 0.
int FindOpcode(const Workspace& ws, std::string_view mnemonic);
/// Row of literal (as written, with "=") in LTtab rows LitScopeStart .. LitCount-1, or 0
/// (LitScopeStart is 1 but in a later control section).
int FindLiteral(const Workspace& ws, std::string_view literal);
/// Enters a literal unless it is already there; a repeated call changes nothing.
void AddLiteral(Workspace& ws, std::string_view literal, std::string_view address, std::string_view value);
/// Appends a row to MRtab.
void AddModRecord(Workspace& ws, std::string_view start, std::string_view length, std::string_view third);
/// Appends "Error " + (SrcLineNo + 1) + "번 라인 " + message to MessageWindow; ErrorCount + 1.
/// The statement record being filled (Records.current) gets the error too.
void ReportError(Workspace& ws, std::string_view message);
