#include "InstructionSet.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

using F = OperandForm;

// Every instruction of the SIC/XE instruction set.
constexpr Instruction kInstructions[] = {
    {"ADD", 0x18, 3, F::Memory, true, "A<-(A)+(m..m+2)"},
    {"ADDF", 0x58, 3, F::Memory, false, "F<-(F)+(m..m+5)"},
    {"ADDR", 0x90, 2, F::TwoRegisters, false, "r2<-(r2)+(r1)"},
    {"AND", 0x40, 3, F::Memory, true, "A<-(A)&(m..m+2)"},
    {"CLEAR", 0xB4, 2, F::Register, false, "r1<-0"},
    {"COMP", 0x28, 3, F::Memory, true, "(A):(m..m+2)"},
    {"COMPF", 0x88, 3, F::Memory, false, "(F):(m..m+5)"},
    {"COMPR", 0xA0, 2, F::TwoRegisters, false, "(r1):(r2)"},
    {"DIV", 0x24, 3, F::Memory, true, "A<-(A)/(m..m+2)"},
    {"DIVF", 0x64, 3, F::Memory, false, "F<-(F)/(m..m+5)"},
    {"DIVR", 0x9C, 2, F::TwoRegisters, false, "r2<-(r2)/(r1)"},
    {"FIX", 0xC4, 1, F::None, false, "A<-(F) as integer"},
    {"FLOAT", 0xC0, 1, F::None, false, "F<-(A) as float"},
    {"HIO", 0xF4, 1, F::None, false, "halt I/O (A)"},
    {"J", 0x3C, 3, F::Memory, true, "PC<-m"},
    {"JEQ", 0x30, 3, F::Memory, true, "PC<-m if CC is ="},
    {"JGT", 0x34, 3, F::Memory, true, "PC<-m if CC is >"},
    {"JLT", 0x38, 3, F::Memory, true, "PC<-m if CC is <"},
    {"JSUB", 0x48, 3, F::Memory, true, "L<-(PC); PC<-m"},
    {"LDA", 0x00, 3, F::Memory, true, "A<-(m..m+2)"},
    {"LDB", 0x68, 3, F::Memory, false, "B<-(m..m+2)"},
    {"LDCH", 0x50, 3, F::Memory, true, "A[lo]<-(m)"},
    {"LDF", 0x70, 3, F::Memory, false, "F<-(m..m+5)"},
    {"LDL", 0x08, 3, F::Memory, true, "L<-(m..m+2)"},
    {"LDS", 0x6C, 3, F::Memory, false, "S<-(m..m+2)"},
    {"LDT", 0x74, 3, F::Memory, false, "T<-(m..m+2)"},
    {"LDX", 0x04, 3, F::Memory, true, "X<-(m..m+2)"},
    {"LPS", 0xD0, 3, F::Memory, false, "load status (m)"},
    {"MUL", 0x20, 3, F::Memory, true, "A<-(A)*(m..m+2)"},
    {"MULF", 0x60, 3, F::Memory, false, "F<-(F)*(m..m+5)"},
    {"MULR", 0x98, 2, F::TwoRegisters, false, "r2<-(r2)*(r1)"},
    {"NORM", 0xC8, 1, F::None, false, "F<-(F) normalized"},
    {"OR", 0x44, 3, F::Memory, true, "A<-(A) or (m..m+2)"},
    {"RD", 0xD8, 3, F::Memory, true, "A[lo]<-device (m)"},
    {"RMO", 0xAC, 2, F::TwoRegisters, false, "r2<-(r1)"},
    {"RSUB", 0x4C, 3, F::None, true, "PC<-(L)"},
    {"SHIFTL", 0xA4, 2, F::RegisterN, false, "r1<-(r1) << n"},
    {"SHIFTR", 0xA8, 2, F::RegisterN, false, "r1<-(r1) >> n"},
    {"SIO", 0xF0, 1, F::None, false, "start I/O (A),(S)"},
    {"SSK", 0xEC, 3, F::Memory, false, "protect key<-(A)"},
    {"STA", 0x0C, 3, F::Memory, true, "m..m+2<-(A)"},
    {"STB", 0x78, 3, F::Memory, false, "m..m+2<-(B)"},
    {"STCH", 0x54, 3, F::Memory, true, "m<-(A[lo])"},
    {"STF", 0x80, 3, F::Memory, false, "m..m+5<-(F)"},
    {"STI", 0xD4, 3, F::Memory, false, "timer<-(m..m+2)"},
    {"STL", 0x14, 3, F::Memory, true, "m..m+2<-(L)"},
    {"STS", 0x7C, 3, F::Memory, false, "m..m+2<-(S)"},
    {"STSW", 0xE8, 3, F::Memory, true, "m..m+2<-(SW)"},
    {"STT", 0x84, 3, F::Memory, false, "m..m+2<-(T)"},
    {"STX", 0x10, 3, F::Memory, true, "m..m+2<-(X)"},
    {"SUB", 0x1C, 3, F::Memory, true, "A<-(A)-(m..m+2)"},
    {"SUBF", 0x5C, 3, F::Memory, false, "F<-(F)-(m..m+5)"},
    {"SUBR", 0x94, 2, F::TwoRegisters, false, "r2<-(r2)-(r1)"},
    {"SVC", 0xB0, 2, F::Number, false, "supervisor call n"},
    {"TD", 0xE0, 3, F::Memory, true, "test device (m)"},
    {"TIO", 0xF8, 1, F::None, false, "test I/O (A)"},
    {"TIX", 0x2C, 3, F::Memory, true, "X<-(X)+1; (X):(m)"},
    {"TIXR", 0xB8, 2, F::Register, false, "X<-(X)+1; (X):(r1)"},
    {"WD", 0xDC, 3, F::Memory, true, "device (m)<-(A[lo])"},
};

// InstructionNamed searches by halves: the assembler asks for every statement.
constexpr bool SortedByMnemonic() {
  for (std::size_t i = 1; i < std::size(kInstructions); ++i)
    if (!(kInstructions[i - 1].mnemonic < kInstructions[i].mnemonic)) return false;
  return true;
}
static_assert(SortedByMnemonic());

constexpr std::array<Instruction, 64> MakeByOpcode() {
  std::array<Instruction, 64> table{};
  for (const Instruction& row : kInstructions) table[row.opcode >> 2] = row;
  return table;
}

constexpr std::array<Instruction, 64> kByOpcode = MakeByOpcode();

std::string Padded(std::string_view text, std::size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace

std::span<const Instruction> Instructions() { return kInstructions; }

const Instruction& InstructionFor(std::uint8_t firstByte) { return kByOpcode[firstByte >> 2]; }

const Instruction* InstructionNamed(std::string_view mnemonic) {
  const auto* end = std::end(kInstructions);
  const auto* row = std::lower_bound(std::begin(kInstructions), end, mnemonic,
                                     [](const Instruction& i, std::string_view name) { return i.mnemonic < name; });
  return row != end && row->mnemonic == mnemonic ? row : nullptr;
}

std::string_view OperandPattern(OperandForm form) {
  switch (form) {
    case F::Register: return "r1";
    case F::TwoRegisters: return "r1,r2";
    case F::RegisterN: return "r1,n";
    case F::Number: return "n";
    case F::Memory: return "m";
    case F::None: break;
  }
  return "";
}

std::string_view FormatText(int format) { return format == 1 ? "1" : format == 2 ? "2" : "3/4"; }

std::string OpTableLine(const Instruction& instruction) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string line = Padded(instruction.mnemonic, 6) + " | " + Padded(OperandPattern(instruction.form), 5) + " | " +
                     Padded(FormatText(instruction.format), 3) + " | ";
  line += kDigits[instruction.opcode >> 4];
  line += kDigits[instruction.opcode & 15];
  line += " | ";
  line += instruction.effect;
  return line;
}

std::string_view RegisterName(int number) {
  static constexpr std::string_view kNames[] = {"A", "X", "L", "B", "S", "T", "F", "", "PC", "SW"};
  return number >= 0 && number < 10 ? kNames[number] : std::string_view{};
}
