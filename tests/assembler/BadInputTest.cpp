// Sources and tables nobody meant to write: the passes finish, or end with a conversion error,
// and never crash or hang.
#include <random>
#include <string>

#include "AssemblerFixture.h"
#include "ConversionError.h"
#include "Lookups.h"
#include "Texts.h"

namespace {

using BadInput = AssemblerFixture;

// Both passes as the window runs them: the conversion error is the one way out.
void AssembleAsTheWindowDoes(Workspace& ws) {
  try {
    AssemblePass1(ws);
    if (ws.Pass1Ok) AssemblePass2(ws);
  } catch (const ConversionError&) {
  }
}

TEST_F(BadInput, RandomBytesAndNulBytes) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(static_cast<std::size_t>(random() % 400), '\0');
    for (char& c : bytes) c = static_cast<char>(random() % (round % 2 ? 256 : 8));
    ws.EditWindow.SetText(bytes);
    AssembleAsTheWindowDoes(ws);
  }
  SUCCEED() << "no crash";
  // NUL is a control character like the tab: trimmed away around a statement.
  ws.EditWindow.SetText(std::string("P START 0\n\0\0\0 RSUB\0\n END\n", 25));
  AssemblePass1(ws);
  EXPECT_TRUE(ws.Pass1Ok);
  EXPECT_EQ(ws.ProgLength, "0003");
}

TEST_F(BadInput, HundredThousandCharacterLinesAreReadCut) {
  Source({"P START 0", std::string(100000, 'A'), " LDA =C'" + std::string(100000, 'Z') + "'", " END"});
  AssembleAsTheWindowDoes(ws);
  // The long label stands alone and names the location; the cut literal loses its closing quote
  // and is refused.
  EXPECT_EQ(ws.ErrorCount, 1);
  EXPECT_EQ(ws.MessageWindow.ReadLine(0),
            "Error 3" + std::string(Txt::LineSuffix) + std::string(Txt::LiteralFormatError));
  EXPECT_EQ(ws.LitCount, 1);
  EXPECT_LE(ws.InterWindow.FullLine(0).size(), 4096u);
}

TEST_F(BadInput, TwentyThousandLabels) {
  ws.EditWindow.Append("P START 0");
  for (int i = 0; i < 20000; ++i) ws.EditWindow.Append("L" + std::to_string(i) + " RESB 1");
  ws.EditWindow.Append(" LDA L19999");
  ws.EditWindow.Append(" LDA L0");
  ws.EditWindow.Append(" END");
  AssembleAsTheWindowDoes(ws);
  ASSERT_TRUE(ws.Pass1Ok);
  EXPECT_EQ(ws.SymCount, 11 + 1 + 20000);
  EXPECT_EQ(ws.SYMtab.Cell(1, FindSymbol(ws, "L19999")), "4E1F");
  // L0 lies too far behind for PC-relative addressing and there is no base: direct addressing.
  EXPECT_EQ(ws.MessageWindow.Count(), 0u);
  EXPECT_EQ(Lines(ws.ObjectWindow).at(1), "T004E2006032FFC030000");
  EXPECT_EQ(Lines(ws.ObjectWindow).back(), "E000000");
}

TEST_F(BadInput, TableWithoutDirectives) {
  for (int row = 1; row < 100; ++row)
    if (ws.OPtab.Cell(3, row) == "--") ws.OPtab.SetCell(0, row, "");
  Source({"COPY START 1000", " LDA #3", " END COPY", " RSUB"});
  AssembleAsTheWindowDoes(ws);
  // START after a label is still START; an indented END is the directive the passes know,
  // whatever the table lists: the RSUB behind it is a statement after END, not counted.
  EXPECT_EQ(ws.StartAddr, "1000");
  EXPECT_EQ(ws.ErrorCount, 1);
  EXPECT_EQ(ws.MessageWindow.ReadLine(0),
            "Error 4" + std::string(Txt::LineSuffix) + std::string(Txt::StatementAfterEnd) + "RSUB");
  EXPECT_EQ(ws.ProgLength, "0003");
}

TEST_F(BadInput, EmptyTable) {
  ws.OPtab.Clear();
  InitOpTabHeader(ws);
  Source({"P START 0", " LDA #3", " END"});
  AssembleAsTheWindowDoes(ws);
  // The indented unknown LDA is named; END is known to the passes without the table.
  EXPECT_EQ(Lines(ws.MessageWindow).at(0),
            "Error 2" + std::string(Txt::LineSuffix) + std::string(Txt::InvalidOpcode) + "LDA");
  EXPECT_EQ(ws.ErrorCount, 1);
  EXPECT_FALSE(ws.Pass1Ok);
}

}  // namespace
