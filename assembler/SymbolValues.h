#pragma once
#include <string>
#include <string_view>

struct Workspace;

// The pass-1 steps that give symbols and literals their values.

/// EQU: gives CurLabel the value of CurOperand ("*", A-B, a decimal number or one name), replaces
/// the statement's location line by it and writes the raw line; or reports an error and the
/// statement is abandoned. Never moves LocCtr.
void EquStep(Workspace& ws, std::string_view raw);

/// Enters a literal operand (=C'..' or =X'..') in LTtab at LocCtr. False (after an error line)
/// when the operand is neither, and the statement is abandoned.
bool LiteralStep(Workspace& ws);

/// Places the literals waiting since the last pool at LocCtr, one intermediate line each.
void FlushLiteralPool(Workspace& ws);

/// The bytes of a text as two upper-case hex digits each (C'EOF' -> 454F46).
std::string CharsToHex(std::string_view text);

/// The value of "A-B" for two names in SYMtab (A's address minus B's, as HexCalc gives it).
/// When a name is missing, undefined names that one and the result is false. `absolute` (when
/// given) tells whether the difference is absolute: both names relative, or both absolute.
bool SymbolDifference(Workspace& ws, std::string_view operand, std::string& value, std::string& undefined,
                      bool* absolute = nullptr);

/// Whether the SYMtab row holds an absolute symbol (FLAG "A": an EQU of a number or of a
/// difference whose relative terms pair off), or is a register's row, whose number does not move
/// with the program. Labels are relative: they move with the program.
bool IsAbsoluteSymbol(const Workspace& ws, int row);

/// Replaces the statement's location line (always the last line of LocSpace).
void ReplaceLocationLine(Workspace& ws, std::string_view line);
