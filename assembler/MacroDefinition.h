#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MacroFields.h"

struct Workspace;

// A macro as the processor keeps it beside its rows of DEFTAB: the parameters, and for each body
// row what the expansion needs without reading the row again (its macro-time statement, where
// its IF, ELSE, WHILE or ENDW leads, whether it belongs to a definition nested inside the body).

struct MacroParameter {
  std::string name;  ///< with its "&"
  bool keyword = false;
  std::string byDefault;  ///< a keyword parameter's value when the invocation leaves it out
};

struct MacroBodyRow {
  std::string text;  ///< as stored in DEFTAB: parameters as ?1, ?2 …
  MacroOp op = MacroOp::None;
  /// Part of a definition inside this one (its MACRO and MEND included): the expansion writes it
  /// out with the parameters in place and leaves the rest to the definition it makes.
  bool nested = false;
  /// IF: the row to go on at when the condition fails (after its ELSE, else its ENDIF); ELSE:
  /// its ENDIF; WHILE: the row after its ENDW; ENDW: its WHILE.
  int jump = 0;
  std::string label;            ///< SET: the symbol it sets
  std::string operand;          ///< SET, IF, WHILE: the expression or condition as stored
  std::int32_t sourceLine = 0;  ///< the source line the row was read from
};

struct MacroDefinition {
  std::string name;
  std::vector<MacroParameter> parameters;
  std::vector<MacroBodyRow> body;       ///< the rows between the prototype and MEND
  std::vector<std::string> setSymbols;  ///< the SET symbols of the body, 0 when an expansion begins
  int firstRow = 0;                     ///< the prototype's DEFTAB row
  int lastRow = 0;                      ///< MEND's DEFTAB row
  bool usable = true;                   ///< false when its IF, ELSE, WHILE and ENDW do not pair off
};

/// Writes a body line as DEFTAB keeps it: each &NAME of a parameter becomes ?n (n from 1, in the
/// order of the prototype), and a "?" of the line's own becomes "??", so that "?1" in a stored row
/// always means the first parameter.
std::string PositionalText(std::string_view line, const std::vector<MacroParameter>& parameters);

/// Pairs the body's IF, ELSE, ENDIF, WHILE and ENDW (those of nested definitions aside), filling
/// `jump`, and collects the SET symbols. Each statement that pairs with nothing is an error on its
/// source line; then the macro is not usable and generates nothing.
void LinkMacroBody(Workspace& ws, MacroDefinition& macro);
