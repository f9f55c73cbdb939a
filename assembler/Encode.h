#pragma once

struct Workspace;

/// Object code of one operation statement (CurOpcode, CurOperand at LocCtr) by SIC/XE formats
/// 1 to 4, into CurObjCode. May strip "+", "#", "@" and ",X", sets AddrFlags, and adds a
/// modification row for a relocatable format-4 address. Returns false, after an error line, when
/// the statement cannot be encoded and is to be dropped.
bool EncodeInstruction(Workspace& ws);
