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

/// Every instruction of the SIC/XE instruction set, in the order of their mnemonics.
inline constexpr Instruction kInstructionSet[] = {
    {"ADD", 0x18, 3, OperandForm::Memory, true, "A<-(A)+(m..m+2)"},
    {"ADDF", 0x58, 3, OperandForm::Memory, false, "F<-(F)+(m..m+5)"},
    {"ADDR", 0x90, 2, OperandForm::TwoRegisters, false, "r2<-(r2)+(r1)"},
    {"AND", 0x40, 3, OperandForm::Memory, true, "A<-(A)&(m..m+2)"},
    {"CLEAR", 0xB4, 2, OperandForm::Register, false, "r1<-0"},
    {"COMP", 0x28, 3, OperandForm::Memory, true, "(A):(m..m+2)"},
    {"COMPF", 0x88, 3, OperandForm::Memory, false, "(F):(m..m+5)"},
    {"COMPR", 0xA0, 2, OperandForm::TwoRegisters, false, "(r1):(r2)"},
    {"DIV", 0x24, 3, OperandForm::Memory, true, "A<-(A)/(m..m+2)"},
    {"DIVF", 0x64, 3, OperandForm::Memory, false, "F<-(F)/(m..m+5)"},
    {"DIVR", 0x9C, 2, OperandForm::TwoRegisters, false, "r2<-(r2)/(r1)"},
    {"FIX", 0xC4, 1, OperandForm::None, false, "A<-(F) as integer"},
    {"FLOAT", 0xC0, 1, OperandForm::None, false, "F<-(A) as float"},
    {"HIO", 0xF4, 1, OperandForm::None, false, "halt I/O (A)"},
    {"J", 0x3C, 3, OperandForm::Memory, true, "PC<-m"},
    {"JEQ", 0x30, 3, OperandForm::Memory, true, "PC<-m if CC is ="},
    {"JGT", 0x34, 3, OperandForm::Memory, true, "PC<-m if CC is >"},
    {"JLT", 0x38, 3, OperandForm::Memory, true, "PC<-m if CC is <"},
    {"JSUB", 0x48, 3, OperandForm::Memory, true, "L<-(PC); PC<-m"},
    {"LDA", 0x00, 3, OperandForm::Memory, true, "A<-(m..m+2)"},
    {"LDB", 0x68, 3, OperandForm::Memory, false, "B<-(m..m+2)"},
    {"LDCH", 0x50, 3, OperandForm::Memory, true, "A[lo]<-(m)"},
    {"LDF", 0x70, 3, OperandForm::Memory, false, "F<-(m..m+5)"},
    {"LDL", 0x08, 3, OperandForm::Memory, true, "L<-(m..m+2)"},
    {"LDS", 0x6C, 3, OperandForm::Memory, false, "S<-(m..m+2)"},
    {"LDT", 0x74, 3, OperandForm::Memory, false, "T<-(m..m+2)"},
    {"LDX", 0x04, 3, OperandForm::Memory, true, "X<-(m..m+2)"},
    {"LPS", 0xD0, 3, OperandForm::Memory, false, "load status (m)"},
    {"MUL", 0x20, 3, OperandForm::Memory, true, "A<-(A)*(m..m+2)"},
    {"MULF", 0x60, 3, OperandForm::Memory, false, "F<-(F)*(m..m+5)"},
    {"MULR", 0x98, 2, OperandForm::TwoRegisters, false, "r2<-(r2)*(r1)"},
    {"NORM", 0xC8, 1, OperandForm::None, false, "F<-(F) normalized"},
    {"OR", 0x44, 3, OperandForm::Memory, true, "A<-(A) or (m..m+2)"},
    {"RD", 0xD8, 3, OperandForm::Memory, true, "A[lo]<-device (m)"},
    {"RMO", 0xAC, 2, OperandForm::TwoRegisters, false, "r2<-(r1)"},
    {"RSUB", 0x4C, 3, OperandForm::None, true, "PC<-(L)"},
    {"SHIFTL", 0xA4, 2, OperandForm::RegisterN, false, "r1<-(r1) << n"},
    {"SHIFTR", 0xA8, 2, OperandForm::RegisterN, false, "r1<-(r1) >> n"},
    {"SIO", 0xF0, 1, OperandForm::None, false, "start I/O (A),(S)"},
    {"SSK", 0xEC, 3, OperandForm::Memory, false, "protect key<-(A)"},
    {"STA", 0x0C, 3, OperandForm::Memory, true, "m..m+2<-(A)"},
    {"STB", 0x78, 3, OperandForm::Memory, false, "m..m+2<-(B)"},
    {"STCH", 0x54, 3, OperandForm::Memory, true, "m<-(A[lo])"},
    {"STF", 0x80, 3, OperandForm::Memory, false, "m..m+5<-(F)"},
    {"STI", 0xD4, 3, OperandForm::Memory, false, "timer<-(m..m+2)"},
    {"STL", 0x14, 3, OperandForm::Memory, true, "m..m+2<-(L)"},
    {"STS", 0x7C, 3, OperandForm::Memory, false, "m..m+2<-(S)"},
    {"STSW", 0xE8, 3, OperandForm::Memory, true, "m..m+2<-(SW)"},
    {"STT", 0x84, 3, OperandForm::Memory, false, "m..m+2<-(T)"},
    {"STX", 0x10, 3, OperandForm::Memory, true, "m..m+2<-(X)"},
    {"SUB", 0x1C, 3, OperandForm::Memory, true, "A<-(A)-(m..m+2)"},
    {"SUBF", 0x5C, 3, OperandForm::Memory, false, "F<-(F)-(m..m+5)"},
    {"SUBR", 0x94, 2, OperandForm::TwoRegisters, false, "r2<-(r2)-(r1)"},
    {"SVC", 0xB0, 2, OperandForm::Number, false, "supervisor call n"},
    {"TD", 0xE0, 3, OperandForm::Memory, true, "test device (m)"},
    {"TIO", 0xF8, 1, OperandForm::None, false, "test I/O (A)"},
    {"TIX", 0x2C, 3, OperandForm::Memory, true, "X<-(X)+1; (X):(m)"},
    {"TIXR", 0xB8, 2, OperandForm::Register, false, "X<-(X)+1; (X):(r1)"},
    {"WD", 0xDC, 3, OperandForm::Memory, true, "device (m)<-(A[lo])"},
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
