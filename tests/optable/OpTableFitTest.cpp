// Cells longer than their field are cut where a character ends before the table is written.
#include <gtest/gtest.h>

#include <string>

#include "OpTableFile.h"
#include "TextTable.h"

namespace {

const std::string kGa = "\xB0\xA1";  // one Korean character, two bytes

struct FitCase {
  const char* name;
  int column;
  std::string cell;
  std::string kept;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, CutsAtACharacterBoundary) {
  TextTable table(5);
  table.SetCell(GetParam().column, 9, GetParam().cell);
  const bool cut = GetParam().cell != GetParam().kept;
  EXPECT_EQ(FitOpTableCells(table), cut ? 1 : 0);
  EXPECT_EQ(table.Cell(GetParam().column, 9), GetParam().kept);
  TextTable back(5);
  DecodeOpTable(EncodeOpTable(table), back);
  EXPECT_EQ(back.Cell(GetParam().column, 9), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Table, Fit,
                         testing::Values(FitCase{"ascii_cut_at_the_width", 0, "ABCDEFGH", "ABCDEFG"},
                                         FitCase{"fits", 0, "ABCDEFG", "ABCDEFG"},
                                         FitCase{"korean_would_be_split", 4, std::string(19, 'x') + kGa,
                                                 std::string(19, 'x')},
                                         FitCase{"korean_format_field", 2, "3" + kGa + kGa, "3" + kGa},
                                         // Half a character read from a file fits its field and is kept byte for byte.
                                         FitCase{"half_character_from_a_file_stays", 4, std::string(19, 'x') + "\xB0",
                                                 std::string(19, 'x') + "\xB0"}),
                         [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(Fit, ElevenKoreanCharactersKeepTen) {
  std::string eleven, ten;
  for (int i = 0; i < 11; ++i) eleven += kGa;
  for (int i = 0; i < 10; ++i) ten += kGa;
  TextTable table(5);
  table.SetCell(4, 99, eleven);
  EXPECT_EQ(FitOpTableCells(table), 1);
  EXPECT_EQ(table.Cell(4, 99), ten);
}

}  // namespace
