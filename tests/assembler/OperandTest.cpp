/*
 * Checks how operand text becomes addressing, target kind and value, how register names become
 * numbers, and what code follows from an operand. SetUp runs pass 1 over a small program, so that
 * labels and a pooled literal have addresses, and the tests then read that workspace. The last
 * test sets an operation and an operand there and encodes them.
 */
#include <string>

#include "AssemblerFixture.h"
#include "Encode.h"
#include "Lookups.h"
#include "Operand.h"

namespace {

// The typed operand the encoder takes: addressing, target kind and value read off the text.
class ReadOperandTest : public AssemblerFixture {
 protected:
  void SetUp() override {
    AssemblerFixture::SetUp();
    // FIRST takes 0000 to 0002, so BUFFER is at 0003 and BUFEND, 16 bytes on, at 0013. The literal
    // goes to 0013 too, since EQU takes no room.
    RunPass1({"COPY    START   0", "FIRST   LDA     =C'EOF'", "BUFFER  RESB    16", "BUFEND  EQU     *",
              "MAXLEN  EQU     4096", "        END     FIRST"});
    ASSERT_TRUE(ws.Pass1Ok);
    // The statement's own address: "*" reads as 3, and a PC-relative displacement counts from 0003
    // + 3 = 0006.
    ws.LocCtr = "0003";
  }
};

TEST_F(ReadOperandTest, AddressingKindAndValue) {
  using A = Operand::Addressing;
  using K = Operand::Kind;
  const struct {
    const char* written;
    A addressing;
    bool indexed, literal;
    K kind;
    std::int64_t value;  // the address (Relative, Absolute) or the number
    const char* target;
  } cases[] = {
      {"", A::Simple, false, false, K::None, 0, ""},
      {"BUFFER", A::Simple, false, false, K::Relative, 0x3, "BUFFER"},
      {"BUFFER, x", A::Simple, true, false, K::Relative, 0x3, "BUFFER"},
      {"@BUFFER", A::Indirect, false, false, K::Relative, 0x3, "BUFFER"},
      {"#MAXLEN", A::Immediate, false, false, K::Absolute, 4096, "MAXLEN"},
      {"#3", A::Immediate, false, false, K::Number, 3, "3"},
      {"BUFEND-BUFFER", A::Simple, false, false, K::Number, 16, "BUFEND-BUFFER"},
      {"BUFFER+2*3", A::Simple, false, false, K::Relative, 0x9, "BUFFER+2*3"},
      {"=C'EOF'", A::Simple, false, true, K::Relative, 0x13, "=C'EOF'"},
      {"*", A::Simple, false, false, K::Relative, 0x3, "*"},
      {"NOSUCH", A::Simple, false, false, K::Undefined, 0, "NOSUCH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    Operand o;
    ASSERT_TRUE(ReadOperand(ws, c.written, o));
    EXPECT_EQ(o.addressing, c.addressing);
    EXPECT_EQ(o.indexed, c.indexed);
    EXPECT_EQ(o.literal, c.literal);
    EXPECT_EQ(o.kind, c.kind);
    // Only a Number is held in number; None and Undefined are compared through address, which must
    // be 0.
    EXPECT_EQ(o.kind == K::Number ? o.number : static_cast<std::int64_t>(o.address), c.value);
    EXPECT_EQ(o.target, c.target);
  }
}

TEST_F(ReadOperandTest, RegistersByName) {
  // SHIFTL gives its count less one: T,4 becomes 5 and 3, and T,17 is refused.
  const struct {
    const char *operation, *written;
    bool ok;
    int first, second;
  } cases[] = {
      {"COMPR", "A, s", true, 0, 4}, {"CLEAR", "X", true, 1, 0},      {"SVC", "12", true, 12, 0},
      {"SHIFTL", "T,4", true, 5, 3}, {"SHIFTL", "T,17", false, 0, 0}, {"COMPR", "A,Q", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.written);
    RegisterOperand r;
    ASSERT_EQ(ReadRegisters(ws, c.operation, c.written, r), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.second, c.second);
  }
}

// Encoding reads the statement's fields and leaves them as written: the listing and the monitoring
// log see the statement as the source has it.
TEST_F(ReadOperandTest, EncodingLeavesTheStatementAsWritten) {
  // Counted from 0006, BUFFER at 0003 is -3 (FFD) and the literal at 0013 is 00D; with "+", 4096
  // goes whole into the 20-bit field as 01000.
  const struct {
    const char *op, *operand, *code;
  } cases[] = {{"+LDA", "#MAXLEN", "01101000"}, {"STCH", "BUFFER, x", "57AFFD"}, {"LDA", "=C'EOF'", "03200D"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    ws.CurOpcode = c.op;
    ws.CurOperand = c.operand;
    ASSERT_TRUE(EncodeInstruction(ws));
    EXPECT_EQ(ws.CurObjCode, c.code);
    EXPECT_EQ(ws.CurOpcode, c.op);
    EXPECT_EQ(ws.CurOperand, c.operand);
  }
}

}  // namespace
