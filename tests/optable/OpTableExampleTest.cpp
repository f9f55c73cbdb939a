// The shipped examples/OPTABLE.tab: made from examples/OPTABLE.txt, and holding the whole
// SIC/XE instruction set and the directives the passes know by name.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "AtomicFile.h"
#include "OpTableFile.h"
#include "OpTableText.h"
#include "TextTable.h"

namespace {

// EXPECT_TRUE is used because gtest's ASSERT macros return without a value and so cannot stand in
// a function that returns a string. After a failed read the caller still gets whatever is in
// bytes, with the failure already recorded.
std::string ReadExample(const char* name) {
  std::string bytes, error;
  EXPECT_TRUE(ReadWholeFile(std::string(SICXE_SOURCE_DIR) + "/examples/" + name, bytes, error)) << error;
  return bytes;
}

// Columns 0 to 4 hold mnemonic, operands, format, opcode and effect. If the parser refuses the
// text, its message is recorded as a failure and the table is returned all the same.
TextTable ParsedExample() {
  TextTable table(5);
  std::string error;
  EXPECT_TRUE(ParseOpTableText(ReadExample("OPTABLE.txt"), table, error)) << error;
  return table;
}

TEST(OpTableExample, CommittedFileIsWhatTheWriterMakesFromTheText) {
  const std::string committed = ReadExample("OPTABLE.tab");
  // The size is asserted first, so a truncated or overlong file is reported as a wrong size before
  // any bytes are compared.
  ASSERT_EQ(committed.size(), static_cast<std::size_t>(OpFileSize));
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two binary images.
  EXPECT_TRUE(committed == EncodeOpTable(ParsedExample()))
      << "examples/OPTABLE.tab is stale: run mkoptable examples/OPTABLE.txt examples/OPTABLE.tab";
}

TEST(OpTableExample, HoldsEveryInstructionWithItsFormatAndOpcode) {
  // The SIC/XE instruction set: mnemonic, format, opcode.
  const std::map<std::string, std::pair<std::string, std::string>> instructions = {
      {"ADD", {"3/4", "18"}},  {"ADDF", {"3/4", "58"}}, {"ADDR", {"2", "90"}},    {"AND", {"3/4", "40"}},
      {"CLEAR", {"2", "B4"}},  {"COMP", {"3/4", "28"}}, {"COMPF", {"3/4", "88"}}, {"COMPR", {"2", "A0"}},
      {"DIV", {"3/4", "24"}},  {"DIVF", {"3/4", "64"}}, {"DIVR", {"2", "9C"}},    {"FIX", {"1", "C4"}},
      {"FLOAT", {"1", "C0"}},  {"HIO", {"1", "F4"}},    {"J", {"3/4", "3C"}},     {"JEQ", {"3/4", "30"}},
      {"JGT", {"3/4", "34"}},  {"JLT", {"3/4", "38"}},  {"JSUB", {"3/4", "48"}},  {"LDA", {"3/4", "00"}},
      {"LDB", {"3/4", "68"}},  {"LDCH", {"3/4", "50"}}, {"LDF", {"3/4", "70"}},   {"LDL", {"3/4", "08"}},
      {"LDS", {"3/4", "6C"}},  {"LDT", {"3/4", "74"}},  {"LDX", {"3/4", "04"}},   {"LPS", {"3/4", "D0"}},
      {"MUL", {"3/4", "20"}},  {"MULF", {"3/4", "60"}}, {"MULR", {"2", "98"}},    {"NORM", {"1", "C8"}},
      {"OR", {"3/4", "44"}},   {"RD", {"3/4", "D8"}},   {"RMO", {"2", "AC"}},     {"RSUB", {"3/4", "4C"}},
      {"SHIFTL", {"2", "A4"}}, {"SHIFTR", {"2", "A8"}}, {"SIO", {"1", "F0"}},     {"SSK", {"3/4", "EC"}},
      {"STA", {"3/4", "0C"}},  {"STB", {"3/4", "78"}},  {"STCH", {"3/4", "54"}},  {"STF", {"3/4", "80"}},
      {"STI", {"3/4", "D4"}},  {"STL", {"3/4", "14"}},  {"STS", {"3/4", "7C"}},   {"STSW", {"3/4", "E8"}},
      {"STT", {"3/4", "84"}},  {"STX", {"3/4", "10"}},  {"SUB", {"3/4", "1C"}},   {"SUBF", {"3/4", "5C"}},
      {"SUBR", {"2", "94"}},   {"SVC", {"2", "B0"}},    {"TD", {"3/4", "E0"}},    {"TIO", {"1", "F8"}},
      {"TIX", {"3/4", "2C"}},  {"TIXR", {"2", "B8"}},   {"WD", {"3/4", "DC"}},
  };
  ASSERT_EQ(instructions.size(), 59u);
  const char* directives[] = {"START", "END",    "BYTE", "WORD", "RESB",  "RESW",   "EQU",   "LTORG",
                              "BASE",  "NOBASE", "ORG",  "USE",  "CSECT", "EXTDEF", "EXTREF", "MACRO",
                              "MEND",  "SET",    "IF",   "ELSE", "ENDIF", "WHILE",  "ENDW",  "RESF"};

  TextTable table(5);
  // Decoding the binary file checks it against literal values. A wrong opcode in the text that was
  // carried faithfully into the table would pass the test above but fail here.
  DecodeOpTable(ReadExample("OPTABLE.tab"), table);
  int used = 0;
  for (int row = 1; row <= OpRecordCount; ++row)
    if (!table.Cell(0, row).empty()) ++used;
  // 59 instructions and 24 directives make 83. As the loops below find each of these distinct
  // names, the count also rules out duplicate or extra named rows.
  EXPECT_EQ(used, 83);

  for (const auto& [mnemonic, expected] : instructions) {
    const int row = table.FirstRowNamed(mnemonic, 1, OpRecordCount + 1);
    // A result of 0 means not found. Going on would compare the cells of row 0, so the test stops
    // at the first missing name.
    ASSERT_NE(row, 0) << mnemonic;
    EXPECT_EQ(table.Cell(2, row), expected.first) << mnemonic;
    EXPECT_EQ(table.Cell(3, row), expected.second) << mnemonic;
  }
  for (const char* name : directives) {
    const int row = table.FirstRowNamed(name, 1, OpRecordCount + 1);
    ASSERT_NE(row, 0) << name;
    // Directives carry two dashes where an instruction has its hexadecimal opcode.
    EXPECT_EQ(table.Cell(3, row), "--") << name;
  }
}

}  // namespace
