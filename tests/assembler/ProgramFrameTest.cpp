// The frame of a program as the loader will take it: where it ends, what follows END, what its
// sections, names and counters may be. Each case a short program and its records or its error line.
#include <string>

#include "AssemblerFixture.h"
#include "Texts.h"

namespace {

class ProgramFrame : public WholeProgramFixture {};

// A CSECT after END opens one more section, as if END had come last: the records are those of the
// program with END moved to its end.
TEST_F(ProgramFrame, ACsectAfterEndContinuesTheProgram) {
  const struct {
    const char* what;
    const char* endInside;
    const char* endLast;
    Strings records;
  } cases[] = {
      {"a section after END",
       "P START 0\n RSUB\n END\nQ CSECT\n LDA #1\n RSUB\n",
       "P START 0\n RSUB\nQ CSECT\n LDA #1\n RSUB\n END\n",
       {"HP     000000000003", "T000000034F0000", "E000000", "HQ     000000000006", "T000000060100014F0000", "E"}},
      {"END naming the entry, literals on both sides, a comment between",
       "P START 0\nFIRST RSUB\n LDA =X'05'\n END FIRST\n. the second section\nQ CSECT\n LDA =X'06'\n",
       "P START 0\nFIRST RSUB\n LDA =X'05'\n. the second section\nQ CSECT\n LDA =X'06'\n END FIRST\n",
       {"HP     000000000007", "T000000074F000003200005", "E000000", "HQ     000000000004", "T0000000403200006", "E"}},
      {"a second END, without operand, leaves the first one's entry",
       "P START 0\n RSUB\nGO RSUB\n END GO\nQ CSECT\n RSUB\n END\n",
       "P START 0\n RSUB\nGO RSUB\nQ CSECT\n RSUB\n END GO\n",
       {"HP     000000000006", "T000000064F00004F0000", "E000003", "HQ     000000000003", "T000000034F0000", "E"}},
  };
  for (const auto& c : cases) {
    Assemble(c.endLast);
    EXPECT_EQ(errors, Strings{}) << c.what;
    EXPECT_EQ(Lines(ws.ObjectWindow), c.records) << c.what << ", END last";
    Assemble(c.endInside);
    EXPECT_EQ(errors, Strings{}) << c.what;
    EXPECT_EQ(Lines(ws.ObjectWindow), c.records) << c.what;
  }
}

TEST_F(ProgramFrame, AnyOtherStatementAfterEndIsRefusedOnItsLine) {
  const struct {
    const char* what;
    const char* source;
    Strings errors;
  } cases[] = {
      {"an instruction", "P START 0\n RSUB\n END\n LDA #1\n", {Err(4, Txt::StatementAfterEnd, "LDA #1")}},
      {"each statement, past comments and blank lines",
       "P START 0\n RSUB\n END\n. fine\n\n LDA #1\nX1\tWORD\t\t1\n",
       {Err(6, Txt::StatementAfterEnd, "LDA #1"), Err(7, Txt::StatementAfterEnd, "X1 WORD 1")}},
      {"between END and a CSECT",
       "P START 0\n RSUB\n END\n LDA #1\nQ CSECT\n RSUB\n",
       {Err(4, Txt::StatementAfterEnd, "LDA #1")}},
      {"a second START", "P START 0\n RSUB\n END\nQ START 100\n", {Err(4, Txt::StatementAfterEnd, "Q START 100")}},
  };
  for (const auto& c : cases) {
    Assemble(c.source);
    EXPECT_EQ(errors, c.errors) << c.what;
    EXPECT_FALSE(ws.Pass1Ok) << c.what;
  }
  // Comments and blank lines after END change nothing.
  Assemble("P START 0\n RSUB\n END\n\n. the end\n   \n");
  EXPECT_EQ(errors, Strings{});
  EXPECT_EQ(Lines(ws.ObjectWindow), (Strings{"HP     000000000003", "T000000034F0000", "E000000"}));
  EXPECT_EQ(ws.InterWindow.Count(), 3u);
}

// What the loader could not take is refused on the line that makes it.
TEST_F(ProgramFrame, SectionsAndNamesTheLoaderCannotTakeAreRefused) {
  const std::string offered = "EXTDEF" + std::string(Txt::SizeOutOfRange);
  const struct {
    const char* what;
    const char* source;
    std::string error;
  } cases[] = {
      {"two sections of one name", "P START 0\n RSUB\nQ CSECT\n RSUB\nQ CSECT\n RSUB\n END\n",
       Err(5, Txt::DuplicateSection, "Q")},
      {"a section named as the program", "P START 0\n RSUB\nP CSECT\n RSUB\n END\n",
       Err(3, Txt::DuplicateSection, "P")},
      {"EXTDEF of a value below the memory", "P START 0\n EXTDEF NEG\nNEG EQU -1\n RSUB\n END\n",
       Err(3, offered, "NEG")},
      {"EXTDEF of a value past it, defined first", "P START 0\nBIG EQU 2000000\n EXTDEF BIG\n RSUB\n END\n",
       Err(3, offered, "BIG")},
      {"ORG in front of the start", "P START 1000\n ORG 500\n RSUB\n END\n", Err(2, Txt::OrgBeforeStart, "500")},
      {"ORG in front of the start, by a name", "P START 1000\nLOW EQU 10\n ORG LOW\n RSUB\n END\n",
       Err(3, Txt::OrgBeforeStart, "LOW")},
      {"EXTREF, then a label of that name", "P START 0\n EXTREF R\nR RSUB\n END\n",
       Err(3, Txt::ReferencedAndDefined, "R")},
      {"a label, then EXTREF of its name", "P START 0\nR RSUB\n EXTREF R\n END\n",
       Err(3, Txt::ReferencedAndDefined, "R")},
      {"EXTREF, then EXTDEF", "P START 0\n EXTREF R\n EXTDEF R\n RSUB\n END\n", Err(3, Txt::ReferencedAndDefined, "R")},
      {"EXTDEF, then EXTREF", "P START 0\n EXTDEF R\n EXTREF R\n RSUB\n END\n", Err(3, Txt::ReferencedAndDefined, "R")},
  };
  for (const auto& c : cases) {
    Assemble(c.source);
    ASSERT_FALSE(errors.empty()) << c.what;
    EXPECT_EQ(errors.front(), c.error) << c.what;
  }
  // What each section may do: take a name from another that defines and offers it; ORG back to
  // its start.
  Assemble("P START 1000\n EXTREF R\nFIRST +JSUB R\n ORG FIRST\n LDA #1\n ORG\nQ CSECT\n EXTDEF R\nR RSUB\n END\n");
  EXPECT_EQ(errors, Strings{});
}

// A comma with nothing after it and text glued to a number were read as a comment: an error now,
// on their line, before anything reads the operand.
TEST_F(ProgramFrame, SpoiledOperandsAreRefusedOnTheirLine) {
  const struct {
    const char* what;
    const char* source;
    std::string error;
  } cases[] = {
      {"a comma with no X", "P START 0\n LDA BUF,\nBUF RESB 1\n END\n", Err(2, Txt::BadOperand, "BUF,")},
      {"two commas behind a blank", "P START 0\n LDA BUF ,, load\nBUF RESB 1\n END\n",
       Err(2, Txt::BadOperand, "BUF ,,")},
      {"junk glued to START's number", "P START 1@Z\n RSUB\n END\n", Err(1, Txt::BadOperand, "1@Z")},
      {"junk glued to an instruction's number", "P START 0\n LDA #5@\n END\n", Err(2, Txt::BadOperand, "#5@")},
      {"junk glued to a reservation", "P START 0\nBUF RESB 10@\n END\n", Err(2, Txt::BadOperand, "10@")},
  };
  for (const auto& c : cases) {
    Assemble(c.source);
    EXPECT_EQ(errors, Strings{c.error}) << c.what;
  }
}

// Reservations give no code, yet the program ends with an (empty) text record: at an address of
// its own range, where the loader may put it.
TEST_F(ProgramFrame, AProgramOfReservationsOnlyKeepsItsTextRecordInItsRange) {
  const Assembled cases[] = {
      {"START above 0", "P START 1000\nBUF RESB 10\n END\n", {"HP     00100000000A", "T00100000", "E001000"}},
      {"START 0", "P START 0\nBUF RESW 2\n END\n", {"HP     000000000006", "T00000000", "E000000"}},
      {"a last section of reservations behind code further on",
       "P START 0\n RESB 30\n LDA #1\nQ CSECT\nX1 RESB 1\n END\n",
       {"HP     000000000021", "T00001E03010001", "E000000", "HQ     000000000001", "T00000000", "E"}},
  };
  for (const auto& c : cases) {
    Assemble(c.source);
    EXPECT_EQ(errors, Strings{}) << c.what;
    EXPECT_EQ(Lines(ws.ObjectWindow), c.records) << c.what;
  }
}

}  // namespace
