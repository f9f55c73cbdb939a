#pragma once
#include <string_view>

struct Workspace;

/// Object code of one operation statement (CurOpcode, CurOperand at LocCtr) by SIC/XE formats
/// 1 to 4, into CurObjCode. May strip "+", "#", "@" and ",X", sets AddrFlags, and adds a
/// modification row for a relocatable format-4 address (none for an absolute symbol) and, in a
/// program that STARTs at 0, for the 12-bit field of a label reached direct. Returns false, after
/// an error line, when the statement cannot be encoded and is to be dropped.
bool EncodeInstruction(Workspace& ws);

/// Whether a format-4 operand written as a plain number fits the 20-bit address field
/// (0..FFFFF; with "#" also down to -80000 hex, as two's complement). Operands that are no plain
/// number fit here; they are checked when they are encoded. Both passes ask this.
bool ExtendedNumberFits(std::string_view written);
