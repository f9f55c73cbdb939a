#include "Expression.h"

#include <array>

#include "HexText.h"
#include "OperandLexer.h"

namespace {

constexpr std::int64_t kLimit = 0xFFFFFFFFLL;  // past 32 bits nothing of the machine can hold it
constexpr int kMaxDepth = 64;  // nested parentheses and signs; deeper is no real operand, and the stack is finite

// A relative or external term and how often it is counted (+1 added, -1 subtracted). Terms of one
// base (or one external name) are summed, so that A-B leaves a count of 0.
struct Term {
  std::string_view external;  // empty for a term relative to a local base
  int base = 0;
  int count = 0;
  bool SameAs(const Term& t) const { return external == t.external && (!external.empty() || base == t.base); }
};

// A partial value: a number and the terms it still leans on. A handful of terms covers every real
// operand, so they live in place and an expression costs no allocation.
struct Partial {
  static constexpr int kMaxTerms = 8;
  std::int64_t value = 0;
  std::array<Term, kMaxTerms> terms{};
  int n = 0;

  bool HasTerms() const {
    for (int i = 0; i < n; ++i)
      if (terms[i].count != 0) return true;
    return false;
  }
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Names are spelled as the operand reader reads them.
bool IsNameChar(char c) { return OperandLexer::IsNameByte(c); }
bool IsNameStart(char c) { return IsNameChar(c) && !IsDigit(c); }
// Whether a prefixed number has only digits of its radix, however many: too many is out of range.
bool AllDigits(std::string_view prefixed) {
  const char p = prefixed[1];
  const std::string_view digits = prefixed.substr(2);
  if (digits.empty()) return false;
  for (char c : digits) {
    const bool ok = p == 'x' || p == 'X'   ? (IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
                    : p == 'o' || p == 'O' ? (c >= '0' && c <= '7')
                                           : (c == '0' || c == '1');
    if (!ok) return false;
  }
  return true;
}

class Parser {
 public:
  Parser(std::string_view text, const ExprContext& context) : text_(text), context_(context) {}

  ExprResult Run() {
    ExprResult result;
    Partial p = Sum();
    SkipBlanks();
    if (!Failed() && pos_ != text_.size()) Fail(ExprError::Syntax);
    if (!Failed()) Finish(p, result);
    result.error = error_;
    if (error_ == ExprError::Undefined) result.subject.assign(subject_);
    return result;
  }

 private:
  bool Failed() const { return error_ != ExprError::None; }
  void Fail(ExprError e) {
    if (!Failed()) error_ = e;
  }
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  char Peek() {
    SkipBlanks();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }

  void CheckRange(std::int64_t v) {
    if (v > kLimit || v < -kLimit) Fail(ExprError::Range);
  }

  // lhs += sign * rhs, terms and all.
  void Add(Partial& lhs, const Partial& rhs, int sign) {
    lhs.value += sign * rhs.value;
    CheckRange(lhs.value);
    for (int i = 0; i < rhs.n && !Failed(); ++i) {
      Term t = rhs.terms[i];
      t.count *= sign;
      int j = 0;
      while (j < lhs.n && !lhs.terms[j].SameAs(t)) ++j;
      if (j < lhs.n) {
        lhs.terms[j].count += t.count;
      } else if (lhs.n < Partial::kMaxTerms) {
        lhs.terms[lhs.n++] = t;
      } else {
        Fail(ExprError::NotRelocatable);
      }
    }
  }

  Partial Sum() {
    Partial lhs = Product();
    for (;;) {
      const char c = Peek();
      if (Failed() || (c != '+' && c != '-')) return lhs;
      ++pos_;
      const Partial rhs = Product();
      Add(lhs, rhs, c == '+' ? 1 : -1);
    }
  }

  Partial Product() {
    Partial lhs = Unary();
    for (;;) {
      const char c = Peek();
      if (Failed() || (c != '*' && c != '/')) return lhs;
      ++pos_;
      const Partial rhs = Unary();
      if (Failed()) return lhs;
      // Scaling an address means nothing once the program is moved.
      if (lhs.HasTerms() || rhs.HasTerms()) {
        Fail(ExprError::NotRelocatable);
        return lhs;
      }
      if (c == '*') {
        if (__builtin_mul_overflow(lhs.value, rhs.value, &lhs.value)) Fail(ExprError::Range);
        CheckRange(lhs.value);
      } else if (rhs.value == 0) {
        Fail(ExprError::DivideByZero);
      } else {
        lhs.value /= rhs.value;
      }
      lhs.n = 0;
    }
  }

  Partial Unary() {
    const char c = Peek();
    if (c == '+' || c == '-') {
      ++pos_;
      if (++depth_ > kMaxDepth) {
        Fail(ExprError::Syntax);
        return Partial{};
      }
      Partial inner = Unary();
      --depth_;
      if (c == '+') return inner;
      Partial zero;
      Add(zero, inner, -1);
      return zero;
    }
    return Primary();
  }

  Partial Primary() {
    Partial p;
    const char c = Peek();
    if (Failed()) return p;
    if (c == '(') {
      ++pos_;
      if (++depth_ > kMaxDepth) {
        Fail(ExprError::Syntax);
        return p;
      }
      p = Sum();
      --depth_;
      if (Peek() != ')') {
        Fail(ExprError::Syntax);
        return p;
      }
      ++pos_;
      return p;
    }
    if (c == '*') {
      ++pos_;
      p.value = context_.location;
      p.terms[p.n++] = Term{{}, context_.locationBase, 1};
      return p;
    }
    if (IsDigit(c)) return Number();
    if (IsNameStart(c)) return Name();
    Fail(ExprError::Syntax);
    return p;
  }

  Partial Number() {
    Partial p;
    if (HasRadixPrefix(text_.substr(pos_))) {
      // 0x1F, 0o17, 0b101: the whole run of name bytes is the number, or no number at all.
      const std::size_t start = pos_;
      while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
      const std::string_view written = text_.substr(start, pos_ - start);
      std::uint32_t v = 0;
      if (!ParsePrefixed32(written, v)) Fail(AllDigits(written) ? ExprError::Range : ExprError::Syntax);
      p.value = v;
      return p;
    }
    while (pos_ < text_.size() && IsDigit(text_[pos_]) && !Failed()) {
      p.value = p.value * 10 + (text_[pos_++] - '0');
      CheckRange(p.value);
    }
    // "12AB" is neither a number nor a name.
    if (pos_ < text_.size() && IsNameChar(text_[pos_])) Fail(ExprError::Syntax);
    return p;
  }

  Partial Name() {
    Partial p;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
    const std::string_view name = text_.substr(start, pos_ - start);
    // C'..' and X'..' are constants, not names: they have no place inside an expression.
    if (pos_ < text_.size() && text_[pos_] == '\'') {
      Fail(ExprError::Syntax);
      return p;
    }
    const NameValue v = context_.names ? context_.names->Find(name) : NameValue{};
    switch (v.kind) {
      case NameValue::Undefined:
        if (!Failed()) subject_ = name;
        Fail(ExprError::Undefined);
        break;
      case NameValue::Absolute: p.value = v.value; break;
      case NameValue::Relative:
        p.value = v.value;
        p.terms[p.n++] = Term{{}, v.base, 1};
        break;
      case NameValue::External: p.terms[p.n++] = Term{name, 0, 1}; break;
    }
    return p;
  }

  // Relative terms must have paired off but for at most one, added once; external names stay.
  void Finish(const Partial& p, ExprResult& result) {
    ExprValue& out = result.value;
    out.value = p.value;
    for (int i = 0; i < p.n; ++i) {
      const Term& t = p.terms[i];
      if (t.count == 0) continue;
      if (!t.external.empty()) {
        const int sign = t.count > 0 ? 1 : -1;
        for (int k = 0; k < t.count * sign; ++k) out.externals.push_back({std::string(t.external), sign});
        continue;
      }
      if ((t.count != 1 && t.count != -1) || out.relative) {
        Fail(ExprError::NotRelocatable);
        return;
      }
      out.relative = true;
      out.base = t.base;
      out.relativeSign = t.count;
      out.relativeAt = out.externals.size();
    }
    // A subtracted address is only completed by the loader beside other sections' names
    // (LISTB-LISTA): alone it is no address at all.
    if (out.relative && out.relativeSign < 0 && out.externals.empty()) Fail(ExprError::NotRelocatable);
  }

  std::string_view text_;
  const ExprContext& context_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  ExprError error_ = ExprError::None;
  std::string_view subject_;
};

}  // namespace

ExprResult EvaluateExpression(std::string_view text, const ExprContext& context) { return Parser(text, context).Run(); }

bool LooksLikeExpression(std::string_view text) {
  // A leading "*" alone is the location, not a product; one after a term is an operator.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' || c == '-' || c == '/' || c == '(' || c == ')') return true;
    if (c == '*' && text.size() > 1) return true;
  }
  return false;
}
