#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The one reader of operands. Both passes ask it where a statement's operand ends, so that they
// can never read a line differently; the encoder and the directives read the operand through it.
//
// An operand is: an optional prefix ("#", "@" or "="), then one or more items separated by commas,
// each item an expression: terms joined by + - * /, a term being a name or number, "*", a quoted
// constant (C'..' or X'..'), a signed term or a parenthesised expression. Blanks next to a comma or
// an operator belong to the operand ("BUFFER, X"); the first text the grammar cannot take ends it,
// and so does an item X after a comma: what follows is a comment.

/// One token of an operand.
struct OperandToken {
  enum Kind { End, Name, Star, Operator, Comma, LeftParen, RightParen, Prefix, Quoted, Unclosed, Other };
  Kind kind = End;
  std::string_view text;  ///< the token as written (a quoted constant with its letter and quotes)
};

/// Reads the tokens of a text one by one, skipping blanks between them.
class OperandLexer {
 public:
  explicit OperandLexer(std::string_view text) : text_(text) {}

  /// The next token; End when only blanks are left.
  OperandToken Next();
  /// The next token without consuming it.
  OperandToken Peek() const;
  /// Bytes consumed so far (blanks after the last token not included).
  std::size_t Position() const { return pos_; }
  void Rewind(std::size_t position) { pos_ = position; }

  /// Whether a byte may appear in a name or number (letters, digits, "_", "$", bytes above 127).
  static bool IsNameByte(char c);

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

/// How an operation treats the text after it.
enum class OperandShape {
  None,     ///< it takes no operand (RSUB, LTORG, NOBASE, format 1): all of it is a comment
  Grammar,  ///< the operand is as long as its grammar reaches
};

/// The operand of a statement and the comment behind it.
struct OperandSpan {
  std::string_view operand;  ///< as written, from its first byte to the end of its grammar
  std::string_view comment;  ///< what follows, trimmed
  bool spoiled = false;      ///< the grammar does not reach the operand's end (IsSpoiledOperand)
};

/// Splits the trimmed text after the operation field into operand and comment. Text the grammar
/// cannot take from its very first byte is read up to the next blank, so that a message can name it;
/// so is an operand spoiled by a comma with no item after it or by text glued to a number.
OperandSpan ScanOperand(std::string_view rest, OperandShape shape);

/// Whether an operand as ScanOperand gave it is spoiled ("BUF,", "BUF ,,", "1@Z"): the grammar
/// does not reach its end. ScanOperand gives the same answer in OperandSpan::spoiled without a
/// second walk: a prefix of a text that reaches at least as far as the grammar took the whole text
/// is walked the same way up to there (every token the walk accepted ends there, and what it
/// refused after it is refused in the prefix as well, or meets the prefix's end, which nothing takes).
bool IsSpoiledOperand(std::string_view operand);

/// The operand with the blanks outside quotes removed and a final ",x" written ",X": the form the
/// encoder reads ("BUFFER, x" gives "BUFFER,X").
std::string CompactOperand(std::string_view operand);
