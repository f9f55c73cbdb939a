/*
 * Answers lookups over the constant instruction rows by opcode, by mnemonic and by form, and
 * renders a row as one line of text. Two index tables are built at compile time from those rows:
 * one by the first byte's upper six bits, one by first letter. The static_asserts come before the
 * tables because the letter index is right only for sorted rows that begin with capitals. Nothing
 * here changes at run time, so the references and pointers handed out stay valid for the whole
 * program.
 */
#include "InstructionSet.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

using F = OperandForm;

// The rows are sorted by mnemonic, so that each first letter's rows stand together.
constexpr bool SortedByMnemonic() {
  for (std::size_t i = 1; i < std::size(kInstructionSet); ++i)
    if (!(kInstructionSet[i - 1].mnemonic < kInstructionSet[i].mnemonic)) return false;
  return true;
}
static_assert(SortedByMnemonic());

// InstructionNamed looks only among the mnemonics of the name's first letter (a handful, most of
// them told apart by their length): the assembler asks for every statement, labels included.
constexpr bool CapitalFirst() {
  for (const Instruction& row : kInstructionSet)
    if (row.mnemonic.empty() || row.mnemonic[0] < 'A' || row.mnemonic[0] > 'Z') return false;
  return true;
}
static_assert(CapitalFirst());

// kLetterStarts[k]: the first row whose mnemonic begins with letter k or a later one.
constexpr std::array<std::size_t, 27> MakeLetterStarts() {
  std::array<std::size_t, 27> starts{};
  std::size_t row = 0;
  // A letter without rows gets the same start as the next one, so its range is empty: A's four
  // rows give starts[0] = 0 and starts[1] = 4, and with no B row starts[2] is 4 too.
  for (std::size_t letter = 0; letter < 26; ++letter) {
    starts[letter] = row;
    while (row < std::size(kInstructionSet) &&
           static_cast<std::size_t>(kInstructionSet[row].mnemonic[0] - 'A') == letter)
      ++row;
  }
  starts[26] = row;
  return starts;
}

constexpr std::array<std::size_t, 27> kLetterStarts = MakeLetterStarts();
static_assert(kLetterStarts[26] == std::size(kInstructionSet));

constexpr std::array<Instruction, 64> MakeByOpcode() {
  std::array<Instruction, 64> table{};
  // CLEAR, 0xB4, lands in slot 45. Rows must differ in their upper six bits, or the later would
  // replace the earlier; slots without a row keep an empty mnemonic.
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
  // Must precede the subtraction below, which would otherwise index outside kLetterStarts; for Z,
  // letter + 1 is 26, the end entry.
  if (mnemonic.empty() || mnemonic[0] < 'A' || mnemonic[0] > 'Z') return nullptr;
  const auto letter = static_cast<std::size_t>(mnemonic[0] - 'A');
  for (std::size_t i = kLetterStarts[letter]; i < kLetterStarts[letter + 1]; ++i)
    if (kInstructionSet[i].mnemonic == mnemonic) return &kInstructionSet[i];
  return nullptr;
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
  // Padded never cuts, so the columns line up only while mnemonics stay within 6 characters, as
  // SHIFTL just does.
  std::string line = Padded(instruction.mnemonic, 6) + " | " + Padded(OperandPattern(instruction.form), 5) + " | " +
                     Padded(FormatText(instruction.format), 3) + " | ";
  line += kDigits[instruction.opcode >> 4];
  line += kDigits[instruction.opcode & 15];
  line += " | ";
  line += instruction.effect;
  return line;
}

std::string_view RegisterName(int number) {
  // The empty name at 7 keeps PC at 8 and SW at 9.
  static constexpr std::string_view kNames[] = {"A", "X", "L", "B", "S", "T", "F", "", "PC", "SW"};
  return number >= 0 && number < 10 ? kNames[number] : std::string_view{};
}
