// How an instruction reaches its target, seen whole: each case a short program and the object
// program it must give, or the error line it must be refused with. What matters here is that the
// records stay right wherever the loader puts the program.
#include <string>

#include "AssemblerFixture.h"
#include "RecordProperty.h"
#include "Texts.h"

namespace {

class Addressing : public WholeProgramFixture {
 protected:
  static std::string Err(int line, std::string_view message, const std::string& subject) {
    return "Error " + std::to_string(line) + std::string(Txt::LineSuffix) + std::string(message) + subject;
  }
};

struct Assembled {
  const char* what;
  const char* source;
  Strings records;
};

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

}  // namespace
