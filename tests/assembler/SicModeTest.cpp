// The SIC mode: the plain SIC machine's instruction form, and a line naming each construct that
// only SIC/XE has.
#include <string>

#include "AssemblerFixture.h"

namespace {

class SicMode : public WholeProgramFixture {
 protected:
  void SetUp() override {
    WholeProgramFixture::SetUp();
    ws.SicMode = true;
  }
};

struct SicCode {
  const char* statement;
  const char* code;
};

TEST_F(SicMode, EncodesOpcodeByteIndexBitAndFifteenBitAddress) {
  const SicCode cases[] = {
      {"\tLDA\tDATA", "00100F"},     // a label: its address, no n or i bits
      {"\tSTCH\tDATA,X", "54900F"},  // ,X sets the top bit of the address
      {"\tLDX\tZERO", "041012"},     // a WORD's label
      {"\tRSUB", "4C0000"},          // no operand: address 0
      {"\tJ\t4096", "3C1000"},       // a number is the address itself
      {"\tCOMP\tSEVEN", "280007"},   // an absolute symbol is its value
  };
  for (const SicCode& c : cases) {
    SCOPED_TRACE(c.statement);
    Assemble(std::string("P\tSTART\t1000\n") + c.statement +
             "\n\tRESB\t12\nDATA\tBYTE\tX'01'\n\tRESB\t2\nZERO\tWORD\t0\nSEVEN\tEQU\t7\n\tEND\tP\n");
    ASSERT_EQ(errors, Strings{});
    ASSERT_GE(ws.ObjectWindow.Count(), 2u);
    EXPECT_EQ(std::string(ws.ObjectWindow.Line(1)).substr(9, 6), c.code);
    EXPECT_EQ(ws.MRtab.Cell(0, 1), "") << "the SIC machine's programs are not relocated";
  }
}

struct SicRefusal {
  const char* statement;
  std::string_view message;
  const char* subject;
};

TEST_F(SicMode, RefusesWhatOnlySicXeHasNamingItAndTheLine) {
  const SicRefusal cases[] = {
      {"\tLDB\tDATA", Txt::SicNoInstruction, "LDB"},     // a format-3 operation of SIC/XE only
      {"\tCLEAR\tX", Txt::SicNoInstruction, "CLEAR"},    // format 2
      {"\tFIX", Txt::SicNoInstruction, "FIX"},           // format 1
      {"\t+JSUB\tDATA", Txt::SicNoExtended, "+JSUB"},    // format 4
      {"\tLDA\t#3", Txt::SicNoImmediate, "#3"},          // immediate
      {"\tJ\t@DATA", Txt::SicNoIndirect, "@DATA"},       // indirect
      {"\tLDA\t=C'EOF'", Txt::SicNoLiteral, "=C'EOF'"},  // a literal
      {"\tBASE\tDATA", Txt::SicNoDirective, "BASE"},     // the base register
      {"\tNOBASE", Txt::SicNoDirective, "NOBASE"},
  };
  for (const SicRefusal& c : cases) {
    SCOPED_TRACE(c.statement);
    Assemble(std::string("P\tSTART\t1000\n") + c.statement + "\nDATA\tBYTE\tX'01'\n\tEND\tP\n");
    EXPECT_EQ(errors, Strings{"Error 2" + std::string(Txt::LineSuffix) + std::string(c.message) + c.subject});
    EXPECT_FALSE(ws.Pass1Ok);
  }
}

TEST_F(SicMode, RefusesAnAddressBeyondFifteenBits) {
  Assemble("P\tSTART\t7FF0\n\tLDA\tFAR\n\tRESB\t100\nFAR\tWORD\t1\n\tEND\tP\n");
  EXPECT_EQ(errors, Strings{"Error 2" + std::string(Txt::LineSuffix) + std::string(Txt::AddressOutOfRange) + "FAR"});
}

TEST_F(SicMode, OffLeavesSicXeAsItWas) {
  ws.SicMode = false;
  Assemble("P\tSTART\t0\n\tLDA\t#3\n\tCLEAR\tX\n\tEND\tP\n");
  EXPECT_EQ(errors, Strings{});
  EXPECT_EQ(std::string(ws.ObjectWindow.Line(1)).substr(9), "010003B410");
}

}  // namespace
