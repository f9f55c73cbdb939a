#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Expression.h"

struct Workspace;

// An instruction's operand read into a typed value before it is encoded: how it addresses
// ("#", "@", ",X"), what its target is (an address that moves with the program, an absolute
// value, a number, names of other sections) and, for format 2, its registers. The encoder takes
// this value; nothing of the workspace's current statement is rewritten on the way.

/// A format-3/4 operand.
struct Operand {
  enum class Addressing { Simple, Immediate, Indirect };
  enum class Kind {
    None,       ///< no operand
    Relative,   ///< an address that moves with the program: "*", a label, a literal
    Absolute,   ///< the value of an absolute symbol
    Number,     ///< a number as written, a difference of two names, an absolute expression
    Undefined,  ///< a name no statement defines
    External,   ///< leans on names of other control sections: the loader completes it
  };
  Addressing addressing = Addressing::Simple;
  bool indexed = false;  ///< ",X"
  bool literal = false;  ///< written with "="
  Kind kind = Kind::None;
  std::uint32_t address = 0;              ///< Relative and Absolute: the address or value
  std::int64_t number = 0;                ///< Number and External: the value
  bool moves = false;                     ///< External: a relative part moves with this section too
  std::vector<ExternalTerm> externals{};  ///< External: the names, with their signs
  std::string target;                     ///< the operand without "#", "@" and ",X", compact
};

/// Reads the addressing off a compact operand: "#" or "@" in front, ",X" behind; `text` keeps
/// the rest, which names the target.
void TakeAddressing(std::string& text, Operand& operand);

/// Reads a format-3/4 operand as written (CurOperand) at LocCtr. False after an error line (an
/// expression that cannot be evaluated); an undefined plain name is Kind::Undefined, for the
/// encoder to report. Throws ConversionError for a text that is neither a name nor a number.
bool ReadOperand(Workspace& ws, std::string_view written, Operand& operand);

/// A format-2 operand: one or two register numbers, or SVC's number and SHIFTL/SHIFTR's count.
struct RegisterOperand {
  int first = 0;   ///< the first digit: r1, or SVC's number
  int second = 0;  ///< the second digit: r2, the shift count less one, or 0
};

/// Reads a format-2 operand for the operation named (SVC and the shifts take a number). False
/// when it is no such operand; the caller reports it.
bool ReadRegisters(const Workspace& ws, std::string_view operation, std::string_view written,
                   RegisterOperand& registers);
