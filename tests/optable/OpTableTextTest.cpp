// The readable text that mkoptable turns into an operation-table file.
#include <gtest/gtest.h>

#include <string>

#include "OpTableText.h"
#include "TextTable.h"

namespace {

using namespace std::string_literals;

// The byte order mark has to be removed before the first line can be seen as a comment. Cells are
// trimmed, so "  LDA  " becomes "LDA" and the space before the line break is dropped. "FIX||1|C4|"
// has five cells, as the bar at the end opens an empty fifth one.
TEST(OpTableText, RowsFillTheTableInOrderSkippingCommentsAndBlankLines) {
  const std::string text =
      "\xEF\xBB\xBF# mnemonic | operands | format | opcode | effect\r\n"
      "\r\n"
      "  LDA  | m | 3/4 | 00 | A<-(m..m+2) \r\n"
      "FIX||1|C4|\n"
      "   # indented comment\n"
      "BASE | m | - | -- | \xEA\xB8\xB0\xEC\xA4\x80 base";  // UTF-8, no final line break
  TextTable table(5);
  std::string error;
  ASSERT_TRUE(ParseOpTableText(text, table, error)) << error;

  // The two Korean characters take six bytes in the UTF-8 text and four in the table, which holds
  // code page 949.
  const std::string expected[3][5] = {{"LDA", "m", "3/4", "00", "A<-(m..m+2)"},
                                      {"FIX", "", "1", "C4", ""},
                                      {"BASE", "m", "-", "--", "\xB1\xE2\xC1\xD8 base"}};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 5; ++col) EXPECT_EQ(table.Cell(col, row + 1), expected[row][col]) << row << "," << col;
  // Comments and blank lines use up no row, so the three data lines fill rows 1 to 3.
  EXPECT_EQ(table.Cell(0, 4), "");
}

TEST(OpTableText, Cp949TextIsTakenAsItIs) {
  const std::string text = "STA|m|3/4|0C|\xB1\xE2\xC1\xD8\n";  // not valid UTF-8
  TextTable table(5);
  std::string error;
  ASSERT_TRUE(ParseOpTableText(text, table, error)) << error;
  // These are the same four bytes that the UTF-8 spelling in the test above is converted to.
  EXPECT_EQ(table.Cell(4, 1), "\xB1\xE2\xC1\xD8");
}

TEST(OpTableText, KoreanEffectIsMeasuredInCodePageBytes) {
  // Ten Korean characters are 30 bytes of UTF-8 but 20 of code page 949: they fit.
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "\xEA\xB0\x80";
  TextTable table(5);
  std::string error;
  ASSERT_TRUE(ParseOpTableText("ADD|m|3/4|18|" + ten, table, error)) << error;
  EXPECT_EQ(table.Cell(4, 1).size(), 20u);
  // One more letter makes 21 bytes, over the field's 20. The parser refuses such text, whereas the
  // encoder would cut it.
  EXPECT_FALSE(ParseOpTableText("ADD|m|3/4|18|" + ten + "x", table, error));
}

struct BadText {
  const char* what;
  std::string text;
  // Matched as a substring, so a case can pin just the line number or the field name.
  std::string errorPart;
};

class OpTableTextRefuses : public testing::TestWithParam<BadText> {};

TEST_P(OpTableTextRefuses, WithAMessageAndLeavesTheTableAsItWas) {
  TextTable table(5);
  table.SetCell(0, 1, "KEEP");
  std::string error;
  EXPECT_FALSE(ParseOpTableText(GetParam().text, table, error));
  EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
  // The table must stay untouched even when good lines come first: the long-mnemonic case opens
  // with a valid ADD row, which would replace KEEP if rows were stored as they were parsed.
  EXPECT_EQ(table.Cell(0, 1), "KEEP");
  EXPECT_EQ(table.Cell(0, 2), "");
}

// Each line has five cells, with operands, format and effect empty. Names count from 0, so row n
// holds OP(n-1).
std::string Rows(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "OP" + std::to_string(i) + "|||00|\n";
  return text;
}

// Each length case is just past its field: 8 bytes for 7 in the mnemonic, 5 for 4 in the format, 3
// for 2 in the opcode, 21 for 20 in the effect. Line numbers in messages start at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpTableTextRefuses,
    testing::Values(BadText{"four cells", "LDA|m|3/4|00\n", "line 1: 4 cells"},
                    BadText{"six cells", "LDA|m|3/4|00|x|y\n", "line 1: 6 cells"},
                    BadText{"long mnemonic", "ADD|m|3/4|18|\nSHIFTLLL|r1,n|2|A4|\n", "line 2: mnemonic"},
                    BadText{"long operands", "LDA|r1,r2,n,m|3/4|00|\n", "operand pattern"},
                    BadText{"long format", "LDA|m|3/4/5|00|\n", "format"},
                    BadText{"long opcode", "LDA|m|3/4|000|\n", "opcode"},
                    BadText{"long effect", "LDA|m|3/4|00|123456789012345678901\n", "effect"},
                    BadText{"character outside code page 949", "LDA|m|3/4|00|\xF0\x9F\x98\x80\n", "code page 949"},
                    BadText{"hundred rows", Rows(100), "line 100: more than 99 rows"}),
    [](const testing::TestParamInfo<BadText>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Counterpart of the hundred-row case: 99 is the last count accepted, and row 99 holds OP98.
TEST(OpTableText, NinetyNineRowsFit) {
  TextTable table(5);
  std::string error;
  ASSERT_TRUE(ParseOpTableText(Rows(99), table, error)) << error;
  EXPECT_EQ(table.Cell(0, 99), "OP98");
}

}  // namespace
