#pragma once
#include <cstdint>
#include <string_view>

// The machine's own instruction table, by opcode. It does not read OPTABLE.tab: a user's edited
// operation table changes what the assembler accepts, never what the machine does.

/// How an instruction's operand is written, for the trace and the window.
enum class OperandForm : std::uint8_t {
  None,          ///< format 1
  Register,      ///< format 2: r1 (CLEAR, TIXR)
  TwoRegisters,  ///< format 2: r1,r2
  RegisterN,     ///< format 2: r1,n (SHIFTL, SHIFTR; the byte holds n-1)
  Number,        ///< format 2: n (SVC)
  Memory,        ///< format 3 or 4
};

struct InstructionInfo {
  std::string_view mnemonic;  ///< empty for an opcode the machine does not have
  int format;                 ///< 1, 2 or 3 (3 also stands for 4, chosen by the e bit)
  OperandForm form;
};

/// The instruction whose opcode is the first byte's upper six bits (the n and i bits are ignored).
const InstructionInfo& InstructionFor(std::uint8_t firstByte);

/// Register names by number (A X L B S T F, 7 unused, PC SW); empty for a number without one.
std::string_view RegisterName(int number);
