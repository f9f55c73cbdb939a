#include "OperandLexer.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// Any letter may open a quoted constant, so that a wrong kind (Y'05') is read whole and refused whole.
bool IsQuoteLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A recursive walk over the operand grammar; each step leaves the lexer after what it accepted,
// or where it was when it accepts nothing.
class GrammarWalk {
 public:
  explicit GrammarWalk(OperandLexer& lexer) : lex_(lexer) {}

  bool Term() {
    const std::size_t start = lex_.Position();
    const OperandToken t = lex_.Next();
    switch (t.kind) {
      case OperandToken::Name:
      case OperandToken::Star:
      case OperandToken::Quoted:
      case OperandToken::Unclosed: return true;
      case OperandToken::Operator:
        if (t.text == "-" || t.text == "+") {
          if (Term()) return true;
        }
        break;
      case OperandToken::LeftParen:
        if (Expression()) {
          const std::size_t inside = lex_.Position();
          if (lex_.Next().kind == OperandToken::RightParen) return true;
          lex_.Rewind(inside);
          return true;  // an unclosed parenthesis: the operand ends where the expression did
        }
        break;
      default: break;
    }
    lex_.Rewind(start);
    return false;
  }

  bool Expression() {
    if (!Term()) return false;
    for (;;) {
      const std::size_t before = lex_.Position();
      const OperandToken::Kind op = lex_.Next().kind;
      if ((op != OperandToken::Operator && op != OperandToken::Star) || !Term()) {
        lex_.Rewind(before);
        return true;
      }
    }
  }

  bool List() {
    if (!Expression()) return false;
    for (;;) {
      const std::size_t before = lex_.Position();
      if (lex_.Next().kind != OperandToken::Comma) {
        lex_.Rewind(before);
        return true;
      }
      // ",X" is the last thing an operand can say: what follows is a comment, a sign included
      // (BUFFER,X -1 marks the entry before).
      const std::size_t item = lex_.Position();
      const OperandToken index = lex_.Next();
      if (index.kind == OperandToken::Name && (index.text == "X" || index.text == "x")) return true;
      lex_.Rewind(item);
      if (!Expression()) {
        lex_.Rewind(before);
        return true;
      }
    }
  }

 private:
  OperandLexer& lex_;
};

std::string_view TrimmedTail(std::string_view text, std::size_t from) {
  std::string_view rest = text.substr(from);
  while (!rest.empty() && static_cast<unsigned char>(rest.front()) <= 32) rest.remove_prefix(1);
  while (!rest.empty() && static_cast<unsigned char>(rest.back()) <= 32) rest.remove_suffix(1);
  return rest;
}

}  // namespace

bool OperandLexer::IsNameByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || u >= 128;
}

OperandToken OperandLexer::Peek() const {
  OperandLexer copy = *this;
  return copy.Next();
}

OperandToken OperandLexer::Next() {
  std::size_t p = pos_;
  while (p < text_.size() && IsBlank(text_[p])) ++p;
  if (p >= text_.size()) return {OperandToken::End, {}};
  const std::size_t start = p;
  const char c = text_[p];
  OperandToken::Kind kind = OperandToken::Other;
  if (IsQuoteLetter(c) && p + 1 < text_.size() && text_[p + 1] == '\'') {
    // A constant ends at its closing quote, whatever it holds (blanks included).
    const std::size_t close = text_.find('\'', p + 2);
    kind = close == std::string_view::npos ? OperandToken::Unclosed : OperandToken::Quoted;
    p = close == std::string_view::npos ? text_.size() : close + 1;
  } else if (IsNameByte(c)) {
    while (p < text_.size() && IsNameByte(text_[p])) ++p;
    kind = OperandToken::Name;
  } else {
    ++p;
    switch (c) {
      case '*': kind = OperandToken::Star; break;
      case '+':
      case '-':
      case '/': kind = OperandToken::Operator; break;
      case ',': kind = OperandToken::Comma; break;
      case '(': kind = OperandToken::LeftParen; break;
      case ')': kind = OperandToken::RightParen; break;
      case '#':
      case '@':
      case '=': kind = OperandToken::Prefix; break;
      default: break;
    }
  }
  pos_ = p;
  // "*" stands for the location counter where a term is expected and for a product after a
  // term; the grammar walk decides, the lexer offers both readings through Star.
  return {kind, text_.substr(start, p - start)};
}

// Where the operand grammar ends in a text; text it cannot take from its very first byte is read
// up to the next blank. `taken` tells whether the grammar took anything.
std::size_t GrammarEnd(std::string_view rest, bool& taken) {
  OperandLexer lexer(rest);
  if (lexer.Peek().kind == OperandToken::Prefix) lexer.Next();
  GrammarWalk walk(lexer);
  taken = walk.List();
  if (taken) return lexer.Position();
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  return end;
}

// A comment begins after a blank, and never with a comma: a comma with no item after it
// ("BUF," or "BUF ,,") or text other than a comment mark glued to what the grammar took ("1@Z",
// "A+") spoils the operand, which then runs on to the next blank so that the message shows it whole.
std::size_t SpoiledEnd(std::string_view rest, std::size_t end) {
  std::size_t next = end;
  while (next < rest.size() && IsBlank(rest[next])) ++next;
  bool spoiled = next < rest.size() && rest[next] == ',';
  // "A+", "RETADR@Z", "1@Z": what the grammar left is glued to what it took. Only the comment
  // mark may follow without a blank (X'F1'.CODE), and not after a number (#3.5 is no number).
  if (!spoiled && end < rest.size() && !IsBlank(rest[end])) {
    std::size_t first = end;
    while (first > 0 && OperandLexer::IsNameByte(rest[first - 1])) --first;
    const bool afterNumber = first < end && rest[first] >= '0' && rest[first] <= '9';
    spoiled = rest[end] != '.' || afterNumber;
    next = end;
  }
  if (!spoiled) return end;
  while (next < rest.size() && !IsBlank(rest[next])) ++next;
  return next;
}

OperandSpan ScanOperand(std::string_view rest, OperandShape shape) {
  if (shape == OperandShape::None || rest.empty()) return {{}, TrimmedTail(rest, 0), false};
  bool taken;
  const std::size_t grammarEnd = GrammarEnd(rest, taken);
  // Spoiled exactly when SpoiledEnd runs on past where the grammar stopped; text the grammar does
  // not take at all is read to a blank, and the operand so cut is not spoiled either.
  const std::size_t end = taken ? SpoiledEnd(rest, grammarEnd) : grammarEnd;
  return {rest.substr(0, end), TrimmedTail(rest, end), end != grammarEnd};
}

bool IsSpoiledOperand(std::string_view operand) {
  bool taken;
  return !operand.empty() && GrammarEnd(operand, taken) != operand.size();
}

std::string CompactOperand(std::string_view operand) {
  std::string out;
  out.reserve(operand.size());
  bool quoted = false;
  for (char c : operand) {
    if (c == '\'') quoted = !quoted;
    if (!quoted && IsBlank(c)) continue;
    out.push_back(c);
  }
  if (out.size() >= 2 && out[out.size() - 2] == ',' && out.back() == 'x') out.back() = 'X';
  return out;
}
