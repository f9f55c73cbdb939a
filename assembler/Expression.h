#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Operand expressions: + - * /, parentheses, "*" for the location, decimal and 0x-hexadecimal
// numbers, and names. Each value carries its type by the textbook's rule: relative terms must pair
// off (A-B), at most one may remain and then with a plus sign; a relative term never meets * or /.
// Names of other control sections (external references) stay open with their signs, so that the
// loader can add them through M records.

/// What a name stands for. A relative name moves with the base it is counted from (a control
/// section, or a program block while its address is not yet known): only names of the same base
/// pair off. An external name is resolved by the loader; its value here is 0.
struct NameValue {
  enum Kind { Undefined, Absolute, Relative, External } kind = Undefined;
  std::int64_t value = 0;
  int base = 0;
};

/// Where names get their values: the symbol table in the passes, a small map in the tests.
class NameLookup {
 public:
  virtual ~NameLookup() = default;
  virtual NameValue Find(std::string_view name) const = 0;
};

/// An external name an expression leans on, and the sign (+1 or -1) it enters with.
struct ExternalTerm {
  std::string name;
  int sign = 1;
  bool operator==(const ExternalTerm&) const = default;
};

/// The typed value of an expression.
struct ExprValue {
  std::int64_t value = 0;
  bool relative = false;  ///< one relative term is left: the value moves with `base`
  int base = 0;
  int relativeSign = 1;         ///< -1: the relative term is subtracted (only beside external names)
  std::size_t relativeAt = 0;   ///< how many external names were written before the relative term
  std::vector<ExternalTerm> externals;  ///< in the order they were written

  bool IsAbsolute() const { return !relative && externals.empty(); }
};

enum class ExprError {
  None,
  Syntax,     ///< not an expression: a stray character, a missing term or parenthesis
  Undefined,  ///< a name that has no value (subject names it)
  DivideByZero,
  NotRelocatable,  ///< relative terms that do not pair off, or a relative term in * or /
  Range,           ///< a value past 32 bits
};

struct ExprResult {
  ExprError error = ExprError::None;
  ExprValue value;
  std::string subject;  ///< the undefined name, when error is Undefined

  bool Ok() const { return error == ExprError::None; }
};

/// Where "*" is and what it counts from.
struct ExprContext {
  std::int64_t location = 0;
  int locationBase = 0;
  const NameLookup* names = nullptr;
};

/// Evaluates the whole of text (blanks between terms allowed); anything left over is a syntax
/// error. Values stay within 32 bits; the caller checks the range its field allows.
ExprResult EvaluateExpression(std::string_view text, const ExprContext& context);

/// Whether text holds an operator or a parenthesis, i.e. is more than one term: plain names and
/// numbers keep their fast paths.
bool LooksLikeExpression(std::string_view text);
