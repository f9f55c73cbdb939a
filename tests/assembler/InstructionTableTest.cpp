// The instruction set is one table: the built-in operation table's text, the machine, the
// disassembler and the assembler's operand reader must agree with it, instruction by instruction.
#include <gtest/gtest.h>

#include <cstdio>

#include "AssemblerFixture.h"
#include "Disassembler.h"
#include "InstructionSet.h"
#include "Lookups.h"
#include "Machine.h"
#include "machine/MachineFixture.h"

namespace {

std::string Hex2(int v) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02X", v);
  return buf;
}

// A written operand of each kind and how the disassembler shows it back; a memory operand names
// TARGET, which follows the instruction.
struct FormSample {
  const char* written;
  const char* shown;
};

FormSample SampleOf(OperandForm form) {
  switch (form) {
    case OperandForm::Register: return {"S", "S"};
    case OperandForm::TwoRegisters: return {"S,T", "S,T"};
    case OperandForm::RegisterN: return {"T,5", "T,5"};
    case OperandForm::Number: return {"9", "9"};
    case OperandForm::Memory: return {"TARGET", ""};
    case OperandForm::None: break;
  }
  return {"", ""};
}

std::vector<std::uint8_t> HexBytes(std::string_view hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

}  // namespace

using InstructionTable = AssemblerFixture;

TEST_F(InstructionTable, SampleTextListsEveryInstructionAsTheTableWritesIt) {
  std::string text, error;
  ASSERT_TRUE(ReadWholeFile(SICXE_SOURCE_DIR "/examples/OPTABLE.txt", text, error)) << error;
  std::vector<std::string> rows;  // the rows with an operation code, in order
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    const std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    from = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line[0] != '#' && line.find("| -- |") == std::string::npos) rows.push_back(line);
  }
  std::vector<std::string> expected;
  for (const Instruction& i : Instructions()) expected.push_back(OpTableLine(i));
  EXPECT_EQ(rows, expected);
}

TEST_F(InstructionTable, BuiltInOperationTableHoldsEachInstruction) {
  int operations = 0;
  for (int row = 1; row <= OpRecordCount && !ws.OPtab.Cell(0, row).empty(); ++row)
    if (ws.OPtab.Cell(3, row) != "--") ++operations;
  EXPECT_EQ(operations, static_cast<int>(Instructions().size()));
  for (const Instruction& i : Instructions()) {
    SCOPED_TRACE(std::string(i.mnemonic));
    const int row = FindOpcode(ws, i.mnemonic);
    ASSERT_NE(row, 0);
    EXPECT_EQ(ws.OPtab.Cell(1, row), OperandPattern(i.form));
    EXPECT_EQ(ws.OPtab.Cell(2, row), FormatText(i.format));
    EXPECT_EQ(ws.OPtab.Cell(3, row), Hex2(i.opcode));
  }
}

TEST_F(InstructionTable, LookupsByOpcodeAndByNameGiveTheSameRow) {
  for (const Instruction& i : Instructions()) {
    SCOPED_TRACE(std::string(i.mnemonic));
    EXPECT_EQ(i.opcode & 3, 0);
    ASSERT_EQ(InstructionNamed(i.mnemonic), &i);
    for (int ni = 0; ni < 4; ++ni)
      EXPECT_EQ(InstructionFor(static_cast<std::uint8_t>(i.opcode | ni)).mnemonic, i.mnemonic);
  }
  EXPECT_EQ(InstructionNamed("+LDA"), nullptr);
  EXPECT_EQ(InstructionNamed("BYTE"), nullptr);
}

// Each instruction written with an operand of its kind: the assembler encodes it, the
// disassembler reads back the same mnemonic, length and operand.
TEST_F(InstructionTable, AssemblerAndDisassemblerAgreeOnEveryInstruction) {
  for (const Instruction& i : Instructions()) {
    SCOPED_TRACE(std::string(i.mnemonic));
    const FormSample sample = SampleOf(i.form);
    BothPasses(
        {"P START 0", std::string("  ") + std::string(i.mnemonic) + " " + sample.written, "TARGET WORD 7", "  END"});
    const std::vector<std::string> records = Lines(ws.ObjectWindow);
    ASSERT_GE(records.size(), 2u);
    ASSERT_EQ(records[1][0], 'T');
    ScriptedDevices devices;
    Machine machine(devices);
    const std::vector<std::uint8_t> bytes = HexBytes(records[1].substr(9));
    std::copy(bytes.begin(), bytes.end(), machine.Memory());
    const DecodedInstruction d = Disassemble(machine, 0);
    EXPECT_EQ(d.length, i.format);
    std::string shown = sample.shown;
    if (i.form == OperandForm::Memory) {
      char target[8];
      std::snprintf(target, sizeof target, "%06X", i.format);
      shown = target;
    }
    EXPECT_EQ(d.text, shown.empty() ? std::string(i.mnemonic) : std::string(i.mnemonic) + " " + shown);
  }
}

// The machine knows an opcode exactly when the table has it, and formats 1 and 2 only without
// the n and i bits.
TEST(InstructionTableMachine, RefusesExactlyTheBytesTheTableHasNoInstructionFor) {
  ScriptedDevices devices;
  Machine machine(devices);
  for (int b0 = 0; b0 < 256; ++b0) {
    SCOPED_TRACE(Hex2(b0));
    const Instruction& i = InstructionFor(static_cast<std::uint8_t>(b0));
    machine.ClearMemory();
    machine.Memory()[0x100] = static_cast<std::uint8_t>(b0);
    machine.Memory()[0x101] = 0x30;  // registers 3 and 0 for format 2; PC-relative for format 3
    machine.Reset(0x100);
    const StopReason stop = machine.Run(1);
    const bool refused = stop.kind == StopKind::Error && stop.message.find(Txt::InvalidOpcode) != std::string::npos;
    EXPECT_EQ(refused, i.mnemonic.empty() || (i.format < 3 && (b0 & 3) != 0)) << stop.message;
  }
}
