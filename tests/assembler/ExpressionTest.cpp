/*
 * Checks the expression evaluator on its own, without a workspace or an operation table. Names
 * come from a small fixed lookup, Eval hands it over with a fixed location, and the result is
 * compared by error, value, type, block and open external names. The main test is one table of
 * texts; the others cover nesting depth, the name reported as missing, a context without names,
 * repeated externals and the quick check for what counts as an expression.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Expression.h"

namespace {

// Names as a program would define them: two labels and "*" in block 0, one label of block 1,
// absolute EQU values and two external references.
class MapLookup : public NameLookup {
 public:
  NameValue Find(std::string_view name) const override {
    // The map has std::string keys and the default comparison, so the view must be copied into a
    // string to search it. The search is case-sensitive: "lower" is found only as written.
    const auto it = names_.find(std::string(name));
    // A default NameValue stands for an unknown name; the evaluator turns it into
    // ExprError::Undefined.
    return it == names_.end() ? NameValue{} : it->second;
  }
  // Each value is kind, number and block. DATA alone is in block 1, which is what makes
  // BUFFER-DATA fail although both are relative. Externals hold 0, so RDREC+4 has the value 4 with
  // RDREC left open.
  std::map<std::string, NameValue> names_ = {
      {"BUFFER", {NameValue::Relative, 0x36, 0}},   {"BUFEND", {NameValue::Relative, 0x1036, 0}},
      {"FIRST", {NameValue::Relative, 0x0, 0}},     {"DATA", {NameValue::Relative, 0x10, 1}},
      {"MAXLEN", {NameValue::Absolute, 0x1000, 0}}, {"TEN", {NameValue::Absolute, 10, 0}},
      {"lower", {NameValue::Absolute, 7, 0}},       {"RDREC", {NameValue::External, 0, 0}},
      {"LISTC", {NameValue::External, 0, 0}},
  };
};

// For a case with an error only the error is compared, so its value and type are mere fillers.
struct Case {
  const char* text;
  ExprError error;
  long long value;
  const char* type;  // "abs", "rel" (with the base) or "ext" (externals as "+NAME-NAME")
  int base = 0;
  const char* externals = "";
};

// Relative goes first, so a value that is both, such as BUFFER+RDREC, is "rel"; its open name
// shows only in the separate comparison of externals.
std::string Describe(const ExprValue& v) {
  if (v.relative) return "rel";
  if (!v.externals.empty()) return "ext";
  return "abs";
}

std::string Externals(const ExprValue& v) {
  std::string out;
  for (const ExternalTerm& t : v.externals) out += (t.sign > 0 ? "+" : "-") + t.name;
  return out;
}

// The location is 0x100 in block 0, so "*-BUFFER" is 0x100 - 0x36 = 0xCA and absolute, both terms
// being in the same block. The lookup is static because the context holds just a pointer to it.
ExprResult Eval(const char* text) {
  static const MapLookup names;
  return EvaluateExpression(text, ExprContext{0x100, 0, &names});
}

// Relative terms are judged by their final balance, not step by step: -BUFFER+BUFEND begins
// negative and still ends absolute. BUFEND+BUFFER-FIRST-BUFFER has two of each sign, while
// BUFFER+BUFEND leaves two over and is refused. The upper limit is 0xFFFFFFFF; 65536*65536 is one
// more and gives Range.
TEST(Expression, ValuesAndTypes) {
  using E = ExprError;
  const Case cases[] = {
      // Numbers and arithmetic.
      {"0", E::None, 0, "abs"},
      {"4096", E::None, 4096, "abs"},
      {"0x1F", E::None, 0x1F, "abs"},
      {"0XfF", E::None, 0xFF, "abs"},
      {"1+2*3", E::None, 7, "abs"},
      {"(1+2)*3", E::None, 9, "abs"},
      {"10/3", E::None, 3, "abs"},
      {"10-3-2", E::None, 5, "abs"},
      {"100/10/5", E::None, 2, "abs"},
      {"-1", E::None, -1, "abs"},
      {"2*-3", E::None, -6, "abs"},
      {" 1 +  2 ", E::None, 3, "abs"},
      {"TEN*3", E::None, 30, "abs"},
      {"MAXLEN/2", E::None, 0x800, "abs"},
      {"lower", E::None, 7, "abs"},
      // Relative terms pair off; one left over makes the value relative.
      {"BUFFER", E::None, 0x36, "rel"},
      {"BUFEND-BUFFER", E::None, 0x1000, "abs"},
      {"BUFFER+3", E::None, 0x39, "rel"},
      {"3+BUFFER", E::None, 0x39, "rel"},
      {"BUFFER-3", E::None, 0x33, "rel"},
      {"BUFEND-BUFFER+FIRST", E::None, 0x1000, "rel"},
      {"-BUFFER+BUFEND", E::None, 0x1000, "abs"},
      {"(BUFEND-BUFFER)/2", E::None, 0x800, "abs"},
      {"BUFEND+BUFFER-FIRST-BUFFER", E::None, 0x1036, "abs"},
      {"BUFEND+BUFFER-BUFFER", E::None, 0x1036, "rel"},
      {"*", E::None, 0x100, "rel"},
      {"*-BUFFER", E::None, 0xCA, "abs"},
      {"*+3", E::None, 0x103, "rel"},
      {"DATA", E::None, 0x10, "rel", 1},
      {"DATA-DATA+2", E::None, 2, "abs"},
      // External names stay open with their signs.
      {"RDREC", E::None, 0, "ext", 0, "+RDREC"},
      {"RDREC+4", E::None, 4, "ext", 0, "+RDREC"},
      {"LISTC-RDREC", E::None, 0, "ext", 0, "+LISTC-RDREC"},
      {"BUFEND-BUFFER+LISTC", E::None, 0x1000, "ext", 0, "+LISTC"},
      {"RDREC-RDREC", E::None, 0, "abs"},
      {"BUFFER+RDREC", E::None, 0x36, "rel", 0, "+RDREC"},
      // Errors.
      {"", E::Syntax, 0, ""},
      {"1+", E::Syntax, 0, ""},
      {"(1+2", E::Syntax, 0, ""},
      {"1+2)", E::Syntax, 0, ""},
      {"12AB", E::Syntax, 0, ""},
      {"0x", E::Syntax, 0, ""},
      {"0xG", E::Syntax, 0, ""},
      {"C'EOF'", E::Syntax, 0, ""},
      {"BUFFER,X", E::Syntax, 0, ""},
      {"1 2", E::Syntax, 0, ""},
      {"NOSUCH", E::Undefined, 0, ""},
      {"BUFFER-NOSUCH+NOTHER", E::Undefined, 0, ""},
      {"1/0", E::DivideByZero, 0, ""},
      {"TEN/(BUFFER-BUFFER)", E::DivideByZero, 0, ""},
      {"BUFFER+BUFEND", E::NotRelocatable, 0, ""},
      {"-BUFFER", E::NotRelocatable, 0, ""},
      {"3-BUFFER", E::NotRelocatable, 0, ""},
      {"BUFFER*2", E::NotRelocatable, 0, ""},
      {"2*BUFFER", E::NotRelocatable, 0, ""},
      {"BUFFER/2", E::NotRelocatable, 0, ""},
      {"RDREC*2", E::NotRelocatable, 0, ""},
      {"BUFFER-DATA", E::NotRelocatable, 0, ""},
      {"0xFFFFFFFF", E::None, 0xFFFFFFFFLL, "abs"},
      {"0x100000000", E::Range, 0, ""},
      {"65536*65536", E::Range, 0, ""},
      {"99999999999999999999999", E::Range, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ExprResult r = Eval(c.text);
    EXPECT_EQ(r.error, c.error);
    if (c.error != ExprError::None) continue;
    EXPECT_EQ(r.value.value, c.value);
    EXPECT_EQ(Describe(r.value), c.type);
    // The block means something only for a relative value, so it isn't compared for the others.
    if (r.value.relative) {
      EXPECT_EQ(r.value.base, c.base);
    }
    EXPECT_EQ(Externals(r.value), c.externals);
  }
}

// The limit is 64 levels: 64 parentheses still give 1, and 65 are a syntax error. A run of minus
// signs is bounded as well, so a long one ends in an error and not in a stack overflow.
TEST(Expression, DeepNestingIsRefusedNotRecursedInto) {
  const std::string deep = std::string(64, '(') + "1" + std::string(64, ')');
  EXPECT_EQ(Eval(deep.c_str()).value.value, 1);
  const std::string deeper = std::string(65, '(') + "1" + std::string(65, ')');
  EXPECT_EQ(Eval(deeper.c_str()).error, ExprError::Syntax);
  EXPECT_EQ(Eval((std::string(4000, '-') + "1").c_str()).error, ExprError::Syntax);
}

// The subject is the first missing name in reading order, spelled as in the text; an error that
// concerns no name leaves it empty.
TEST(Expression, UndefinedNamesTheFirstMissingName) {
  EXPECT_EQ(Eval("BUFFER-NOSUCH+NOTHER").subject, "NOSUCH");
  EXPECT_EQ(Eval("(nosuch)").subject, "nosuch");
  EXPECT_EQ(Eval("1/0").subject, "");
}

// An empty context is allowed: a name then ends in an error that still carries the name.
TEST(Expression, WithoutNamesEveryNameIsUndefined) {
  const ExprResult r = EvaluateExpression("A+1", ExprContext{});
  EXPECT_EQ(r.error, ExprError::Undefined);
  EXPECT_EQ(r.subject, "A");
}

// Equal signs are not merged into a count, as each term keeps a sign only; opposite ones cancel,
// as RDREC-RDREC shows in the table above.
TEST(Expression, AnExternalCountedTwiceGivesTwoTerms) {
  const ExprResult r = Eval("RDREC+RDREC-LISTC");
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(Externals(r.value), "+RDREC+RDREC-LISTC");
}

// The check looks at the text alone and doesn't evaluate it. A lone "*" is the location and stays
// plain, but "**2" has an operator behind it. Parentheses are enough by themselves, and the sign
// in "-1" counts too.
TEST(Expression, OnlyTextsWithOperatorsTakeTheLongWay) {
  for (const char* plain : {"BUFFER", "4096", "*", "0x1F", "C'EOF'", ""})
    EXPECT_FALSE(LooksLikeExpression(plain)) << plain;
  for (const char* expr : {"A-B", "*+3", "(A)", "2*3", "A/2", "-1", "**2"})
    EXPECT_TRUE(LooksLikeExpression(expr)) << expr;
}

}  // namespace
