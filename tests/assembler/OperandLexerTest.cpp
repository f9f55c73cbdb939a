#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "OperandLexer.h"

namespace {

TEST(OperandLexer, TheGrammarDecidesWhereTheOperandEnds) {
  const struct {
    const char* rest;  // the trimmed text after the operation
    const char* operand;
    const char* comment;
  } cases[] = {
      {"BUFFER,X", "BUFFER,X", ""},
      {"BUFFER, X   store it", "BUFFER, X", "store it"},
      {"BUFFER ,X", "BUFFER ,X", ""},
      {"LAST - FIRST", "LAST - FIRST", ""},
      {"#-1 . minus one", "#-1", ". minus one"},
      {"#0x1F", "#0x1F", ""},
      {"X'F1' .CODE for Input device", "X'F1'", ".CODE for Input device"},
      {"C'HELLO WORLD'  greeting", "C'HELLO WORLD'", "greeting"},
      {"=C'EOF'\tthe marker", "=C'EOF'", "the marker"},
      {"=Y'05'", "=Y'05'", ""},  // a wrong kind is read whole, to be refused whole
      {"C'EOF", "C'EOF", ""},    // no closing quote: the rest of the line
      {"*", "*", ""},
      {"* - 3", "* - 3", ""},
      {"BUFEND-* rest", "BUFEND-*", "rest"},
      {"(A+B)*2 comment", "(A+B)*2", "comment"},
      {"@RETADR", "@RETADR", ""},
      {"A,S", "A,S", ""},
      {"RETADR SAVE RETURN ADDRESS", "RETADR", "SAVE RETURN ADDRESS"},
      {"?odd", "?odd", ""},  // nothing the grammar takes: the first field, so a message can name it
  };
  for (const auto& c : cases) {
    const OperandSpan span = ScanOperand(c.rest, OperandShape::Grammar);
    EXPECT_EQ(span.operand, c.operand) << c.rest;
    EXPECT_EQ(span.comment, c.comment) << c.rest;
  }
}

TEST(OperandLexer, ACommaOrGluedTextSpoilsTheOperandToTheNextBlank) {
  const struct {
    const char* rest;
    const char* operand;
    const char* comment;
    bool spoiled;
  } cases[] = {
      {"BUF,", "BUF,", "", true},
      {"BUF , comment", "BUF , comment", "", false},  // an item after the comma: the encoder judges it
      {"BUF ,, comment", "BUF ,,", "comment", true},
      {"1@Z", "1@Z", "", true},
      {"#3.five", "#3.five", "", true},
      {"0x1F+1;x", "0x1F+1;x", "", true},
      {"BUFFER,X", "BUFFER,X", "", false},
      {"BUFFER,X store", "BUFFER,X", "store", false},
      {"RETADR@Z", "RETADR@Z", "", true},
      {"A+", "A+", "", true},  // a dangling operator was once dropped silently
      {"BUF)", "BUF)", "", true},
      {"X'F1'.CODE", "X'F1'", ".CODE", false},
  };
  for (const auto& c : cases) {
    const OperandSpan span = ScanOperand(c.rest, OperandShape::Grammar);
    EXPECT_EQ(span.operand, c.operand) << c.rest;
    EXPECT_EQ(span.comment, c.comment) << c.rest;
    EXPECT_EQ(IsSpoiledOperand(span.operand), c.spoiled) << c.rest;
    EXPECT_EQ(span.spoiled, c.spoiled) << c.rest;
  }
}

// The splitter takes the spoiled answer from its own walk of the grammar (OperandSpan::spoiled)
// instead of walking the operand once more: both must say the same of any text.
void ExpectOneAnswer(const std::string& rest) {
  const OperandSpan span = ScanOperand(rest, OperandShape::Grammar);
  ASSERT_EQ(span.spoiled, IsSpoiledOperand(span.operand)) << '"' << rest << "\" operand \"" << span.operand << '"';
}

TEST(OperandLexer, TheScanKnowsASpoiledOperandAsTheSecondWalkDoes) {
  // clang-format off
  const char* const hostile[] = {
      "#A+", "A+", "RETADR@Z", "BUF)", "X'F1'.CODE", "#3.five", "BUF,", "BUF ,,", "BUF , ,X", "A ,-", "A , B",
      "(A", "(A-)", "((A)", "(A))", "A,X,Y", "A,X -1", "A,X,", "A, X", "A ,X.", "A,X.", "=C'EOF", "=X'F1'.c",
      "C'A B' C", "C'A B'C", "-", "+", "#", "@", "=", "*", "**", "* *", "*-*", "A*-B", "A/ B", "A /B", "A/",
      "0x1F+1;x", "1@Z", "A-(B", "A-(B,", "A,(B)", ",A", "A,,B", "A.B", "1.5", "A'B'", "C'", "X''", "#-", "@(",
      "A\t,\tB", "A+ B", "A +B", "A + ", "A'", "A)B", "$A", "A,C'X Y", "A ,C'X Y'", "A ,(B C", "A ,(B C)D",
      "1A", "A1.", "#1.", "#1.A", "1,X.Y", "=*", "=-1", "#(-(+A))", "A--B", "A-+-B", "@A,X", "A,-", "A,X'",
      "\xEA\xB0\x80", "A,\xEA\xB0\x80", "A\x01" "B", "A\r", "A,B\x7F", "Y'05'", "A ,, X", "BUF ,X comment",
  };
  // clang-format on
  for (const char* rest : hostile) ExpectOneAnswer(rest);

  // Every text of up to five bytes over the grammar's own bytes and a few it refuses.
  constexpr std::string_view kBytes = "A1X ,+-*()#'.";
  std::string text;
  auto all = [&](auto& self, std::size_t length) -> void {
    ExpectOneAnswer(text);
    if (length == 5) return;
    for (char c : kBytes) {
      text.push_back(c);
      self(self, length + 1);
      text.pop_back();
      if (HasFailure()) return;
    }
  };
  all(all, 0);
}

TEST(OperandLexer, OperationsWithoutOperandTakeAllAsComment) {
  const OperandSpan span = ScanOperand("RETURN TO CALLER", OperandShape::None);
  EXPECT_EQ(span.operand, "");
  EXPECT_EQ(span.comment, "RETURN TO CALLER");
}

TEST(OperandLexer, TokensForTheExpressionReader) {
  OperandLexer lexer("#LEN - 1, x");
  const OperandToken::Kind kinds[] = {OperandToken::Prefix, OperandToken::Name,  OperandToken::Operator,
                                      OperandToken::Name,   OperandToken::Comma, OperandToken::Name,
                                      OperandToken::End};
  const char* texts[] = {"#", "LEN", "-", "1", ",", "x", ""};
  for (int i = 0; i < 7; ++i) {
    const OperandToken t = lexer.Next();
    EXPECT_EQ(t.kind, kinds[i]) << i;
    EXPECT_EQ(t.text, texts[i]) << i;
  }
}

TEST(OperandLexer, CompactOperandIsWhatTheEncoderReads) {
  EXPECT_EQ(CompactOperand("BUFFER, x"), "BUFFER,X");
  EXPECT_EQ(CompactOperand("A , S"), "A,S");
  EXPECT_EQ(CompactOperand("C'A B'"), "C'A B'");  // blanks inside quotes stay
}

}  // namespace
