/*
 * Evaluates macro-time arithmetic and conditions straight from their text, without building a
 * tree. A condition is first cut into words, then read by recursive descent; each operand is
 * passed through the caller's value function and joined, and two operands are compared as numbers
 * if both read as arithmetic. SET values go through the same arithmetic reader, with plain text as
 * the fallback. An empty optional means "cannot be read" and is handed up through every level, so
 * a partly readable text yields no value.
 */
#include "MacroExpression.h"

#include <vector>

#include "MacroFields.h"

namespace {

bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// A recursive-descent reader of + - * / over decimal integers.
class Arithmetic {
 public:
  explicit Arithmetic(std::string_view text) : text_(text) {}

  // The whole text must be used up: "2 3" reads a valid 2 but leaves the 3, so it has no value.
  std::optional<std::int64_t> Whole() {
    const std::optional<std::int64_t> v = Sum();
    Skip();
    if (!v || pos_ != text_.size()) return std::nullopt;
    return v;
  }

 private:
  void Skip() {
    while (pos_ < text_.size() && Blank(text_[pos_])) ++pos_;
  }
  bool Take(char c) {
    Skip();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Looping over the terms, rather than recursing on the right side, makes equal operators group
  // from the left: 7-2-1 is 4, not 6.
  std::optional<std::int64_t> Sum() {
    std::optional<std::int64_t> v = Product();
    while (v) {
      if (Take('+')) {
        const auto r = Product();
        if (!r) return std::nullopt;
        v = *v + *r;
      } else if (Take('-')) {
        const auto r = Product();
        if (!r) return std::nullopt;
        v = *v - *r;
      } else {
        break;
      }
    }
    return v;
  }
  std::optional<std::int64_t> Product() {
    std::optional<std::int64_t> v = Factor();
    while (v) {
      if (Take('*')) {
        const auto r = Factor();
        if (!r) return std::nullopt;
        v = *v * *r;
      } else if (Take('/')) {
        const auto r = Factor();
        if (!r || *r == 0) return std::nullopt;
        // Integer division drops the fraction toward zero: 7/2 gives 3 and -7/2 gives -3.
        v = *v / *r;
      } else {
        break;
      }
    }
    return v;
  }
  std::optional<std::int64_t> Factor() {
    // The sign belongs to the factor, so 2*-3 and --3 are both readable.
    if (Take('-')) {
      const auto v = Factor();
      return v ? std::optional<std::int64_t>(-*v) : std::nullopt;
    }
    if (Take('(')) {
      const auto v = Sum();
      return v && Take(')') ? v : std::nullopt;
    }
    Skip();
    std::int64_t v = 0;
    const std::size_t start = pos_;
    // Nine digits at most: macro-time counters, not addresses, and no overflow on the way.
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9' && pos_ - start < 9)
      v = v * 10 + (text_[pos_++] - '0');
    // A digit still standing here is the tenth, so the text counts as no number at all instead of
    // being cut short. In a condition such an operand is then compared as text.
    if (pos_ == start || (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')) return std::nullopt;
    return v;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Takes off one outer pair of quotes. The size test keeps a single quote character from serving as
// both ends.
std::string Unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
    return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

enum class Relation { None, Eq, Ne, Lt, Le, Gt, Ge };

Relation RelationNamed(std::string_view word) {
  const std::string w = UpperCase(word);
  if (w == "EQ") return Relation::Eq;
  if (w == "NE") return Relation::Ne;
  if (w == "LT") return Relation::Lt;
  if (w == "LE") return Relation::Le;
  if (w == "GT") return Relation::Gt;
  if (w == "GE") return Relation::Ge;
  return Relation::None;
}

// The words of a condition: "(" and ")" alone, a quoted text whole, and any other run of
// characters up to a blank or a parenthesis, where the parentheses of %NITEMS(...) and the
// brackets of &P[...] stay inside the word.
std::vector<std::string_view> Words(std::string_view s) {
  // The words are views into `s`, which must outlive them.
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    if (Blank(s[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    if (s[i] == '(' || s[i] == ')') {
      words.push_back(s.substr(i++, 1));
      continue;
    }
    if (s[i] == '\'') {
      const std::size_t close = s.find('\'', i + 1);
      // A quote that is never closed takes the rest of the condition as one word.
      i = close == std::string_view::npos ? s.size() : close + 1;
      words.push_back(s.substr(start, i - start));
      continue;
    }
    int depth = 0;
    // Inside brackets, blanks and parentheses do not end the word, so "&P[&I + 1]" stays in one
    // piece for the value function.
    while (i < s.size() && (depth > 0 || (!Blank(s[i]) && s[i] != ')' && s[i] != '('))) {
      if (s[i] == '[') ++depth;
      if (s[i] == ']' && depth > 0) --depth;
      if (s[i] == '%') {
        // %NITEMS( … ): through its closing parenthesis.
        const std::size_t open = s.find('(', i);
        if (open != std::string_view::npos) {
          int inner = 0;
          std::size_t j = open;
          for (; j < s.size(); ++j) {
            if (s[j] == '(') ++inner;
            if (s[j] == ')' && --inner == 0) break;
          }
          // Without a matching parenthesis the word runs to the end of the text.
          i = j < s.size() ? j + 1 : s.size();
          continue;
        }
      }
      ++i;
    }
    words.push_back(s.substr(start, i - start));
  }
  return words;
}

class Condition {
 public:
  Condition(std::vector<std::string_view> words, const MacroOperandValue& value)
      : words_(std::move(words)), value_(value) {}

  std::optional<bool> Whole() {
    const std::optional<bool> v = Or();
    if (!v || pos_ != words_.size()) return std::nullopt;
    return v;
  }

 private:
  bool Is(std::string_view keyword) const { return pos_ < words_.size() && UpperCase(words_[pos_]) == keyword; }

  // OR binds loosest, then AND, then NOT: "A EQ 1 OR B EQ 2 AND C EQ 3" groups the last two
  // comparisons first.
  std::optional<bool> Or() {
    std::optional<bool> v = And();
    while (v && Is("OR")) {
      ++pos_;
      // The right side is read even when the left already decides the result, because its words
      // must be consumed and an error in it must still show.
      const auto r = And();
      if (!r) return std::nullopt;
      v = *v || *r;
    }
    return v;
  }
  std::optional<bool> And() {
    std::optional<bool> v = Not();
    while (v && Is("AND")) {
      ++pos_;
      const auto r = Not();
      if (!r) return std::nullopt;
      v = *v && *r;
    }
    return v;
  }
  std::optional<bool> Not() {
    if (Is("NOT")) {
      ++pos_;
      const auto v = Not();
      return v ? std::optional<bool>(!*v) : std::nullopt;
    }
    // A parenthesis that is a word of its own groups conditions, not arithmetic.
    if (Is("(")) {
      ++pos_;
      const auto v = Or();
      if (!v || !Is(")")) return std::nullopt;
      ++pos_;
      return v;
    }
    return Compare();
  }
  // An operand is the words up to the relation, joined (so "&A + 1" reads as "&A+1").
  std::optional<std::string> Operand() {
    std::string joined;
    bool any = false;
    // Relations and connectives are recognised in the words as written, before value_ is applied,
    // so an argument whose value is "AND" or "EQ" remains an operand.
    while (pos_ < words_.size() && RelationNamed(words_[pos_]) == Relation::None && !Is(")") && !Is("(") &&
           !Is("AND") && !Is("OR")) {
      joined += value_(words_[pos_++]);
      any = true;
    }
    // `any` tells an operand with an empty value, which may be compared with '', from a missing
    // operand, which is an error.
    return any ? std::optional<std::string>(joined) : std::nullopt;
  }
  std::optional<bool> Compare() {
    const auto left = Operand();
    if (!left || pos_ >= words_.size()) return std::nullopt;
    const Relation rel = RelationNamed(words_[pos_++]);
    if (rel == Relation::None) return std::nullopt;
    const auto right = Operand();
    if (!right) return std::nullopt;
    int order;
    const auto a = ArithmeticValue(*left);
    const auto b = ArithmeticValue(*right);
    // Both sides must be numbers for this: 10 GT 9 holds here, while as texts "10" sorts before
    // "9". With '7' EQ 7 the quoted side is no number, so the texts are compared without quotes
    // and are equal.
    if (a && b) {
      order = *a < *b ? -1 : *a > *b ? 1 : 0;
    } else {
      const int c = Unquoted(*left).compare(Unquoted(*right));
      order = c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    switch (rel) {
      case Relation::Eq: return order == 0;
      case Relation::Ne: return order != 0;
      case Relation::Lt: return order < 0;
      case Relation::Le: return order <= 0;
      case Relation::Gt: return order > 0;
      case Relation::Ge: return order >= 0;
      case Relation::None: break;
    }
    return std::nullopt;
  }

  std::vector<std::string_view> words_;
  // Held by reference, so the function must outlive the condition; ConditionHolds uses the object
  // up within its own call.
  const MacroOperandValue& value_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::int64_t> ArithmeticValue(std::string_view text) {
  bool any = false;
  for (const char c : text) any = any || !Blank(c);
  if (!any) return std::nullopt;
  return Arithmetic(text).Whole();
}

std::string SetValue(std::string_view substituted) {
  // Arithmetic is tried first, so "2+3*4" becomes "14" and "007" becomes "7".
  if (const auto v = ArithmeticValue(substituted)) return std::to_string(*v);
  std::string_view t = substituted;
  while (!t.empty() && Blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && Blank(t.back())) t.remove_suffix(1);
  // Blanks had to go first, since quotes are recognised only as the very first and last
  // characters.
  return Unquoted(t);
}

std::optional<bool> ConditionHolds(std::string_view written, const MacroOperandValue& value) {
  return Condition(Words(written), value).Whole();
}
