// Styles that programs written by others use: each case a short program in one style and the
// object program it must give, or the error line it must be refused with.
#include <string>

#include "AssemblerFixture.h"
#include "ConversionError.h"
#include "RecordProperty.h"
#include "SourceReader.h"
#include "Texts.h"

namespace {

class AcceptedStyles : public WholeProgramFixture {};

// Compares complete object programs, so a wrong displacement, a record split in another place or
// an extra M record fails the case. In the first one ONE lies at 00000C; ADD at 0 sees PC 3 and
// holds 009, while J at 9 sees PC 00000C and goes back to 0 with FF4, which is -12.
TEST_F(AcceptedStyles, AssembleAsWritten) {
  // Several cases turn on sizes known only further down. With M 3 and N 6, RESW takes 18 bytes and
  // RESF 18 more at six bytes a float, which puts LAST at 000024. In the case of the label B, the
  // word lies at 001006, 4095 bytes past PC 7 and so out of PC-relative reach; the base, set to
  // that address, gives displacement 0.
  const struct {
    const char* style;
    const char* source;
    // The records in the order they appear in the object window. Reserved space leaves a gap,
    // after which the code goes on in a new T record.
    Strings records;
  } cases[] = {
      {"labels in column 1 that spell operations and directives",
       "prog START 0\nadd  ADD  ONE\nsub  SUB  ONE\ncomp COMP ONE\nend  J    add\nONE  WORD 1\n     END  add\n",
       {"Hprog  00000000000F", "T0000000F1B20091F20062B20033F2FF4000001", "E000000"}},
      {"a first field in column 1 that names an operation keeps it when the rest reads only so",
       "P START 0\nLDA lda\nlda WORD 5\n END\n",
       {"HP     000000000006", "T00000006032000000005", "E000000"}},
      {"END in column 1 naming a program called start",
       "start START 0\n RSUB\nEND start\n",
       {"Hstart 000000000003", "T000000034F0000", "E000000"}},
      {"register names as labels: a register only in format 2 and after the comma",
       "P START 0\n LDA X\n CLEAR X\n LDA BUF,X\n ADDR A,X\n STA F\nF RESW 1\nBUF RESB 3\nX WORD 7\n END\n",
       {"HP     000000000016", "T0000000D032010B41003A00890010F2000", "T00001303000007", "E000000"}},
      {"a label B and the base register",
       "P START 0\n +LDB #B\n BASE B\n LDA B\n RESB 4095\nB WORD 1\n END\n",
       {"HP     000000001009", "T0000000769101006034000", "T00100603000001", "M00000105", "E000000"}},
      {"a label alone, and one followed by a comment, take the location",
       "P START 0\nLOOP\n LDA #1\nAGAIN   . once more\n J AGAIN\n J LOOP\n END\n",
       {"HP     000000000009",
        "T00000009010001"
        "3F2FFD3F2FF7",
        "E000000"}},
      {"after ,X the rest is a comment, a sign included",
       "P START 0\n LDX #1\n LDA BUF,X -3 the entry before\n STA BUF, x +1 the next\n RSUB\nBUF WORD 0\n END\n",
       {"HP     00000000000F",
        "T0000000F050001"
        "03A0060FA0034F0000000000",
        "E000000"}},
      {"EQU of a name defined further down keeps its type: absolute, so no M record",
       "P START 0\nTOTAL EQU COUNT+1\n LDA #TOTAL\n +LDB #TOTAL\nCOUNT EQU 10\n END\n",
       {"HP     000000000007", "T0000000701000B6910000B", "E000000"}},
      {"EQU of a later label is relative: its M record",
       "P START 0\nALIAS EQU LATER+3\n +LDA ALIAS\nLATER WORD 1\n WORD 2\n END\n",
       {"HP     00000000000A", "T0000000A03100007000001000002", "M00000105", "E000000"}},
      {"EQU of a difference of later labels is absolute",
       "P START 0\nSIZE EQU BEND-BUF\n +LDT #SIZE\nBUF RESW 2\nBEND EQU *\n RSUB\n END\n",
       {"HP     00000000000D", "T0000000475100006", "T00000A034F0000", "E000000"}},
      {"RESB of a count defined further down moves what follows",
       "P START 0\n LDA LAST\nBUF RESB LEN\nLAST WORD 5\nLEN EQU 256\n END\n",
       {"HP     000000000106", "T00000003032100", "T00010303000005", "E000000"}},
      {"RESW and RESF of counts that lean on each other further down",
       "P START 0\nW RESW N\nF RESF M\nLAST WORD 5\nN EQU M*2\nM EQU 3\n END\n",
       {"HP     000000000027", "T00002403000005", "E000000"}},
      {"ORG to an address defined further down",
       "P START 0\n LDA #1\n ORG HIGH\n LDA #2\nHIGH EQU 0x100\n END\n",
       {"HP     000000000103", "T00000003010001", "T00010003010002", "E000000"}},
      {"binary and octal numbers beside 0x, WORD with a hexadecimal constant, RESF",
       "P START 0\n LDA #0b101\n LDT #0o17\nN EQU 0B110\n LDS #N\nV WORD X'00002B'\nW WORD x'FFFFFF'\n"
       "F RESF 2\nB RESB 0o4\nG WORD 0b1+0O10\n END\n",
       {"HP     000000000022", "T0000000F01000575000F6D000600002BFFFFFF", "T00001F03000009", "E000000"}},
  };
  for (const auto& c : cases) {
    // The cases share one fixture, so Assemble has to start afresh: errors or records left from
    // the case before would break the exact comparisons below.
    Assemble(c.source);
    // These checks do not stop the loop, so one run shows every style that fails, named by its
    // text.
    EXPECT_EQ(errors, Strings{}) << c.style;
    EXPECT_EQ(Lines(ws.ObjectWindow), c.records) << c.style;
    EXPECT_EQ(TextRecordFault(ws), "") << c.style;
  }
}

// The other side of the accepted styles: here a near miss of a permitted form must be refused, and
// the message must carry the right line and name.
TEST_F(AcceptedStyles, FaultsAreRefusedOnTheirLine) {
  const struct {
    const char* fault;
    const char* source;
    std::string error;
  } cases[] = {
      {"on an indented line the first field is never a label", "P START 0\n  add ADD ONE\nONE WORD 1\n END\n",
       Err(2, "ADD" + std::string(Txt::Undefined))},
      {"an indented name alone is an unknown operation", "P START 0\n   LOOP\n END\n",
       Err(2, std::string(Txt::InvalidOpcode) + "LOOP")},
      {"a label alone defined twice", "P START 0\nLOOP\nLOOP\n END\n",
       Err(3, std::string(Txt::DuplicateLabel) + "LOOP")},
      {"a register's name taken by two labels", "P START 0\nX WORD 1\nX WORD 2\n END\n",
       Err(3, std::string(Txt::DuplicateLabel) + "X")},
      {"two operations alone in column 1: the second is the operand", "P START 0\nadd ADD\n END\n",
       Err(2, "ADD" + std::string(Txt::Undefined))},
      {"a negative count of floats", "P START 0\nF RESF -1\n END\n",
       Err(2, "RESF" + std::string(Txt::SizeOutOfRange) + "-1")},
      {"a word constant past six digits", "P START 0\nW WORD X'1000000'\n END\n",
       Err(2, std::string(Txt::WordOutOfRange) + "X'1000000'")},
      {"EQU of a name no statement defines", "P START 0\nA EQU NOWHERE+1\n RSUB\n END\n",
       Err(2, "NOWHERE" + std::string(Txt::UndefinedInEqu))},
      {"RESB of a name no statement defines", "P START 0\nBUF RESB N\n RSUB\n END\n",
       Err(2, "N" + std::string(Txt::Undefined))},
      {"two EQUs that define each other", "P START 0\nFOO EQU BAR+1\nBAR EQU FOO+1\n RSUB\n END\n",
       Err(2, "BAR" + std::string(Txt::CircularDefinition))},
      {"a count that grows with the space it reserves", "P START 0\nBUF RESB N\nEND1 EQU *\nN EQU END1-BUF+1\n END\n",
       Err(2, "N" + std::string(Txt::CircularDefinition))},
      {"a label alone followed by a comment without its dot", "P START 0\nLOOP here we go\n END\n",
       Err(2, std::string(Txt::InvalidOpcode) + "here")},
  };
  for (const auto& c : cases) {
    Assemble(c.source);
    // front() on an empty list is undefined, so a source that is accepted by mistake must end the
    // test here.
    ASSERT_FALSE(errors.empty()) << c.fault;
    // Only the first error is compared; a fault may bring others after it.
    EXPECT_EQ(errors.front(), c.error) << c.fault;
  }
}

TEST_F(AcceptedStyles, ADigitOutsideItsRadixIsNoNumber) {
  // Like 12AB: neither a name nor a number, the conversion error that names its line.
  for (const char* operand : {"#0b102", "#0o8", "#0b", "#0x1G"}) {
    // Unlike the faults above, which are collected in errors, this one leaves Assemble as an
    // exception, so the line after the call is reached only when the operand was accepted.
    try {
      Assemble(std::string("P START 0\n LDA ") + operand + "\n END\n");
      ADD_FAILURE() << operand << " was taken";
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.Line(), 2) << operand;
      // operand + 1 steps over the "#": for "#0b102" the reason must contain "0b102".
      EXPECT_NE(e.Reason().find(operand + 1), std::string::npos) << e.what();
    }
  }
}

// START 10 is hexadecimal, so LDA fills 0010 to 0012 and HERE stands at 0013. RSUB gets the same
// address, because a label alone takes no space, and both instructions share one T record of six
// bytes.
TEST_F(AcceptedStyles, ALabelAloneIsListedAtItsLocationWithoutCode) {
  Assemble("P START 10\n LDA #1\nHERE\n RSUB\n END\n");
  ASSERT_EQ(errors, Strings{});
  // ReadLine counts from 0: the START line is 0, LDA is 1 and HERE is 2.
  EXPECT_EQ(ws.LocSpace.ReadLine(2), "0013");
  EXPECT_EQ(ws.InterWindow.ReadLine(2), "HERE");
  // rfind with position 0 tests only the beginning of the line and leaves the rest open.
  EXPECT_EQ(ws.ListWindow.ReadLine(2).rfind("0013\tHERE", 0), 0u) << ws.ListWindow.ReadLine(2);
  EXPECT_EQ(Lines(ws.ObjectWindow), (Strings{"HP     000010000006",
                                             "T00001006010001"
                                             "4F0000",
                                             "E000010"}));
}

// A UTF-8 source read the way the window and sicasm read it.
std::string FromUtf8File(const std::string& utf8) {
  // The encoding is set by hand, without DecodeSourceBytes, so the text takes the converting path
  // of SourceToCp949 whatever it holds.
  SourceFile file{utf8, SourceEncoding::Utf8};
  std::string text;
  FileProblem problem;
  EXPECT_TRUE(SourceToCp949(std::move(file), text, problem));
  return text;
}

TEST_F(AcceptedStyles, CommentsKeepCharactersTheCodePageLacks) {
  // The characters take two, three and four bytes in UTF-8, and one Hangul syllable that the code
  // page does have stands among them. The string is broken before "ao" because a hexadecimal
  // escape swallows all the hexadecimal digits that follow it, and the "a" would become part of
  // \x8D.
  const std::string utf8 =
      "P START 0 . program \xE2\x9C\x93 \xC4\x8D \xC5\xBE \xF0\x9F\x98\x80\n"
      ". a whole line: \xF0\x9F\x9A\x80 \xEA\xB0\x80\n"
      " LDA #1 . load \xE2\x9C\x93 A\n"
      "DONE RSUB \xC4\x8D"
      "ao\n"
      " END\n";
  Assemble(FromUtf8File(utf8));
  EXPECT_EQ(errors, Strings{});
  EXPECT_EQ(Lines(ws.ObjectWindow), (Strings{"HP     000000000006",
                                             "T00000006010001"
                                             "4F0000",
                                             "E000000"}));
  // Every line reaches the intermediate text and the listing as it was written.
  const std::string inter = Cp949ToUtf8(ws.InterWindow.Text("\n"));
  const std::string listing = Cp949ToUtf8(ws.ListWindow.Text("\n"));
  std::size_t from = 0;
  // The source ends in LF, so this loop reaches its last line too.
  for (std::size_t end; (end = utf8.find('\n', from)) != std::string::npos; from = end + 1) {
    const std::string line = utf8.substr(from, end - from);
    EXPECT_NE(inter.find(line), std::string::npos) << line;
    // The listing is searched without the line's leading blanks, while the intermediate text must
    // hold them as well. No line is blank, so find_first_not_of finds a character.
    EXPECT_NE(listing.find(line.substr(line.find_first_not_of(' '))), std::string::npos) << line;
  }
}

// The counterpart of the comment test: characters that a comment may carry are refused once they
// stand in a constant, a literal, a label or an operand name.
TEST_F(AcceptedStyles, ObjectCodeTakesOnlyTheCodePagesCharacters) {
  // The expected messages are built in carried form, since the assembler sees and quotes the
  // converted source and not the UTF-8 text.
  const std::string check = Utf8ToCp949Carrying("\xE2\x9C\x93");
  const struct {
    const char* fault;
    std::string utf8;
    std::string error;
  } cases[] = {
      {"a character constant", "P START 0\nC BYTE C'\xC4\x8D'\n END\n",
       Err(2, std::string(Txt::CharNotInCodePage) + "C'" + Utf8ToCp949Carrying("\xC4\x8D") + "'")},
      {"a literal", "P START 0\n LDA =C'a\xE2\x9C\x93'\n END\n",
       Err(2, std::string(Txt::CharNotInCodePage) + "=C'a" + check + "'")},
      {"a label", "P START 0\nA\xE2\x9C\x93 WORD 1\n END\n", Err(2, std::string(Txt::CharNotInCodePage) + "A" + check)},
      {"a name glued to one", "P START 0\n LDA BUF\xE2\x9C\x93\nBUF WORD 1\n END\n",
       Err(2, std::string(Txt::CharNotInCodePage) + "BUF" + check)},
  };
  for (const auto& c : cases) {
    Assemble(FromUtf8File(c.utf8));
    ASSERT_FALSE(errors.empty()) << c.fault;
    EXPECT_EQ(errors.front(), c.error) << c.fault;
  }
}

}  // namespace
