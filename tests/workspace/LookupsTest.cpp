/*
 * Checks how the symbol, opcode, literal and modification tables are filled and searched. A lookup
 * answers with a row number, and 0 means absent because row 0 holds the titles. The symbol,
 * literal and modification counts name the next free row, so the rows expected here follow from
 * the order of the Add calls. Nine registers and a spare row come first in SYMtab, which puts the
 * first label in row 11.
 */
#include <gtest/gtest.h>

#include "Lookups.h"
#include "Texts.h"
#include "Workspace.h"
#include "optable/RecordingPlatform.h"

namespace {

class Lookups : public ::testing::Test {
 protected:
  RecordingPlatform platform;
  Workspace ws{platform};
  void SetUp() override {
    // ClearWorkspace leaves the operation table alone, so its title row, which the opcode test
    // relies on, is written separately.
    ClearWorkspace(ws);
    InitOpTabHeader(ws);
  }
};

TEST_F(Lookups, RegisterNamesAndTheSpareRowAreSymbols) {
  EXPECT_EQ(FindSymbol(ws, "X"), 2);
  // A register's row holds its number in the column where a label's row holds its address.
  EXPECT_EQ(ws.SYMtab.Cell(1, 2), "1");
  EXPECT_EQ(FindSymbol(ws, "SW"), 9);
  // The spare row's name is empty, so a search for an empty name stops there.
  EXPECT_EQ(FindSymbol(ws, ""), 10);
  EXPECT_EQ(FindSymbol(ws, "x"), 0);
}

TEST_F(Lookups, ALabelMayTakeARegistersNameOnce) {
  // The label is the symbol from then on; the register's row stays for format 2 and BASE.
  ws.LocCtr = "0030";
  int row = 11;
  for (const char* reg : {"A", "X", "L", "B", "S", "T", "F", "PC", "SW"}) {
    // Taken before the label is added: afterwards FindSymbol answers with the label's row.
    const int registerRow = FindSymbol(ws, reg);
    AddSymbol(ws, reg);
    EXPECT_EQ(FindSymbol(ws, reg), row) << reg;
    EXPECT_EQ(FindRegister(ws, reg), registerRow) << reg;
    // The second time the name belongs to a label and not just to a register, so it is a
    // duplicate.
    AddSymbol(ws, reg);
    ASSERT_EQ(ws.MessageWindow.Count(), 1u) << reg;
    EXPECT_EQ(ws.MessageWindow.ReadLine(0),
              "Error 1" + std::string(Txt::LineSuffix) + std::string(Txt::DuplicateLabel) + reg);
    // Emptying the log lets the next register expect one message at index 0 again.
    ws.MessageWindow.Clear();
    ++row;
  }
  EXPECT_EQ(ws.SymCount, 20);
  EXPECT_EQ(FindRegister(ws, "LOOP"), 0);
  EXPECT_EQ(FindRegister(ws, ""), 0);
}

TEST_F(Lookups, DuplicateLabelKeepsTheFirstDefinition) {
  ws.LocCtr = "1000";
  AddSymbol(ws, "LOOP");
  ws.LocCtr = "2000";
  ws.SrcLineNo = 6;
  AddSymbol(ws, "LOOP");
  AddSymbol(ws, "loop");  // case matters: another label
  EXPECT_EQ(ws.ErrorCount, 1);
  EXPECT_EQ(ws.MessageWindow.ReadLine(0),
            "Error 7" + std::string(Txt::LineSuffix) + std::string(Txt::DuplicateLabel) + "LOOP");
  EXPECT_EQ(ws.SYMtab.Cell(1, FindSymbol(ws, "LOOP")), "1000");
  EXPECT_EQ(FindSymbol(ws, "loop"), 12);
  // Rows 11 and 12 are taken; the refused duplicate used none.
  EXPECT_EQ(ws.SymCount, 13);
}

TEST_F(Lookups, SymbolsPastTheShownRowsAreFound) {
  for (int i = 0; i < 95; ++i) {
    ws.LocCtr = std::to_string(1000 + i);
    AddSymbol(ws, "S" + std::to_string(i));
  }
  // The labels fill rows 11 to 105, so S94 is in row 11 + 94 with address 1000 + 94.
  EXPECT_EQ(FindSymbol(ws, "S94"), 105);
  EXPECT_EQ(ws.SYMtab.Cell(1, 105), "1094");
}

TEST_F(Lookups, FindOpcodeIsExactAndTheTitleRowCountsAsAbsent) {
  ws.OPtab.SetCell(0, 1, "LDA");
  ws.OPtab.SetCell(0, 2, "STA");
  EXPECT_EQ(FindOpcode(ws, "STA"), 2);
  EXPECT_EQ(FindOpcode(ws, "sta"), 0);
  EXPECT_EQ(FindOpcode(ws, "LDX"), 0);
  EXPECT_EQ(FindOpcode(ws, std::string(Txt::OpTitleMnemonic)), 0);
  ws.OPtab.SetCell(0, 5, std::string(Txt::OpTitleMnemonic));
  // Row 0 matches first and its number reads as absent, so the same text in row 5 is not reported.
  EXPECT_EQ(FindOpcode(ws, std::string(Txt::OpTitleMnemonic)), 0);
  EXPECT_EQ(FindOpcode(ws, ""), 3);  // the first row the table leaves empty
  for (int row = 3; row < 60; ++row) ws.OPtab.SetCell(0, row, "M" + std::to_string(row));
  EXPECT_EQ(FindOpcode(ws, ""), 60);
  for (int row = 60; row < 100; ++row) ws.OPtab.SetCell(0, row, "M" + std::to_string(row));
  // Rows 1 to 99 are now filled, and the next empty row lies outside the searched range.
  EXPECT_EQ(FindOpcode(ws, ""), 0);
  ws.OPtab.SetCell(0, 100, "BEYOND");  // past OpTabRows
  EXPECT_EQ(FindOpcode(ws, "BEYOND"), 0);
}

TEST_F(Lookups, LiteralsAreEnteredOnceAsWritten) {
  AddLiteral(ws, "=C'EOF'", "0010", "454F46");
  AddLiteral(ws, "=C'EOF'", "0020", "FFFFFF");
  AddLiteral(ws, "=X'5'", "0030", "5");
  AddLiteral(ws, "=X'05'", "0030", "05");
  // The count starts at 1 and three spellings were entered: =X'5' and =X'05' are separate
  // literals, while the repeated =C'EOF' keeps its first address and value.
  EXPECT_EQ(ws.LitCount, 4);
  EXPECT_EQ(FindLiteral(ws, "=C'EOF'"), 1);
  EXPECT_EQ(ws.LTtab.Cell(1, 1), "0010");
  EXPECT_EQ(ws.LTtab.Cell(2, 1), "454F46");
  EXPECT_EQ(FindLiteral(ws, "=X'05'"), 3);
  EXPECT_EQ(FindLiteral(ws, "=x'05'"), 0);
}

TEST_F(Lookups, ModRowsAreAppendedInOrderWithoutChecks) {
  AddModRecord(ws, "0007", "05", "");
  AddModRecord(ws, "0007", "05", "");
  EXPECT_EQ(ws.ModCount, 3);
  EXPECT_EQ(ws.MRtab.Cell(0, 2), "0007");
  EXPECT_EQ(ws.MRtab.Cell(1, 2), "05");
}

}  // namespace
