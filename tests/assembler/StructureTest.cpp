// Expressions, ORG, USE, CSECT/EXTDEF/EXTREF and the new literals and constants in whole
// programs: each case a short source and the object program it must give, or the error lines it
// must be refused with.
#include <string>

#include "AssemblerFixture.h"
#include "Lookups.h"
#include "Texts.h"

namespace {

class Structure : public WholeProgramFixture {};

std::string Err(int line, std::string_view message, const std::string& subject = "") {
  return "Error " + std::to_string(line) + std::string(Txt::LineSuffix) + std::string(message) + subject;
}

std::string Undefined(const std::string& name) { return name + std::string(Txt::Undefined); }

TEST_F(Structure, ProgramsAssemble) {
  const struct {
    const char* what;
    const char* source;
    Strings records;
  } cases[] = {
      {"ORG over a table of entries, then past it (the textbook's symbol table)",
       "P START 0\nSTAB RESB 1100\n ORG STAB\nSYMBOL RESB 6\nVALUE RESW 1\nFLAGS RESB 2\n ORG STAB+1100\n"
       " LDA VALUE\n END\n",
       {"HP     00000000044F", "T00044C03032BB7", "E000000"}},
      {"a bare ORG returns to where the first ORG left; code on both sides in records of its own",
       "P START 0\n LDA #1\n ORG 0x10\n LDA #2\n ORG\n LDA #3\n END\n",
       {"HP     000000000013", "T00000003010001", "T00001003010002", "T00000303010003", "E000000"}},
      {"expressions in instruction operands, WORD, BYTE, RESB and EQU",
       "P START 0\nLEN EQU 2*3+1\n LDA #LEN*3\n LDA TAB+3\n LDX #HALF-1\nTAB RESB LEN-1\nTAB2 BYTE LEN+0x10\n"
       "HALF EQU (TAB2-TAB)/2\n WORD TAB2-TAB+1\n END\n",
       {"HP     000000000013", "T00000009010015032006050002", "T00000F0417000007", "E000000"}},
      {"a WORD holding a label moves with the program: an M record of six half-bytes",
       "P START 0\nHERE WORD HERE+3\n END\n",
       {"HP     000000000003", "T00000003000003", "M00000006", "E000000"}},
      {"numeric literals and =*: a word each, =* once per location and moving with the program",
       "P START 0\n LDA =3\n LDA =*\n LDA =*\n LDA =3\n LDA =-1\n END\n",
       {"HP     00000000001B", "T0000001B03200C03200C03200C032003032009000003000003000006FFFFFF", "M00001206",
        "M00001506", "E000000"}},
      {"=* in a later control section and behind LTORG: an M record in its own section",
       "MAIN START 1000\n LDA =*\n LTORG\n RSUB\nS2 CSECT\n LDA =*\n END\n",
       {"HMAIN  001000000009", "T001000090320000010004F0000", "M00100306", "E001000",
        "HS2    000000000006", "T00000006032000000000", "M00000306", "E"}},
      {"BYTE with numbers and with a name defined further down",
       "P START 0\n BYTE 5\n BYTE -1\n BYTE TEN\nTEN EQU 10\n END\n",
       {"HP     000000000003", "T0000000305FF0A", "E000000"}},
      {"USE in a program starting at 1000: the default block counts from START, the next follows it",
       "P START 1000\n LDA DATA\n USE STORE\nDATA WORD 7\n USE\n RSUB\n END\n",
       {"HP     001000000009", "T00100003032003", "T00100603000007", "T001003034F0000", "E001000"}},
      {"CSECT: external names in format 4 and in WORD; local names may repeat",
       "MAIN START 0\n EXTDEF ENTRY\n EXTREF SUB\nENTRY +JSUB SUB+4\nW WORD ENTRY+SUB\n RSUB\nSUB2 CSECT\n"
       " EXTREF ENTRY\nW +LDA ENTRY\n END\n",
       {"HMAIN  00000000000A", "DENTRY 000000", "RSUB   ", "T0000000A4B1000040000004F0000", "M00000105+SUB",
        "M00000406", "M00000406+SUB", "E000000", "HSUB2  000000000004", "RENTRY ", "T0000000403100000",
        "M00000105+ENTRY", "E"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Assemble(c.source);
    EXPECT_EQ(errors, Strings{});
    EXPECT_EQ(Lines(ws.ObjectWindow), c.records);
  }
}

TEST_F(Structure, ErrorsNameTheirLine) {
  const struct {
    const char* what;
    const char* source;
    Strings errors;
  } cases[] = {
      {"bare ORG with nowhere to return", "P START 0\n ORG\n END\n", {Err(2, Txt::OrgWithoutReturn)}},
      {"ORG to a name no statement defines",
       "P START 0\n ORG NOWHERE\nLATER RESB 1\n END\n",
       {Err(2, Undefined("NOWHERE"))}},
      {"division by zero", "P START 0\n ORG 1/0\n END\n", {Err(2, Txt::DivideByZero, "1/0")}},
      {"relative terms that do not pair off",
       "P START 0\nP1 RESB 1\nP2 RESB 1\n ORG P1+P2\n END\n",
       {Err(4, Txt::NotRelocatable, "P1+P2")}},
      {"a relative term multiplied", "P START 0\nP1 RESB 1\nQ EQU P1*2\n END\n", {Err(3, Txt::NotRelocatable, "P1*2")}},
      {"EQU of an external name", "P START 0\n EXTREF E\nQ EQU E+1\n END\n", {Err(3, Txt::NotRelocatable, "E+1")}},
      {"ORG into another block", "P START 0\nP1 RESB 1\n USE B2\n ORG P1\n END\n", {Err(4, Txt::NotRelocatable, "P1")}},
      {"a block name that is no name", "P START 0\n USE 1X\n END\n", {Err(2, Txt::BadBlockName, "1X")}},
      {"CSECT without a name", "P START 0\n CSECT\n END\n", {Err(2, Txt::CsectWithoutName)}},
      {"an external name longer than a record's six columns",
       "P START 0\n EXTDEF LONGNAME\n END\n",
       {Err(2, Txt::BadExternalName, "LONGNAME")}},
      {"EXTREF without names", "P START 0\n EXTREF\n END\n", {Err(2, "EXTREF", std::string(Txt::MissingOperand))}},
      {"EXTDEF of a name the section never defines (said at its end)",
       "P START 0\n EXTDEF NOPE\n RSUB\n END\n",
       {Err(4, Undefined("NOPE"))}},
      {"EXTDEF of a value past the memory (said where the name gets it)",
       "P START 0\n EXTDEF K\nK EQU 16777215\n END\n",
       {Err(3, "EXTDEF" + std::string(Txt::SizeOutOfRange), "K")}},
      {"EXTDEF of the memory's last address is no error",
       "P START 0\n EXTDEF K,KK\nK EQU 1048575\nKK EQU K\n END\n",
       {}},
      {"an external name in a format-3 instruction",
       "P START 0\n EXTREF EXT\n LDA EXT\n END\n",
       {Err(3, Txt::ExternalNeedsFormat4, "EXT")}},
      {"RESB of a relative value", "P START 0\nP1 RESB 1\n RESB P1\n END\n", {Err(3, Txt::NotAbsolute, "P1")}},
      {"RESB of a name no statement defines", "P START 0\n RESB N\nM EQU 4\n END\n", {Err(2, Undefined("N"))}},
      {"BYTE beyond one byte", "P START 0\n BYTE 300\n END\n", {Err(2, Txt::OperandOutOfRange, "300")}},
      {"BYTE of a constant with more behind it", "P START 0\n BYTE X'F1'+1\n END\n", {Err(2, std::string(Txt::ByteOperandError) + std::string(Txt::ByteReasonAfterQuote) + "X'F1'+1")}},
      {"WORD of two relative terms",
       "P START 0\nP1 RESB 1\nP2 RESB 1\n WORD P1+P2\n END\n",
       {Err(4, Txt::NotRelocatable, "P1+P2")}},
      {"WORD of an undefined name", "P START 0\n WORD NOWHERE\n END\n", {Err(2, Undefined("NOWHERE"))}},
      {"a numeric literal of an undefined name", "P START 0\n LDA =FOO\n END\n", {Err(2, Undefined("FOO"))}},
      {"an undefined name inside an indexed expression", "P START 0\n LDA BUF+3,X\n END\n", {Err(2, Undefined("BUF"))}},
      {"=* in a block other than the default one",
       "P START 0\n USE DATA\n LDA =*\n END\n",
       {Err(3, Txt::NotRelocatable, "=*")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Assemble(c.source);
    EXPECT_EQ(errors, c.errors);
  }
}

// Without the new rows the operation table reads the source by the old rules: such a line names an
// unknown operation, in either position.
TEST_F(Structure, ATableWithoutTheRowsKnowsNoneOfThem) {
  for (const char* name : {"ORG", "USE", "CSECT", "EXTDEF", "EXTREF"}) {
    const int row = FindOpcode(ws, name);
    ASSERT_NE(row, 0) << name;
    for (int column = 0; column < 5; ++column) ws.OPtab.SetCell(column, row, "");
  }
  Assemble("P START 0\n ORG 10\nLBL USE DATA\n RSUB\n END\n");
  EXPECT_EQ(errors, (Strings{Err(2, Txt::InvalidOpcode, "ORG"), Err(3, Txt::InvalidOpcode, "USE")}));
}

}  // namespace
