// Sources written the way people write them: each case a short program in one style and the
// object program it must give, or the error line it must be refused with.
#include <string>

#include "AssemblerFixture.h"
#include "AtomicFile.h"
#include "RecordProperty.h"
#include "Texts.h"

namespace {

// Adds nothing to the shared fixture and only gives these cases a suite of their own; Assemble,
// errors, ws and Err come from the base class.
class RealStyles : public WholeProgramFixture {};

// Tracing the first case shows where its digits come from. The loop's add sits at 106, so the
// program counter is 109 and table, at 115, is 00C away. With the index and program-counter bits
// set that gives 1BA00C. The seven instructions make 21 bytes, hence the length byte 15. The ten
// words of table move count to 133, so its word needs a T record of its own, and the program ends
// at 139, which is the length 000039 in the header.
TEST_F(RealStyles, AssembleAsWritten) {
  const struct {
    const char* style;
    const char* source;
    // The whole object program in order, so an extra, absent or differently split record fails the
    // case as surely as a wrong digit.
    Strings records;
  } cases[] = {
      {"small letters, comments after the operand, 0x start, blank beside the comma",
       ". sum of a table\n"
       "sum     start   0x100        . program begins here\n"
       "first   lda     #0\n"
       "        ldx     #0\n"
       "loop    add     table, x     add one entry\n"
       "        tix     count\n"
       "        jlt     loop\n"
       "        sta     total\n"
       "        rsub                 return to caller\n"
       "table   resw    10\n"
       "count   word    10\n"
       "total   resw    1\n"
       "        end     first\n",
       {"Hsum   000100000039", "T000100150100000500001BA00C2F20273B2FF70F20244F0000", "T0001330300000A", "T00013300",
        "E000100"}},
      {"comment lines and blank lines before START",
       "\n. Assignment 2\n.   author: somebody\n\nPROG\tSTART\t1000\nBEGIN\tLDA\tFIVE\n\tRSUB\nFIVE\tWORD\t5\n"
       "\tEND\tBEGIN\n",
       {"HPROG  001000000009", "T001000090320034F0000000005", "E001000"}},
      {"no START: the program starts at 0 with a blank name",
       "\tLDA\t#1\n\tRSUB\n\tEND\n",
       {"H      000000000006",
        "T00000006010001"
        "4F0000",
        "E000000"}},
      {"labels that spell operations, in front of the directives that define them",
       "COMP\tSTART\t1000\nFIX\tRESW\t1\nRD\tEQU\tT-A\n\tLDA\t#RD\n\tSTA\tFIX\n\tEND\n",
       {"HCOMP  001000000009",
        "T00100306010005"
        "0F2FF7",
        "E001000"}},
      {"negative immediates and C-style hexadecimal numbers",
       "NEG\tSTART\t0\n\tLDA\t#-1\n\tLDT\t#0x1F\n\t+LDS\t#0x10000\n\tEND\n",
       {"HNEG   00000000000A",
        "T0000000A010FFF75001F"
        "6D110000",
        "E000000"}},
      {"a comment after BYTE and after a literal stays out of the code",
       "IO\tSTART\t0\n\tTD\t=X'F1'  .device\n\tRSUB\nINPUT\tBYTE\tX'F1' .CODE for Input device\n"
       "MSG\tBYTE\tC'HI THERE'   the greeting\n\tEND\n",
       {"HIO    000000000010", "T00000010E3200C4F0000F14849205448455245F1", "E000000"}},
      {"END names the first instruction",
       "P\tSTART\t0\nDATA\tWORD\t7\nGO\tLDA\tDATA\n\tEND\tGO\n",
       {"HP     000000000006", "T00000006000007032FFA", "E000003"}},
      {"a start address written with many leading zeros: six digits in every address field",
       "P START 000000085238\nV WORD 7\n END P\n",
       {"HP     085238000003", "T08523803000007", "E085238"}},
      {"END names the program: it starts where START put it",
       "P\tSTART\t1000\nDATA\tWORD\t7\n\tEND\tP\n",
       {"HP     001000000003", "T00100003000007", "E001000"}},
  };
  for (const auto& c : cases) {
    // The cases share one fixture, so the errors and windows of a case have to be read before the
    // next source is assembled.
    Assemble(c.source);
    EXPECT_EQ(errors, Strings{}) << c.style;
    EXPECT_EQ(Lines(ws.ObjectWindow), c.records) << c.style;
    // A second check that does not rest on the expected strings: it walks each T record and
    // compares the bytes at every address with the code the listing shows there. For the case with
    // GO, the listing must hold 000007 at 0 and 032FFA at 3, the latter because DATA lies six
    // bytes behind the program counter, 0 - 6 = FFA.
    EXPECT_EQ(TextRecordFault(ws), "") << c.style;
  }
}

TEST_F(RealStyles, FaultsAreRefusedOnTheirLine) {
  const struct {
    const char* fault;
    const char* source;
    // The complete line, with the source line number first, so a correct message on the wrong line
    // also fails.
    std::string error;
  } cases[] = {
      {"odd hexadecimal constant", "P START 0\nV BYTE X'F01'\n END\n",
       Err(2, std::string(Txt::ByteOperandError) + std::string(Txt::ByteReasonOddDigits) + "X'F01'")},
      {"bad hexadecimal digit", "P START 0\nV BYTE X'F1G'\n END\n",
       Err(2, std::string(Txt::ByteOperandError) + std::string(Txt::ByteReasonNotHex) + "X'F1G'")},
      {"byte constant without its closing quote", "P START 0\nV BYTE C'EOF\n END\n",
       Err(2, std::string(Txt::ByteOperandError) + std::string(Txt::ByteReasonNoClosingQuote) + "C'EOF")},
      {"byte neither constant nor expression", "P START 0\nV BYTE (1\n END\n",
       Err(2, std::string(Txt::ByteOperandError) + std::string(Txt::ByteReasonExpression) + "(1")},
      {"constant without its closing quote", "P START 0\n LDA =C'EOF\n END\n",
       Err(2, std::string(Txt::LiteralFormatError))},
      {"negative reservation", "P START 0\nV RESW -1\n END\n",
       Err(2, "RESW" + std::string(Txt::SizeOutOfRange) + "-1")},
      {"location past FFFFF", "P START FFFF0\nV RESB 100\n RSUB\n END\n",
       Err(2, std::string(Txt::MemoryOverflow) + "100054")},
      {"a program block that ends past FFFFF", "P START FFFF0\n LDA #1\n USE DATA\nV RESB 32\n END\n",
       Err(5, std::string(Txt::MemoryOverflow) + "100013")},
      {"start address past FFFFF, with nothing after it", "P START 100000\n END\n",
       Err(1, std::string(Txt::MemoryOverflow) + "100000")},
      {"END naming a value that is no address", "P START 0\nNEG EQU -1\n RSUB\n END NEG\n",
       Err(4, std::string(Txt::MemoryOverflow) + "FFFFFFFF")},
      {"format-4 number of more than twenty bits", "P START 0\n +LDA #1048576\n END\n",
       Err(2, std::string(Txt::OperandOutOfRange) + "#1048576")},
      {"+ on a format-2 operation", "P START 0\n +TIXR T\n END\n", Err(2, std::string(Txt::NoExtendedForm) + "+TIXR")},
      {"+ alone", "P START 0\n + LDA\n END\n", Err(2, std::string(Txt::InvalidOpcode) + "+")},
      {"missing operand", "P START 0\n LDA\n END\n", Err(2, "LDA" + std::string(Txt::MissingOperand))},
      {"label starting with a digit", "P START 0\n2SDF LDA #1\n END\n",
       Err(2, std::string(Txt::InvalidLabel) + "2SDF")},
      {"a label that begins with the pool lines' star", "P START 0\n\t*\tUSE\n RSUB\n END\n",
       Err(2, std::string(Txt::InvalidLabel) + "*")},
      {"second START", "P START 0\n RSUB\nQ START 100\n END\n", Err(3, std::string(Txt::StartNotFirst))},
      {"undefined symbol", "P START 0\n LDA NOWHERE\n RSUB\n END\n", Err(2, "NOWHERE" + std::string(Txt::Undefined))},
      {"unknown operation on an indented line", "P START 0\n\tSTAA\tTOTAL\n END\n",
       Err(2, std::string(Txt::InvalidOpcode) + "STAA")},
  };
  for (const auto& c : cases) {
    Assemble(c.source);
    // Calling front on an empty list is undefined, so an accepted source must stop the test here;
    // the cases after it are then not run.
    ASSERT_FALSE(errors.empty()) << c.fault;
    // Only the first error is compared, which leaves a case free to raise further errors as a
    // result of the first.
    EXPECT_EQ(errors.front(), c.error) << c.fault;
  }
}

TEST_F(RealStyles, UndefinedSymbolLetsThePassGoOn) {
  Assemble("P START 0\n LDA NOWHERE\n LDA #1\n J ALSO\n END\n");
  EXPECT_EQ(errors,
            (Strings{Err(2, "NOWHERE" + std::string(Txt::Undefined)), Err(4, "ALSO" + std::string(Txt::Undefined))}));
  // The dropped statements close their records: LDA #1 keeps its own address.
  EXPECT_EQ(Lines(ws.ObjectWindow), (Strings{"HP     000000000009", "T00000303010001", "T00000300", "E000000"}));
}

TEST_F(RealStyles, BecksFigureWithItsCommentsGivesTheFigure28Program) {
  // COPY as printed, comments included: the records of the comment-free golden copy.
  std::string source, expected, error;
  ASSERT_TRUE(ReadWholeFile(SICXE_SOURCE_DIR "/examples/copy.sxe", source, error)) << error;
  ASSERT_TRUE(ReadWholeFile(SICXE_SOURCE_DIR "/tests/golden/copy/pass2/ObjectWindow.txt", expected, error)) << error;
  // Each comment is put behind its statement with a tab in front, as a further column. RSUB is the
  // delicate entry: it has no operand, so its comment lands where an operand would stand and must
  // not be taken for one. The END entry inserts nothing and only checks that the statement is
  // there.
  const std::pair<const char*, const char*> comments[] = {
      {"COPY\tSTART\t0", "\tCOPY FILE FROM INPUT TO OUTPUT"},
      {"FIRST\tSTL\tRETADR", "\tSAVE RETURN ADDRESS"},
      {"CLOOP\t+JSUB\tRDREC", "\tREAD INPUT RECORD"},
      {"\tCOMP\t#0", "\tTEST FOR EOF (LENGTH = 0)"},
      {"\tJEQ\tENDFIL", "\tEXIT IF EOF FOUND"},
      {"\tJ\tCLOOP", "\tLOOP"},
      {"ENDFIL\tLDA\tEOF", "\tINSERT END OF FILE MARKER"},
      {"\tJ\t@RETADR", "\tRETURN TO CALLER"},
      {"BUFFER\tRESB\t4096", "\t4096-BYTE BUFFER AREA"},
      {"RDREC\tCLEAR\tX", "\tCLEAR LOOP COUNTER"},
      {"RLOOP\tTD\tINPUT", "\tTEST INPUT DEVICE"},
      {"\tCOMPR\tA,S", "\tTEST FOR END OF RECORD (X'00')"},
      {"\tSTCH\tBUFFER,X", "\tSTORE CHARACTER IN BUFFER"},
      {"\tTIXR\tT", "\tLOOP UNLESS MAX LENGTH"},
      {"\tRSUB", "\tRETURN TO CALLER"},
      {"INPUT\tBYTE\tX'F1'", "\tCODE FOR INPUT DEVICE"},
      {"\tEND\tFIRST", ""},
  };
  for (const auto& [statement, comment] : comments) {
    // The newline in the search text keeps a statement from matching a longer line that starts the
    // same way. The search stops at the first match, so a statement that occurs several times gets
    // its comment only once.
    const std::size_t at = source.find(std::string(statement) + "\n");
    // Without this stop the sum below would wrap around: npos plus the five characters of a tab
    // and RSUB is 4, and the comment would be inserted near the top of the source without any
    // error.
    ASSERT_NE(at, std::string::npos) << statement;
    // The position is just before the newline, so the comment stays on the line of its statement
    // and line numbers do not move.
    source.insert(at + std::string(statement).size(), comment);
  }
  Assemble(source);
  EXPECT_EQ(errors, Strings{});
  // The newline added here stands for the one that ends the last line of the golden file.
  EXPECT_EQ(ws.ObjectWindow.Text("\n") + "\n", expected);
}

}  // namespace
