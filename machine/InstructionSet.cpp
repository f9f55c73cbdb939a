#include "InstructionSet.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

using F = OperandForm;

// InstructionNamed searches by halves: the assembler asks for every statement.
constexpr bool SortedByMnemonic() {
  for (std::size_t i = 1; i < std::size(kInstructionSet); ++i)
    if (!(kInstructionSet[i - 1].mnemonic < kInstructionSet[i].mnemonic)) return false;
  return true;
}
static_assert(SortedByMnemonic());

constexpr std::array<Instruction, 64> MakeByOpcode() {
  std::array<Instruction, 64> table{};
  for (const Instruction& row : kInstructionSet) table[row.opcode >> 2] = row;
  return table;
}

constexpr std::array<Instruction, 64> kByOpcode = MakeByOpcode();

std::string Padded(std::string_view text, std::size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace

std::span<const Instruction> Instructions() { return kInstructionSet; }

const Instruction& InstructionFor(std::uint8_t firstByte) { return kByOpcode[firstByte >> 2]; }

const Instruction* InstructionNamed(std::string_view mnemonic) {
  const auto* end = std::end(kInstructionSet);
  const auto* row = std::lower_bound(std::begin(kInstructionSet), end, mnemonic,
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
