#pragma once
#include <string>
#include <string_view>

#include "OperationForm.h"

struct Workspace;
struct DirectiveRow;

// The SIC mode (Workspace::SicMode): the source is assembled for the plain SIC machine as the
// book's SIC assembler does it. Every instruction is three bytes: the operation code, the x bit and
// a 15-bit address. What only SIC/XE has is refused with a line that names it.

/// Whether a (canonical) operation name is one of the SIC machine's 26 instructions.
bool IsSicOperation(std::string_view name);

/// The checks of a statement in SIC mode: an operation SIC lacks (formats 1 and 2 among them), "+",
/// "#", "@", a literal, BASE and NOBASE. False after an error line naming the construct.
bool CheckSicStatement(Workspace& ws, const OperationForm& form, const DirectiveRow* directive);

/// The SIC machine's code of the current instruction (CurOpcode, CurOperand at LocCtr) with the
/// table's operation code: the target address in 15 bits, the x bit for ",X", no modification row
/// (the book's SIC programs load where they were assembled). False after an error line.
bool EncodeSicInstruction(Workspace& ws, const OperationForm& form, const std::string& opcode);
