/*
 * Runs pass 1 over short sources and checks what it leaves in the workspace: intermediate text,
 * location lines, symbol and literal tables, messages and program length. Sources go in through
 * RunPass1, or through Source and AssemblePass1 where the exception itself is examined; one test
 * calls the field splitter directly. The windows are compared by line index, so it matters which
 * statements write a line: a refused one can have a location line and no intermediate text, which
 * shifts the two windows against each other.
 */
#include <string>

#include "AssemblerFixture.h"
#include "ConversionError.h"
#include "Fields.h"
#include "HexText.h"
#include "OperationForm.h"
#include "Texts.h"

namespace {

using FirstPass = AssemblerFixture;

TEST_F(FirstPass, StartSetsTheCounterAfterItsOwnLocationLine) {
  RunPass1({"PROG START 1000", " LDA #3", " END PROG"});
  // START's line shows the counter before its operand is taken, so PROG is defined as 0000 while
  // LDA stands at 1000. END has an empty location line.
  EXPECT_EQ(Lines(ws.LocSpace), (Strings{"0000", "1000", ""}));
  EXPECT_EQ(Address("PROG"), "0000");
  EXPECT_EQ(ws.StartAddr, "1000");
  EXPECT_EQ(ws.ProgLength, "0003");
  EXPECT_TRUE(ws.Pass1Ok);
  EXPECT_EQ(Lines(ws.MessageWindow), (Strings{std::string(Txt::ErrorTotal) + "0" + std::string(Txt::ErrorTotalSuffix),
                                              std::string(Txt::ProgramLength) + "0003"}));
}

TEST_F(FirstPass, StatementSizes) {
  // The statement stands at 0000, so the location of the RSUB after it is its size in hex: RESW 10
  // is 30 bytes, 001E, and $10 is read as hex, giving 48 bytes, 0030. WORD counts 3 whatever its
  // operand, and the unknown FOO counts 3 when its operand is a literal.
  const struct {
    const char* statement;
    const char* next;
  } cases[] = {
      {"X RESB 4096", "1000"},  {"X RESW 10", "001E"},    {"X RESW $10", "0030"}, {"X BYTE C'EOF'", "0003"},
      {"X BYTE X'F1'", "0001"}, {"X BYTE X'F'", "0000"},  {"X BYTE C''", "0000"}, {"X WORD ANYTHING", "0003"},
      {"X +LDA #0", "0004"},    {"X LDA =C'AB'", "0003"}, {"X CLEAR A", "0002"},  {"X FIX", "0001"},
      {"X BASE X", "0000"},     {"X FOO =X'01'", "0003"},
  };
  for (const auto& c : cases) {
    RunPass1({"P START 0", c.statement, " RSUB", " END"});
    // Index 2 is the RSUB even after a refused statement, which keeps its location line. The first
    // message is printed to help explain a mismatch.
    EXPECT_EQ(ws.LocSpace.ReadLine(2), c.next) << c.statement << " / " << ws.MessageWindow.ReadLine(0);
  }
}

TEST_F(FirstPass, StartOperandWidths) {
  RunPass1({"P START 0", " RSUB", " END"});
  EXPECT_EQ(ws.LocSpace.ReadLine(1), "0000");
  // The operand is hex and the counter is not cut to four digits: 1FFFE + 3 = 20001.
  RunPass1({"P START 1FFFE", " RSUB", " RSUB", " END"});
  EXPECT_EQ(Lines(ws.LocSpace), (Strings{"0000", "1FFFE", "20001", ""}));
}

TEST_F(FirstPass, IntermediateTextAndMonitorLog) {
  RunPass1({"COPY\tSTART\t1000", "", "   \t ", "  . a comment", "FIRST  STL   RETADR", "       RSUB", "RETADR RESW  1",
            "       END   FIRST", "after END", ". also after"});
  // A blank line becomes a lone tab and a comment gets a tab in front, so the source lines up to
  // END keep one line each. Nothing after END is copied.
  EXPECT_EQ(Lines(ws.InterWindow), (Strings{"COPY\tSTART\t1000", "\t", "\t", "\t  . a comment", "FIRST  STL   RETADR",
                                            "       RSUB", "RETADR RESW  1", "       END   FIRST"}));
  EXPECT_EQ(Lines(ws.LocSpace), (Strings{"0000", "", "", "", "1000", "1003", "1006", ""}));
  // Only the beginning of the log is compared. Blank lines leave no trace in it; "#" marks the
  // fields of the labelled statements and "@" those of RSUB, which has no label.
  const Strings monitor = Lines(ws.Memo2);
  const Strings expected = {
      "==========================",
      "COPY\tSTART\t1000",
      "-----------------------",
      "# LABEL  = COPY",
      "# OPCODE = START",
      "# OPERAND= 1000",
      ". a comment",
      "==========================",
      "FIRST  STL   RETADR",
      "-----------------------",
      "# LABEL  = FIRST",
      "# OPCODE = STL",
      "# OPERAND= RETADR",
      "==========================",
      "RSUB",
      "-----------------------",
      "@ LABEL   = ",
      "@ OPCODE  = RSUB",
      "@ OPERAND = ",
  };
  ASSERT_GE(monitor.size(), expected.size());
  EXPECT_EQ(Strings(monitor.begin(), monitor.begin() + static_cast<long>(expected.size())), expected);
  // Counted from 0: END is the eighth line of the source.
  EXPECT_EQ(ws.SrcLineNo, 7);  // the END line
  EXPECT_EQ(ws.ProgLength, "0009");
}

TEST_F(FirstPass, OperationFieldRecognition) {
  // Only "+" in front of a mnemonic makes an operation: XLDA is a label, and on an indented line
  // whose second field is no operation the message names it; a small-letter mnemonic is the
  // operation; a one-letter label stays a label although the table has empty rows.
  RunPass1({"P START 0", " +JSUB P", " XLDA P", " lda P", "I WORD 1", "XLDA2 P", " END"});
  EXPECT_EQ(Lines(ws.MessageWindow)[0], Err(3, std::string(Txt::InvalidOpcode) + "XLDA"));
  EXPECT_EQ(Lines(ws.MessageWindow)[1], Err(6, std::string(Txt::InvalidOpcode) + "P"));
  EXPECT_EQ(Address("lda"), "<undefined>");
  EXPECT_EQ(Address("I"), "0007");
  EXPECT_EQ(Address("XLDA2"), "000A");
  EXPECT_EQ(ws.ErrorCount, 2);
}

// Pass 1 takes the operation's form from the rows the splitter found instead of looking the field
// up again: the two must agree for every kind of field, also when the table has a row spelled
// with the "+" itself.
TEST_F(FirstPass, TheSplitterGivesTheOperationsFormAsTheTableReadsIt) {
  const char* const statements[] = {" LDA X",     " +LDA X",  " lda X",    " +lda X",     "L +Foo X", " +FOO X",
                                    " +",         "+ X",      "L",         "L LDA X",     "LDA LDA X", "add ADD ONE",
                                    " END",       " +RSUB",   "L . c",     " FIX",        " +fix",     "COMP START 1",
                                    "X +JSUB Y",  " FOO",     " +START 1", "lda lda lda", " + LDA",    "L BYTE 1"};
  // Looks for the first empty row of the operation table, from row 1 on, to hold the +LDA row of
  // the second round.
  int spare = 1;
  while (!ws.OPtab.Cell(0, spare).empty()) ++spare;
  ASSERT_LT(spare, ws.OpTabRows);
  // The round without the extra row has to come first, because the row is not taken out again.
  for (const bool plusRow : {false, true}) {
    if (plusRow) ws.OPtab.SetCell(0, spare, "+LDA");
    for (const char* statement : statements) {
      FieldsFound found;
      SplitFields(ws, TrimText(statement), IsIndented(statement), found);
      // SplitFields has just set CurOpcode, so the table is asked about the very field the
      // splitter judged.
      const OperationForm expected = ReadOperationForm(ws, ws.CurOpcode);
      EXPECT_EQ(found.form.row, expected.row) << statement << (plusRow ? " with +LDA" : "");
      EXPECT_EQ(found.form.extended, expected.extended) << statement << (plusRow ? " with +LDA" : "");
    }
  }
  // With a row spelled "+LDA" the whole field matches that row, and the "+" no longer means the
  // extended form.
  FieldsFound found;
  SplitFields(ws, "+LDA X", false, found);
  EXPECT_EQ(found.form.row, spare);
  EXPECT_FALSE(found.form.extended);
}

TEST_F(FirstPass, AnOperationWrittenWithAStarIsRefusedOnItsLine) {
  // "*" as the operation of an unlabelled line would come back in the intermediate text as a pooled
  // literal's line, and pass 2 would put its bytes where the listing and LDA's displacement do not.
  RunPass1({"P START 0", " LDA =C'AB'", "  *     =C'AB'", " *X", " END"});
  // Neither refused line moves the counter: 3 bytes of LDA and 2 of the literal AB make 0005.
  EXPECT_EQ(Lines(ws.MessageWindow),
            (Strings{Err(3, std::string(Txt::InvalidOpcode) + "*"), Err(4, std::string(Txt::InvalidOpcode) + "*X"),
                     std::string(Txt::ErrorTotal) + "2" + std::string(Txt::ErrorTotalSuffix),
                     std::string(Txt::ProgramLength) + "0005"}));
}

TEST_F(FirstPass, AbandonedStatementsKeepTheirLocationLineAndLabel) {
  RunPass1({"P START 0", "BAD BYTE c'x", "B2 BYTE Y'01'", "L2 FOO 1", " LDA =Q'1'", " RSUB", " END"});
  EXPECT_EQ(Lines(ws.MessageWindow),
            (Strings{Err(2, std::string(Txt::ByteOperandError) + std::string(Txt::ByteReasonNoClosingQuote) + "c'x"),
                     Err(3, std::string(Txt::ByteOperandError) + std::string(Txt::ByteReasonKind) + "Y'01'"),
                     Err(4, std::string(Txt::InvalidOpcode) + "FOO"), Err(5, Txt::LiteralFormatError),
                     std::string(Txt::ErrorTotal) + "4" + std::string(Txt::ErrorTotalSuffix),
                     std::string(Txt::ProgramLength) + "0003"}));
  // The four refused statements have a location line each but no intermediate text, hence the
  // difference of 4.
  EXPECT_EQ(ws.LocSpace.Count(), ws.InterWindow.Count() + 4);
  // A refused statement still defines its label. Both are 0000 because nothing before RSUB moves
  // the counter.
  EXPECT_EQ(Address("BAD"), "0000");
  EXPECT_EQ(Address("L2"), "0000");
  EXPECT_FALSE(ws.Pass1Ok);
}

TEST_F(FirstPass, DuplicateLabelIsCountedButTheStatementStays) {
  // A register's name may be a label once (A), like any other name.
  RunPass1({"P START 0", "A RSUB", "X1 RSUB", "X1 RSUB", "A RSUB", " END"});
  EXPECT_EQ(Lines(ws.MessageWindow)[0], Err(4, std::string(Txt::DuplicateLabel) + "X1"));
  EXPECT_EQ(Lines(ws.MessageWindow)[1], Err(5, std::string(Txt::DuplicateLabel) + "A"));
  EXPECT_EQ(ws.InterWindow.Count(), ws.LocSpace.Count());
  // The first definition stands, while the repeated X1 and A still take their 3 bytes: four RSUBs
  // make 000C.
  EXPECT_EQ(Address("X1"), "0003");
  EXPECT_EQ(ws.ProgLength, "000C");
}

TEST_F(FirstPass, EquValues) {
  // FIRST reserves 36 bytes, hex 24, so BUF is at 1024 and LAST at 2024, and SIZE is 2024 - 1024 =
  // 1000. The decimal 4096 is stored in hex, and the register X gives its number, 1.
  RunPass1({"P START 1000", "FIRST RESB 36", "BUF RESB 4096", "LAST EQU *", "SIZE EQU LAST - BUF", "N EQU 4096",
            "ALIAS EQU FIRST", "REG EQU X", " END"});
  EXPECT_EQ(Address("LAST"), "2024");
  EXPECT_EQ(Address("SIZE"), "1000");
  EXPECT_EQ(Address("N"), "1000");
  EXPECT_EQ(Address("ALIAS"), "1000");
  EXPECT_EQ(Address("REG"), "1");
  // An EQU line shows the value it gives its label, not the counter, which stays at 2024.
  EXPECT_EQ(Lines(ws.LocSpace), (Strings{"0000", "1000", "1024", "2024", "1000", "1000", "1000", "1", ""}));
  EXPECT_EQ(ws.InterWindow.Count(), ws.LocSpace.Count());
  EXPECT_EQ(ws.LocCtr, "2024");
  EXPECT_TRUE(ws.Pass1Ok);
}

TEST_F(FirstPass, EquErrors) {
  // A name defined further down (LATER) has its value; one no statement defines is the error.
  RunPass1({"P START 0", "A1 EQU LATER-P", "A2 EQU P-LATER", "A3 EQU NOWHERE", " EQU 5", "LATER RSUB", " END"});
  EXPECT_EQ(Lines(ws.MessageWindow),
            (Strings{Err(4, std::string("NOWHERE") + std::string(Txt::UndefinedInEqu)), Err(5, Txt::EquWithoutLabel),
                     std::string(Txt::ErrorTotal) + "2" + std::string(Txt::ErrorTotalSuffix),
                     std::string(Txt::ProgramLength) + "0003"}));
  // EQU takes no room, so LATER is at 0000 like P and both differences are 0.
  EXPECT_EQ(Address("A1"), "0000");
  EXPECT_EQ(Address("A2"), "0000");
  EXPECT_EQ(ws.SYMtab.Cell(1, 10), "");  // the spare row is never written
}

TEST_F(FirstPass, LiteralPools) {
  // The first LTORG places =C'EOF' at 0006, which moves the next LDA to 0009; the second finds
  // nothing waiting. The later =C'EOF' uses the one already placed, so END adds only the other
  // two, at 0012 and 0013.
  RunPass1({"P START 0", " LDA =C'EOF'", " LDA =C'EOF'", " LTORG", " LTORG", " LDA =X'05'", " LDA =C'EOF'",
            " LDA =x'f0'", " END P"});
  EXPECT_EQ(Lines(ws.InterWindow), (Strings{"P START 0", " LDA =C'EOF'", " LDA =C'EOF'", " LTORG",
                                            "* \t=C'EOF'\t\t\t\t454F46", " LTORG", " LDA =X'05'", " LDA =C'EOF'",
                                            " LDA =x'f0'", " END P", "* \t=X'05'\t\t\t\t05", "* \t=x'f0'\t\t\t\tF0"}));
  EXPECT_EQ(Lines(ws.LocSpace),
            (Strings{"0000", "0000", "0003", "", "0006", "", "0009", "000C", "000F", "", "0012", "0013"}));
  // Rows 1 to 3 are in use: LitCount is the row after the last literal.
  EXPECT_EQ(ws.LitCount, 4);
  EXPECT_EQ(ws.LTtab.Cell(1, 1), "0006");
  EXPECT_EQ(ws.LTtab.Cell(1, 2), "0012");
  EXPECT_EQ(ws.LTtab.Cell(1, 3), "0013");
  EXPECT_EQ(ws.ProgLength, "0014");
  EXPECT_EQ(ws.InterLineNo, 11);  // the END line is not counted; its pool is
}

TEST_F(FirstPass, SourceWithoutEndPlacesItsLiteralsAndRepeatsNothing) {
  RunPass1({"P START 0", " LDA =X'01'"});
  // Running out of source places the waiting literals as END does: LDA fills 0000 to 0002 and the
  // literal goes to 0003.
  EXPECT_EQ(Lines(ws.InterWindow), (Strings{"P START 0", " LDA =X'01'", "* \t=X'01'\t\t\t\t01"}));
  EXPECT_EQ(Lines(ws.LocSpace), (Strings{"0000", "0000", "0003"}));
  EXPECT_TRUE(ws.Pass1Ok);
  EXPECT_EQ(ws.ProgLength, "0004");
  RunPass1({});
  // An empty source clears the windows of the run before and still counts as a pass without
  // errors.
  EXPECT_EQ(ws.InterWindow.Count() + ws.LocSpace.Count(), 0u);
  EXPECT_TRUE(ws.Pass1Ok);
}

TEST_F(FirstPass, ExtendedOperationWithALiteralCountsFour) {
  RunPass1({"P START 0", " +LDA =X'01'", " END"});
  // Index 3 is the literal's line, after START, +LDA and END, so its location shows the full
  // length of the instruction.
  EXPECT_EQ(ws.LocSpace.ReadLine(3), "0004");
}

TEST_F(FirstPass, UnreadableNumberEndsThePassWithoutSummary) {
  Source({"P START 0", " RSUB", " RESW 2Z", " RSUB", " END"});
  // The inner catch examines the exception and throws it on; without the rethrow EXPECT_THROW
  // would see none and fail.
  EXPECT_THROW(
      {
        try {
          AssemblePass1(ws);
        } catch (const ConversionError& e) {
          EXPECT_EQ(e.Reason(), "'2Z' is not a valid integer value");
          EXPECT_EQ(e.Line(), 3);  // the message names its line
          EXPECT_EQ(e.what(), Err(3, e.Reason()));
          throw;
        }
      },
      ConversionError);
  // The pass stops at its third line: no totals are written, and the two lines before it stay in
  // the intermediate text.
  EXPECT_EQ(ws.MessageWindow.Count(), 0u);
  EXPECT_FALSE(ws.Pass1Ok);
  EXPECT_EQ(ws.InterWindow.Count(), 2u);
  EXPECT_THROW((RunPass1({"P START 1G"})), ConversionError);
}

TEST_F(FirstPass, StartWithoutOperandIsAMissingOperand) {
  RunPass1({"P START", " RSUB", " END"});
  // The error does not stop the pass, and the counter stays at 0000 for RSUB.
  EXPECT_EQ(ws.MessageWindow.ReadLine(0), Err(1, "START" + std::string(Txt::MissingOperand)));
  EXPECT_EQ(ws.LocSpace.ReadLine(1), "0000");
}

TEST_F(FirstPass, RunsAgainFromNothing) {
  RunPass1({"P START 0", "L1 LDA =X'01'", " END"});
  const Strings first = Lines(ws.InterWindow);
  // Symbols left from the first run would make P and L1 duplicates, and leftover rows would raise
  // the counts below.
  RunPass1({"P START 0", "L1 LDA =X'01'", " END"});
  EXPECT_EQ(Lines(ws.InterWindow), first);
  EXPECT_EQ(ws.ErrorCount, 0);
  EXPECT_EQ(ws.SymCount, 13);
  EXPECT_EQ(ws.LitCount, 2);
}

}  // namespace
