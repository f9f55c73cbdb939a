/*
 * Checks hexadecimal arithmetic, number parsing and the small text helpers against tables of
 * inputs and expected texts. HexCalc takes a Workspace because an empty operand is reported there
 * as an error line while a text still comes back; an operand that cannot be converted leaves by a
 * ConversionError instead and adds nothing to the error count. The cases of one HexCalc test share
 * a workspace, so the counts checked at its end cover the whole table.
 */
#include <gtest/gtest.h>

#include <string>

#include "ConversionError.h"
#include "HexText.h"
#include "Texts.h"
#include "Workspace.h"
#include "optable/RecordingPlatform.h"

namespace {

struct HexCase {
  const char* a;
  char op;
  const char* b;
  const char* result;
};

TEST(HexCalc, WidthCarryAndWrapRules) {
  // The wider operand sets the least number of digits: 100 + 0000 gives 0100. A sum may outgrow it
  // (FFFF + 1 is 10000), but a negative difference keeps just that many low digits: 0003 - 0005 is
  // FFFFFFFE in 32 bits and reads FFFE. Sums wrap at 32 bits, so FFFFFFFF + 1 is eight zeros.
  // Seventeen digits are past the padding limit of sixteen, which leaves a bare 2.
  const HexCase cases[] = {
      {"0000", '+', "3", "0003"},
      {"0003", '-', "0005", "FFFE"},
      {"FFFF", '+', "1", "10000"},
      {"ffff", '+', "1", "10000"},
      {"100", '+', "0000", "0100"},
      {"12345", '+', "0000", "12345"},
      {"1000", '-', "0FF0", "0010"},
      {"1000", '-', "2000", "F000"},
      {"9", '+', "9", "12"},
      {"0", '-', "1", "F"},
      {"3", '+', "3", "6"},
      {"7FFFFFFF", '+', "1", "80000000"},
      {"FFFFFFFF", '+', "1", "00000000"},
      {"000000001", '+', "1", "000000002"},
      {"00000000000000001", '+', "1", "2"},
      {"abc", '+', "1", "ABD"},
  };
  RecordingPlatform platform;
  Workspace ws(platform);
  for (const HexCase& c : cases) {
    EXPECT_EQ(HexCalc(ws, c.a, c.b, c.op), c.result) << c.a << c.op << c.b;
  }
  EXPECT_EQ(ws.ErrorCount, 0);
  EXPECT_EQ(ws.MessageWindow.Count(), 0u);
}

TEST(HexCalc, EmptyOperandIsAnErrorLineAndGivesZero) {
  RecordingPlatform platform;
  Workspace ws(platform);
  ws.SrcLineNo = 4;
  EXPECT_EQ(HexCalc(ws, "", "3", '+'), "0");
  EXPECT_EQ(HexCalc(ws, "0010", "", '-'), "0");
  ASSERT_EQ(ws.MessageWindow.Count(), 2u);
  // Both operands follow the text with a question mark between them, whether the operator was plus
  // or minus; the empty one leaves nothing on its side.
  EXPECT_EQ(ws.MessageWindow.ReadLine(0),
            "Error 5" + std::string(Txt::LineSuffix) + " hex " + std::string(Txt::HexCalcError.substr(5)) + "?3");
  EXPECT_EQ(ws.MessageWindow.ReadLine(1),
            "Error 5" + std::string(Txt::LineSuffix) + std::string(Txt::HexCalcError) + "0010?");
  EXPECT_EQ(ws.ErrorCount, 2);
}

TEST(HexCalc, OperandThatIsNotHexThrowsNamingTheConvertedText) {
  // The prefix 0x goes before the operand as it stands, which is why 0x10 is quoted as 0x0x10 and
  // why the space of " 10" is no longer a leading one. 123456789 needs more than 32 bits, while
  // the nine digits of 000000001 pass because leading zeros do not count.
  struct {
    const char* a;
    const char* b;
    const char* message;
  } cases[] = {
      {"123456789", "1", "'0x123456789' is not a valid integer value"},
      {" 10", "1", "'0x 10' is not a valid integer value"},
      {"0x10", "1", "'0x0x10' is not a valid integer value"},
      {"10 ", "1", "'0x10 ' is not a valid integer value"},
      {"10", "G", "'0xG' is not a valid integer value"},
      {"Z", "G", "'0xZ' is not a valid integer value"},  // a is converted first
  };
  RecordingPlatform platform;
  Workspace ws(platform);
  for (const auto& c : cases) {
    try {
      HexCalc(ws, c.a, c.b, '+');
      ADD_FAILURE() << "no error for " << c.a << " + " << c.b;
    } catch (const ConversionError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(ws.ErrorCount, 0);
}

TEST(TextToInt, AcceptedForms) {
  // Hexadecimal forms may fill all 32 bits and are read as two's complement, so 0xFFFFFFFF is -1;
  // decimal forms must lie in the signed range.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"0", 0},
      {"007", 7},
      {"X10", 16},
      {"x10", 16},
      {"$10", 16},
      {"0x10", 16},
      {"0X1A", 26},
      {"-5", -5},
      {"+5", 5},
      {"  12", 12},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"0xFFFFFFFF", -1},
      {"0x80000000", INT32_MIN},
      {"$0000000000ff", 255},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(TextToInt(text), value) << text;
}

TEST(TextToInt, RejectedFormsCarryTheWholeText) {
  // Leading spaces are skipped, but a leading tab or a trailing space is not. A sign goes with
  // decimal digits alone, and a prefix or sign without digits is no number.
  const char* cases[] = {"",  " ",          "12 ",         "\t12",        "-$5", "0x",   "$",   "X",   "+",
                         "-", "2147483648", "-2147483649", "0x100000000", "1A",  "0x1G", "--5", "+-5", "\xB0\xA1"};
  for (const char* text : cases) {
    try {
      TextToInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

TEST(ToHexText, DigitsAndPadding) {
  // The width is a minimum: all eight digits of -2 stay, where HexCalc would cut them to its
  // operands' width.
  EXPECT_EQ(ToHexText(-2, 4), "FFFFFFFE");
  EXPECT_EQ(ToHexText(255, 4), "00FF");
  EXPECT_EQ(ToHexText(0, 0), "0");
  EXPECT_EQ(ToHexText(1, 16), "0000000000000001");
  // A width above 16 is not lowered to 16; it turns padding off.
  EXPECT_EQ(ToHexText(1, 17), "1");
  EXPECT_EQ(ToDecText(-42), "-42");
  EXPECT_EQ(ToDecText(0), "0");
  EXPECT_EQ(RepeatChar('*', 3), "***");
  EXPECT_EQ(RepeatChar('*', 0), "");
  EXPECT_EQ(RepeatChar('*', -1), "");
}

TEST(TextPrimitives, FieldEnd) {
  // The result is the position, counted from 1, of the first space or tab, or one past the end
  // when there is none. The field's length is therefore the result minus 1, which gives 0 for an
  // empty line.
  EXPECT_EQ(FieldEnd("LDA BUFFER"), 4);
  EXPECT_EQ(FieldEnd("LDA\t BUFFER"), 4);
  EXPECT_EQ(FieldEnd("RSUB"), 5);
  EXPECT_EQ(FieldEnd(""), 1);
  EXPECT_EQ(FieldEnd(std::string(119, 'A') + "   "), 120);
  EXPECT_EQ(FieldEnd("A\tB C"), 2);
}

TEST(TextPrimitives, TextPart) {
  // Positions count from 1. A start below 1 is moved to 1 without shortening the count, so -3 with
  // 2 still gives AB; a count past the end is cut to what is there.
  const struct {
    const char* t;
    long long start, count;
    const char* result;
  } cases[] = {
      {"ABCDE", 2, 3, "BCD"}, {"ABCDE", 0, 2, "AB"}, {"ABCDE", -3, 2, "AB"},
      {"ABCDE", 4, 10, "DE"}, {"ABCDE", 6, 1, ""},   {"ABCDE", 2, 0, ""},
      {"ABCDE", 2, -1, ""},   {"", 0, 5, ""},        {"", 1, 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TextPart(c.t, c.start, c.count), c.result) << c.t << c.start << c.count;
}

TEST(TextPrimitives, TextPosAndTrim) {
  EXPECT_EQ(TextPos("BUFEND-BUFFER", "-"), 7);
  EXPECT_EQ(TextPos("abc", "B"), 0);
  EXPECT_EQ(TextPos("abc", ""), 0);
  EXPECT_EQ(TextPos("", "a"), 0);
  EXPECT_EQ(TrimText(" \t\r\nLDA\t\r\n "), "LDA");
  EXPECT_EQ(TrimText("\x01\x1F"), "");
  EXPECT_EQ(TrimText("\t\xB0\xA1"), "\xB0\xA1");  // a trailing Korean character stays whole
  // Bytes of 80 and above must be compared as unsigned: as signed characters they would be below
  // the space and be trimmed.
  EXPECT_EQ(TrimText("\xA0 x \xA0"), "\xA0 x \xA0");
}

}  // namespace
