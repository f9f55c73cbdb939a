#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The SIC/XE instruction set, one row per instruction: the one table that the built-in operation
// table's text, the machine, its disassembler and the assembler's operand reader all read. The
// machine does not read OPTABLE.tab: a user's edited operation table changes what the assembler
// accepts, never what the machine does.

/// The kinds of operand an instruction takes.
enum class OperandForm : std::uint8_t {
  None,          ///< none: format 1, and RSUB
  Register,      ///< format 2: r1 (CLEAR, TIXR)
  TwoRegisters,  ///< format 2: r1,r2
  RegisterN,     ///< format 2: r1,n (SHIFTL, SHIFTR; the byte holds n-1)
  Number,        ///< format 2: n (SVC)
  Memory,        ///< format 3 or 4: an address
};

struct Instruction {
  std::string_view mnemonic;  ///< empty for an opcode the machine does not have
  std::uint8_t opcode;        ///< the first byte with the n and i bits clear
  int format;                 ///< 1, 2 or 3 (3 also stands for 4, chosen by the e bit)
  OperandForm form;
  bool sic;                 ///< the SIC machine has it too (Beck, Appendix A)
  std::string_view effect;  ///< what it does, as the operation table's effect column says it
};

/// Every instruction, in the order of their mnemonics.
std::span<const Instruction> Instructions();

/// The instruction whose opcode is the first byte's upper six bits (the n and i bits are ignored);
/// its mnemonic is empty when no instruction has that opcode.
const Instruction& InstructionFor(std::uint8_t firstByte);

/// The instruction of that mnemonic (capitals, no "+"), or nullptr.
const Instruction* InstructionNamed(std::string_view mnemonic);

/// The operand pattern the operation table writes for a form: "m", "r1", "r1,r2", "r1,n", "n" or
/// "" (none).
std::string_view OperandPattern(OperandForm form);

/// The format as the operation table writes it: "1", "2" or "3/4".
std::string_view FormatText(int format);

/// The instruction's line in the readable text of the operation table (examples/OPTABLE.txt):
/// "ADD    | m     | 3/4 | 18 | A<-(A)+(m..m+2)".
std::string OpTableLine(const Instruction& instruction);

/// Register names by number (A X L B S T F, 7 unused, PC SW); empty for a number without one.
std::string_view RegisterName(int number);
