#include <string>

#include "AssemblerFixture.h"
#include "ConversionError.h"
#include "Encode.h"
#include "Lookups.h"
#include "Texts.h"

namespace {

class Encode : public AssemblerFixture {
 protected:
  void Define(const std::string& name, const std::string& address) {
    ws.LocCtr = address;
    AddSymbol(ws, name);
  }
  void SetBase(const std::string& value) { ws.SYMtab.SetCell(2, FindSymbol(ws, "B"), value); }
  // Encodes one statement; the code, or "dropped: <error line>" when it is rejected.
  std::string Code(const std::string& op, const std::string& operand, const std::string& loc) {
    ws.CurOpcode = op;
    ws.CurOperand = operand;
    ws.LocCtr = loc;
    ws.MessageWindow.Clear();
    if (!EncodeInstruction(ws)) return "dropped: " + ws.MessageWindow.ReadLine(0);
    return ws.CurObjCode;
  }
  std::string Dropped(std::string_view message, const std::string& subject) {
    return "dropped: Error 1" + std::string(Txt::LineSuffix) + std::string(message) + subject;
  }
};

TEST_F(Encode, TextbookInstructions) {
  Define("RETADR", "0030");
  Define("LENGTH", "0033");
  Define("CLOOP", "0006");
  Define("BUFFER", "0036");
  Define("RDREC", "1036");
  SetBase("0033");
  const struct {
    const char *op, *operand, *loc, *code;
  } cases[] = {
      {"STL", "RETADR", "0000", "17202D"},
      {"LDB", "#LENGTH", "0003", "69202D"},
      {"J", "CLOOP", "0017", "3F2FEC"},
      {"STCH", "BUFFER,X", "105D", "57C003"},
      {"+JSUB", "RDREC", "0006", "4B101036"},
      {"+LDT", "#4096", "0010", "75101000"},
      {"LDA", "#3", "0020", "010003"},
      {"RSUB", "", "0000", "4F0000"},
      {"J", "@RETADR", "002A", "3E2003"},
      {"CLEAR", "X", "0000", "B410"},
      {"COMPR", "A,S", "0000", "A004"},
      {"TIXR", "T", "0000", "B850"},
      {"FIX", "", "0000", "C4"},
      {"FIX", "ignored", "0000", "C4"},
      {"BASE", "LENGTH", "0000", ""},
      {"+BASE", "LENGTH", "0000", ""},
      {"RMO", "S,A", "0000", "AC40"},
      {"COMPR", "a, s", "0000", "A004"},
      {"STCH", "BUFFER, x", "105D", "57C003"},
      {"RMO", "PC,SW", "0000", "AC89"},
  };
  for (const auto& c : cases) EXPECT_EQ(Code(c.op, c.operand, c.loc), c.code) << c.op << " " << c.operand;
  ASSERT_EQ(ws.ModCount, 2);
  EXPECT_EQ(ws.MRtab.Cell(0, 1), "0007");
  EXPECT_EQ(ws.MRtab.Cell(1, 1), "05");
  EXPECT_EQ(ws.MRtab.Cell(2, 1), "");
}

TEST_F(Encode, PcRelativeRangeAndBaseFallback) {
  // The next instruction is at 1003: targets at distance 07FF and F800 are PC-relative,
  // 0800 and F7FF (-2049) fall back to the base.
  Define("FWD_MAX", "1802");
  Define("FWD_OUT", "1803");
  Define("BACK_MAX", "0803");
  Define("BACK_OUT", "0802");
  SetBase("1000");
  EXPECT_EQ(Code("LDA", "FWD_MAX", "1000"), "0327FF");
  EXPECT_EQ(Code("LDA", "FWD_OUT", "1000"), "034803");
  SetBase("0800");
  EXPECT_EQ(Code("LDA", "BACK_MAX", "1000"), "032800");
  EXPECT_EQ(Code("LDA", "BACK_OUT", "1000"), "034002");
}

TEST_F(Encode, PcRelativeAboveFFFF) {
  Define("NEAR", "10010");
  EXPECT_EQ(Code("J", "NEAR", "10000"), "3F200D");
  EXPECT_EQ(Code("J", "NEAR", "FFF0"), "3F201D");
}

TEST_F(Encode, NeitherPcNorBaseRelative) {
  // Direct addressing up to FFF; then, for simple addressing, the SIC form up to 7FFF. A program
  // that starts at an address of its own is loaded there: no modification row.
  ws.StartAddr = "1000";
  Define("LOW", "0FFF");
  Define("FAR", "3000");
  Define("TOP", "7FFF");
  Define("BEYOND", "8000");
  EXPECT_EQ(Code("LDA", "LOW", "2000"), "030FFF");
  EXPECT_EQ(Code("LDA", "FAR", "0000"), "003000");  // no base set
  SetBase("1000");
  EXPECT_EQ(Code("LDA", "FAR,X", "0000"), "00B000");  // 2000 past the base
  EXPECT_EQ(Code("STA", "TOP", "0000"), "0C7FFF");
  EXPECT_EQ(Code("STA", "BEYOND", "0000"), Dropped(Txt::AddressOutOfRange, "BEYOND"));
  EXPECT_EQ(Code("LDA", "@FAR", "0000"), Dropped(Txt::AddressOutOfRange, "@FAR"));  // SIC has no indirection
  // The base-relative edge: a displacement of exactly 4095 from the base.
  SetBase("0000");
  EXPECT_EQ(Code("LDA", "LOW", "2000"), "034FFF");
  EXPECT_EQ(ws.ModCount, 1);
}

TEST_F(Encode, DirectAndSicFormInARelocatableProgram) {
  // START 0: the direct field moves with the program by a modification row of its 12 bits, at the
  // byte after the operation code; the SIC form's 15 bits no record can name.
  Define("LOW", "0FFF");
  Define("FAR", "3000");
  EXPECT_EQ(Code("LDA", "LOW", "2000"), "030FFF");
  EXPECT_EQ(Code("LDA", "LOW,X", "2000"), "038FFF");
  EXPECT_EQ(Code("LDA", "FAR", "0000"), Dropped(Txt::SicFormNotRelocatable, "FAR"));
  EXPECT_EQ(Code("LDA", "FAR,X", "0000"), Dropped(Txt::SicFormNotRelocatable, "FAR,X"));
  EXPECT_EQ(Code("LDA", "@FAR", "0000"), Dropped(Txt::AddressOutOfRange, "@FAR"));
  ASSERT_EQ(ws.ModCount, 3);
  EXPECT_EQ(ws.MRtab.Cell(0, 1), "2001");
  EXPECT_EQ(ws.MRtab.Cell(1, 1), "03");
  EXPECT_EQ(ws.MRtab.Cell(2, 1), "");
  EXPECT_EQ(ws.MRtab.Cell(0, 2), "2001");
}

TEST_F(Encode, AbsoluteSymbolsAndNegativeImmediates) {
  ws.LocCtr = "0000";
  AddSymbol(ws, "COUNT");
  ws.SYMtab.SetCell(1, FindSymbol(ws, "COUNT"), "000A");
  ws.SYMtab.SetCell(3, FindSymbol(ws, "COUNT"), "A");
  AddSymbol(ws, "MAXLEN");
  ws.SYMtab.SetCell(1, FindSymbol(ws, "MAXLEN"), "1000");
  ws.SYMtab.SetCell(3, FindSymbol(ws, "MAXLEN"), "A");
  EXPECT_EQ(Code("LDA", "#COUNT", "0100"), "01000A");      // a value, not an address
  EXPECT_EQ(Code("+LDT", "#MAXLEN", "0010"), "75101000");  // and no modification row
  EXPECT_EQ(Code("LDA", "#-1", "0000"), "010FFF");
  EXPECT_EQ(Code("LDA", "#-2048", "0000"), "010800");
  EXPECT_EQ(Code("LDA", "#-2049", "0000"), Dropped(Txt::OperandOutOfRange, "#-2049"));
  EXPECT_EQ(Code("LDA", "#0x1F", "0000"), "01001F");
  EXPECT_EQ(Code("+LDA", "#-1", "0000"), "011FFFFF");
  EXPECT_EQ(ws.ModCount, 1);
  EXPECT_EQ(Code("LDA", "NOWHERE", "0000"),
            "dropped: Error 1" + std::string(Txt::LineSuffix) + "NOWHERE" + std::string(Txt::Undefined));
  EXPECT_EQ(Code("+TIXR", "T", "0000"), Dropped(Txt::NoExtendedForm, "+TIXR"));
  EXPECT_EQ(Code("+FIX", "", "0000"), Dropped(Txt::NoExtendedForm, "+FIX"));
}

TEST_F(Encode, AddressingErrors) {
  Define("FAR", "3000");
  SetBase("3800");
  EXPECT_EQ(Code("LDA", "#FAR", "0000"), Dropped(Txt::AddressOutOfRange, "#FAR"));  // below the base
  EXPECT_EQ(Code("LDA", "#4095", "0000"), "010FFF");
  EXPECT_EQ(Code("LDA", "#4096", "0000"), Dropped(Txt::OperandOutOfRange, "#4096"));
  EXPECT_EQ(Code("+LDA", "#1048576", "0000"), Dropped(Txt::OperandOutOfRange, "#1048576"));
  EXPECT_EQ(Code("+FOO", "1", "0000"), Dropped(Txt::InvalidOpcode, "+FOO"));
  EXPECT_EQ(Code("FOO", "1", "0000"), Dropped(Txt::InvalidOpcode, "FOO"));
  EXPECT_EQ(Code("CLEAR", "Q", "0000"), Dropped(Txt::BadRegister, "Q"));
  EXPECT_EQ(Code("CLEAR", "FAR", "0000"), Dropped(Txt::BadRegister, "FAR"));
  EXPECT_EQ(Code("COMPR", "A,Q", "0000"), Dropped(Txt::BadRegister, "A,Q"));
  EXPECT_EQ(ws.ModCount, 1);
  // An undefined name is an error line; a text that is neither name nor number still ends the pass.
  EXPECT_EQ(Code("+LDA", "UNDEFINED", "0000"),
            "dropped: Error 1" + std::string(Txt::LineSuffix) + "UNDEFINED" + std::string(Txt::Undefined));
  EXPECT_THROW(Code("LDA", "1Z", "0000"), ConversionError);
}

TEST_F(Encode, NumberedFormat2Operands) {
  EXPECT_EQ(Code("SVC", "5", "0000"), "B050");
  EXPECT_EQ(Code("SHIFTL", "A,4", "0000"), "A403");
  EXPECT_EQ(Code("SHIFTR", "T,16", "0000"), "A85F");
  EXPECT_EQ(Code("SHIFTL", "A,0", "0000"), Dropped(Txt::BadRegister, "A,0"));
  EXPECT_EQ(Code("SVC", "16", "0000"), Dropped(Txt::BadRegister, "16"));
}

TEST_F(Encode, OperandsLeftOpenByTheRules) {
  Define("BUFFER", "0100");
  Define("BUFEND", "1100");
  ws.LocCtr = "0040";
  AddLiteral(ws, "=C'EOF'", "0040", "454F46");
  EXPECT_EQ(Code("J", "*", "0030"), "3F2FFD");  // a jump to itself
  EXPECT_EQ(Code("LDA", "#BUFEND-BUFFER", "0000"), Dropped(Txt::OperandOutOfRange, "#BUFEND-BUFFER"));
  EXPECT_EQ(Code("+LDT", "#BUFEND-BUFFER", "0000"), "75101000");  // absolute: no modification row
  EXPECT_EQ(Code("LDA", "=C'EOF'", "0030"), "03200D");
  EXPECT_EQ(Code("+JSUB", "", "0000"), "4B100000");
  EXPECT_EQ(Code("+LDA", "@100", "0000"), "02100064");
  EXPECT_EQ(ws.ModCount, 1);
  EXPECT_EQ(Code("+LDA", "=C'EOF'", "0050"), "03100040");
  EXPECT_EQ(Code("+J", "*", "0050"), "3F100050");
  EXPECT_EQ(ws.ModCount, 3);
  EXPECT_EQ(ws.MRtab.Cell(0, 1), "0051");
}

TEST_F(Encode, EmptyBaseAfterNobaseIsReportedNotGuessed) {
  ws.StartAddr = "1000";  // an absolute program, where the SIC form may stand
  Define("FAR", "4000");
  Define("FARTHER", "9000");
  SetBase("");
  EXPECT_EQ(Code("STA", "FAR", "0000"), "0C4000");  // the SIC form, not a guessed base
  EXPECT_EQ(Code("STA", "FARTHER", "0000"), Dropped(Txt::AddressOutOfRange, "FARTHER"));
  SetBase("ZZ");
  EXPECT_THROW(Code("STA", "FAR", "0000"), ConversionError);
}

}  // namespace
