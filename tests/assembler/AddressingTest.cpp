// How an instruction reaches its target, seen whole: each case a short program and the object
// program it must give, or the error line it must be refused with. What matters here is that the
// records stay right wherever the loader puts the program.
#include <string>

#include "AssemblerFixture.h"
#include "RecordProperty.h"
#include "Texts.h"

namespace {

class Addressing : public WholeProgramFixture {};

struct Refused {
  const char* what;
  const char* source;
  std::string error;
};

// An absolute symbol is a number: the address field holds it as it is, never a distance from PC
// or from the base, and nothing asks the loader to move it.
TEST_F(Addressing, AnAbsoluteSymbolIsTheAddressItNames) {
  const Assembled cases[] = {
      {"simple, indirect, indexed and immediate, where PC-relative would reach",
       "P START 0\nTEN EQU 10\n LDA TEN\n LDA @TEN\n STA TEN,X\n LDA #TEN\n END\n",
       {"HP     00000000000C", "T0000000C03000A02000A0F800A01000A", "E000000"}},
      {"with a base set that would reach it",
       "P START 0\nTEN EQU 10\n BASE TEN\n RESB 4000\n LDA TEN\n END\n",
       {"HP     000000000FA3", "T000FA00303000A", "E000000"}},
      {"an absolute program: the same field",
       "P START 1000\nTEN EQU 10\n LDA TEN\n END\n",
       {"HP     001000000003", "T0010000303000A", "E001000"}},
      {"an absolute expression's symbol",
       "P START 0\nW1 WORD 1\nW2 WORD 2\nDIST EQU W2-W1\n LDA DIST\n END\n",
       {"HP     000000000009", "T00000009000001000002030003", "E000000"}},
      {"a register's name, whose row holds its number (T is 5): immediate and direct",
       "P START 0\n LDA #T\n LDA T\n END\n",
       {"HP     000000000006", "T00000006010005030005", "E000000"}},
      {"above FFF: the SIC form, also indexed",
       "P START 0\nBIG EQU 8192\n LDA BIG\n LDA BIG,X\n END\n",
       {"HP     000000000006", "T0000000600200000A000", "E000000"}},
  };
  for (const auto& c : cases) {
    Assemble(c.source);
    EXPECT_EQ(errors, Strings{}) << c.what;
    EXPECT_EQ(Lines(ws.ObjectWindow), c.records) << c.what;
    EXPECT_EQ(TextRecordFault(ws), "") << c.what;
  }
}

TEST_F(Addressing, AnAbsoluteSymbolTheFieldCannotHoldIsRefused) {
  const Refused cases[] = {
      {"indirect above FFF: the SIC form has no indirection", "P START 0\nBIG EQU 8192\n LDA @BIG\n END\n",
       Err(3, Txt::AddressOutOfRange, "@BIG")},
      {"above 7FFF", "P START 0\nHUGE EQU 32768\n LDA HUGE\n END\n", Err(3, Txt::AddressOutOfRange, "HUGE")},
      {"an immediate value above FFF, as the number would be", "P START 0\nBIG EQU 4096\n LDA #BIG\n END\n",
       Err(3, Txt::OperandOutOfRange, "#BIG")},
  };
  for (const auto& c : cases) {
    Assemble(c.source);
    EXPECT_EQ(errors, Strings{c.error}) << c.what;
  }
}

// A label moves with the program. Where neither PC nor the base reaches it, a program that may be
// loaded anywhere (START 0, or no START) gets a modification record for the direct form's 12 bits,
// and is refused the SIC form, whose 15 bits no record can name. A program that STARTs at an
// address of its own is absolute and keeps the plain address.
TEST_F(Addressing, ADirectAddressOfALabelMovesWithTheProgram) {
  const Assembled cases[] = {
      {"direct, relocatable: M record of three half-bytes after the operation code",
       "P START 0\nDATA WORD 5\n RESB 2048\n LDA DATA\n LDA @DATA\n STA DATA,X\n END\n",
       {"HP     00000000080C", "T00000003000005", "T000803090300000200000F8000", "M00080403", "M00080703", "M00080A03",
        "E000000"}},
      {"direct, no START",
       "DATA WORD 5\n RESB 2048\n LDA DATA\n END\n",
       {"H      000000000806", "T00000003000005", "T00080303030000", "M00080403", "E000000"}},
      {"direct, absolute: the address as it is",
       "P START 100\nDATA WORD 5\n RESB 2048\n LDA DATA\n END\n",
       {"HP     000100000806", "T00010003000005", "T00090303030100", "E000100"}},
      {"SIC form, absolute",
       "P START 1000\n LDA FAR\n RESB 4096\nFAR WORD 1\n END\n",
       {"HP     001000001006", "T00100003002003", "T00200303000001", "E001000"}},
      {"reached from the base: nothing to move",
       "P START 0\n +LDB #FAR\n BASE FAR\n LDA FAR\n RESB 4096\nFAR WORD 1\n END\n",
       {"HP     00000000100A", "T0000000769101007034000", "T00100703000001", "M00000105", "E000000"}},
  };
  for (const auto& c : cases) {
    Assemble(c.source);
    EXPECT_EQ(errors, Strings{}) << c.what;
    EXPECT_EQ(Lines(ws.ObjectWindow), c.records) << c.what;
    EXPECT_EQ(TextRecordFault(ws), "") << c.what;
  }
  // In a later control section, which is loaded where the loader puts it: its own M record.
  Assemble("P START 0\n RSUB\nQ CSECT\nDATA WORD 5\n RESB 2048\n LDA DATA\n END\n");
  EXPECT_EQ(errors, Strings{});
  EXPECT_EQ(Lines(ws.ObjectWindow), (Strings{"HP     000000000003", "T000000034F0000", "E000000", "HQ     000000000806",
                                             "T00000003000005", "T00080303030000", "M00080403", "E"}));
}

TEST_F(Addressing, TheSicFormOfALabelIsRefusedWhereTheProgramMayMove) {
  const Refused cases[] = {
      {"START 0", "P START 0\n LDA FAR\n RESB 4096\nFAR WORD 1\n END\n", Err(2, Txt::SicFormNotRelocatable, "FAR")},
      {"no START, indexed", " LDA FAR,X\n RESB 4096\nFAR WORD 1\n END\n", Err(1, Txt::SicFormNotRelocatable, "FAR,X")},
      {"a literal", "P START 0\n LDA =X'05'\n RESB 4096\n END\n", Err(2, Txt::SicFormNotRelocatable, "=X'05'")},
  };
  for (const auto& c : cases) {
    Assemble(c.source);
    EXPECT_EQ(errors, Strings{c.error}) << c.what;
  }
}

// The machine indexes only a simple address: "#" or "@" with ",X" is no instruction it has.
TEST_F(Addressing, IndexingGoesWithSimpleAddressingOnly) {
  const Refused cases[] = {
      {"immediate", "P START 0\n LDA #DATA,X\nDATA WORD 5\n END\n", Err(2, Txt::IndexedNeedsSimple, "#DATA,X")},
      {"indirect", "P START 0\n LDA @DATA,X\nDATA WORD 5\n END\n", Err(2, Txt::IndexedNeedsSimple, "@DATA,X")},
      {"a number", "P START 0\n LDA #5,X\n END\n", Err(2, Txt::IndexedNeedsSimple, "#5,X")},
      {"format 4, small letters", "P START 0\n +lda @data, x\ndata WORD 5\n END\n",
       Err(2, Txt::IndexedNeedsSimple, "@data, x")},
  };
  for (const auto& c : cases) {
    Assemble(c.source);
    EXPECT_EQ(errors, Strings{c.error}) << c.what;
  }
  // Simple addressing with ",X" stays as it was.
  Assemble("P START 0\n LDA DATA,X\nDATA WORD 5\n END\n");
  EXPECT_EQ(Lines(ws.ObjectWindow), (Strings{"HP     000000000006", "T0000000603A000000005", "E000000"}));
}

}  // namespace
