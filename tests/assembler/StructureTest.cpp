// Expressions, ORG, USE, CSECT/EXTDEF/EXTREF and the new literals and constants in whole
// programs: each case a short source and the object program it must give, or the error lines it
// must be refused with.
#include <string>

#include "AssemblerFixture.h"
#include "LinkingLoader.h"
#include "Lookups.h"
#include "Texts.h"

namespace {

class Structure : public WholeProgramFixture {};

// This message has the name in front of the fixed text, unlike those where the subject follows it.
std::string Undefined(const std::string& name) { return name + std::string(Txt::Undefined); }

// In the case with the bare ORG, the second LDA is placed at 10 and the third returns to 3, yet
// the header says 000013: the length comes from the highest location reached, not from where the
// last statement ends. In the literal case five instructions fill 0 to E, and the pool follows.
// The two =3 share the word at F, while the two =* hold different locations, 3 and 6, and so need
// words of their own at 12 and 15, each with an M record.
TEST_F(Structure, ProgramsAssemble) {
  const struct {
    const char* what;
    const char* source;
    // In an M record for format 4 the address is one byte past the instruction and the length is
    // 05, since the field is the last twenty bits; a WORD gives its own address and 06. The part
    // known at assembly stays in the code: for EXT-HERE with HERE at 3 the word holds FFFFFD, and
    // the loader adds EXT and subtracts MAIN.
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
        "M00000406+MAIN", "M00000406+SUB", "E000000", "HSUB2  000000000004", "RENTRY ", "T0000000403100000",
        "M00000105+ENTRY", "E"}},
      {"a subtracted address beside another section's name: the section's own name, signed, as written",
       "MAIN START 0\n EXTREF EXT\n RESB 3\nHERE WORD EXT-HERE\n +LDA EXT-HERE+6\n END\n",
       {"HMAIN  00000000000A", "REXT   ", "T00000307FFFFFD03100003", "M00000306+EXT", "M00000306-MAIN",
        "M00000705+EXT", "M00000705-MAIN", "E000000"}},
      {"a first section that starts elsewhere keeps its unnamed row: it moves by its distance from START",
       "MAIN START 1000\n EXTREF EXT\nW WORD W+EXT\n END\n",
       {"HMAIN  001000000003", "REXT   ", "T00100003001000", "M00100006", "M00100006+EXT", "E001000"}},
      {"a register's name declared by EXTREF is the other section's name",
       "P START 0\n EXTREF T\n +LDA T\n WORD T+1\n END\n",
       {"HP     000000000007", "RT     ", "T0000000703100000000001", "M00000105+T", "M00000406+T", "E000000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Assemble(c.source);
    EXPECT_EQ(errors, Strings{});
    EXPECT_EQ(Lines(ws.ObjectWindow), c.records);
  }
}

// The textbook's three linked programs PROGA, PROGB and PROGC (Beck, Fig. 3.8), with the code the
// figure leaves out as RESB of its size, so that every statement shown has the figure's location.
// Each gives Fig. 3.9's modification records, and loaded at 4000 the five words REF4 to REF8 hold
// the same values in all three programs, as Fig. 3.10 shows.
TEST_F(Structure, TextbookLinkedProgramsGiveTheSameWordsInEach) {
  // The five words are the same text in all three sections, but which names are local differs, and
  // so do the code and the M records. ENDA-LISTA is the constant 20 inside PROGA and two external
  // names elsewhere. Labels such as REF1 repeat without a clash because each section has its own
  // names.
  const std::string refs =
      "REF4    WORD    ENDA-LISTA+LISTC\n"
      "REF5    WORD    ENDC-LISTC-10\n"
      "REF6    WORD    ENDC-LISTC+LISTA-1\n"
      "REF7    WORD    ENDA-LISTA-(ENDB-LISTB)\n"
      "REF8    WORD    LISTB-LISTA\n";
  Assemble("PROGA   START   0\n"
           "        EXTDEF  LISTA,ENDA\n"
           "        EXTREF  LISTB,ENDB,LISTC,ENDC\n"
           "        RESB    32\n"
           "REF1    LDA     LISTA\n"
           "REF2    +LDT    LISTB+4\n"
           "REF3    LDX     #ENDA-LISTA\n"
           "        RESB    22\n"
           "LISTA   EQU     *\n"
           "        RESB    20\n"
           "ENDA    EQU     *\n" +
           refs +
           "PROGB   CSECT\n"
           "        EXTDEF  LISTB,ENDB\n"
           "        EXTREF  LISTA,ENDA,LISTC,ENDC\n"
           "        RESB    54\n"
           "REF1    +LDA    LISTA\n"
           "REF2    LDT     LISTB+4\n"
           "REF3    +LDX    #ENDA-LISTA\n"
           "        RESB    31\n"
           "LISTB   EQU     *\n"
           "        RESB    16\n"
           "ENDB    EQU     *\n" +
           refs +
           "PROGC   CSECT\n"
           "        EXTDEF  LISTC,ENDC\n"
           "        EXTREF  LISTA,ENDA,LISTB,ENDB\n"
           "        RESB    24\n"
           "REF1    +LDA    LISTA\n"
           "REF2    +LDT    LISTB+4\n"
           "REF3    +LDX    #ENDA-LISTA\n"
           "        RESB    12\n"
           "LISTC   EQU     *\n"
           "        RESB    18\n"
           "ENDC    EQU     *\n" +
           refs + "        END     REF1\n");
  // Loading is pointless if the source was refused, so the test ends here on any error.
  ASSERT_EQ(errors, Strings{});
  const Strings records = Lines(ws.ObjectWindow);
  // Collects the M records of one section, relying on the order of the object program: a section's
  // records stand between its H record and the next one.
  auto mods = [&](const std::string& section) {
    Strings out;
    bool in = false;
    for (const std::string& r : records) {
      // Every H record sets the flag anew, so it also goes off when the following section starts.
      // The comparison covers only as many columns as the name asked for, leaving out the padding
      // and addresses behind it.
      if (r[0] == 'H') in = r.compare(1, section.size(), section) == 0;
      if (in && r[0] == 'M') out.push_back(r);
    }
    return out;
  };
  // REF1 is reached relative to the program counter and has no record here. REF2 is a format 4
  // instruction at 23, so its field starts at 24. In REF7 the pair ENDA-LISTA cancels to a
  // constant, leaving only the names of PROGB, and in REF8 the local LISTA becomes -PROGA.
  EXPECT_EQ(mods("PROGA"), (Strings{"M00002405+LISTB", "M00005406+LISTC", "M00005706+ENDC", "M00005706-LISTC",
                                    "M00005A06+ENDC", "M00005A06-LISTC", "M00005A06+PROGA", "M00005D06-ENDB",
                                    "M00005D06+LISTB", "M00006006+LISTB", "M00006006-PROGA"}));
  // Here REF3 needs two records, because ENDA and LISTA are both external, and REF2 needs none,
  // because LISTB is local. In REF8 it is now LISTB that turns into +PROGB.
  EXPECT_EQ(mods("PROGB"), (Strings{"M00003705+LISTA", "M00003E05+ENDA", "M00003E05-LISTA", "M00007006+ENDA",
                                    "M00007006-LISTA", "M00007006+LISTC", "M00007306+ENDC", "M00007306-LISTC",
                                    "M00007606+ENDC", "M00007606-LISTC", "M00007606+LISTA", "M00007906+ENDA",
                                    "M00007906-LISTA", "M00007C06+PROGB", "M00007C06-LISTA"}));
  // There is no record at 45: ENDC-LISTC is local to this section, so REF5 is the constant 18 - 10
  // = 8. For the same reason REF6 at 48 only has LISTA added.
  EXPECT_EQ(mods("PROGC"), (Strings{"M00001905+LISTA", "M00001D05+LISTB", "M00002105+ENDA", "M00002105-LISTA",
                                    "M00004206+ENDA", "M00004206-LISTA", "M00004206+PROGC", "M00004806+LISTA",
                                    "M00004B06+ENDA", "M00004B06-LISTA", "M00004B06-ENDB", "M00004B06+LISTB",
                                    "M00004E06+LISTB", "M00004E06-LISTA"}));

  std::string object;
  for (const std::string& r : records) object += r + "\n";
  // One byte for each address that twenty bits can name, so load addresses serve directly as
  // indexes.
  std::vector<std::uint8_t> memory(0x100000, 0);
  LoadedProgram program;
  std::vector<LoadError> loadErrors;
  // The sections are loaded one behind the other. PROGA is 63 long, so PROGB starts at 4063; PROGB
  // is 7F long, so PROGC starts at 40E2.
  ASSERT_TRUE(LoadObjectFiles({{"progabc.obj", object}}, 0x4000, memory, program, loadErrors));
  // With LISTA at 4040, LISTB at 40C3 and LISTC at 4112, REF4 is 14 + 4112 = 4126, REF5 is 18 - 10
  // = 8, REF6 is 18 + 4040 - 1 = 4051 with the 18 in decimal, REF7 is 20 - 16 = 4 and REF8 is 40C3
  // - 4040 = 83. Each value takes three bytes, the highest first.
  const std::vector<std::uint8_t> words{0x00, 0x41, 0x26, 0x00, 0x00, 0x08, 0x00, 0x40,
                                        0x51, 0x00, 0x00, 0x04, 0x00, 0x00, 0x83};
  // Each address is the start of the section plus the offset of REF4 in it: 4000 + 54, 4063 + 70
  // and 40E2 + 42. The fifteen bytes from there are REF4 to REF8.
  for (const std::uint32_t ref4 : {0x4054u, 0x40D3u, 0x4124u})  // PROGA, PROGB and PROGC's REF4
    EXPECT_EQ(std::vector<std::uint8_t>(memory.begin() + ref4, memory.begin() + ref4 + 15), words) << std::hex << ref4;
}

TEST_F(Structure, ErrorsNameTheirLine) {
  const struct {
    const char* what;
    const char* source;
    // An empty list means that the source must be accepted. The field has the name of the
    // fixture's own list, so the loop compares errors with c.errors.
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
       {Err(2, Txt::ExternalNameTooLong, "LONGNAME")}},
      {"an external name that is no name", "P START 0\n EXTREF A,1B\n END\n", {Err(2, Txt::BadExternalName, "1B")}},
      {"a subtracted address alone", "P START 0\nHERE RESB 3\n WORD 9-HERE\n END\n", {Err(3, Txt::NotRelocatable, "9-HERE")}},
      {"a subtracted address beside a name, in a first section that starts elsewhere",
       "P START 1000\n EXTREF EXT\nW WORD EXT-W\n END\n", {Err(3, Txt::NotRelocatable, "EXT-W")}},
      {"EXTREF without names", "P START 0\n EXTREF\n END\n", {Err(2, "EXTREF", std::string(Txt::MissingOperand))}},
      {"EXTDEF of a name the section never defines (said at its end)",
       "P START 0\n EXTDEF NOPE\n RSUB\n END\n",
       {Err(4, Undefined("NOPE"))}},
      {"EXTDEF of a register's name that no label defines", "P START 0\n EXTDEF T\n RSUB\n END\n",
       {Err(4, Undefined("T"))}},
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
    // The whole list is compared, so a fault must give exactly one message and must not draw
    // others after it.
    EXPECT_EQ(errors, c.errors);
  }
}

// Without the new rows the operation table reads the source by the old rules: such a line names an
// unknown operation, in either position.
TEST_F(Structure, ATableWithoutTheRowsKnowsNoneOfThem) {
  for (const char* name : {"ORG", "USE", "CSECT", "EXTDEF", "EXTREF"}) {
    // A result of 0 means that the name was not found. Without this check the loop would blank row
    // 0 and the test could pass without having removed the operation.
    const int row = FindOpcode(ws, name);
    ASSERT_NE(row, 0) << name;
    // Cells are addressed by column first and row second; blanking the name makes the row
    // impossible to find by it.
    for (int column = 0; column < 5; ++column) ws.OPtab.SetCell(column, row, "");
  }
  // ORG stands behind a blank and USE behind a label, which covers both places an operation can
  // have. The RSUB and END that follow must be read as usual, so there are exactly two errors.
  Assemble("P START 0\n ORG 10\nLBL USE DATA\n RSUB\n END\n");
  EXPECT_EQ(errors, (Strings{Err(2, Txt::InvalidOpcode, "ORG"), Err(3, Txt::InvalidOpcode, "USE")}));
}

}  // namespace
