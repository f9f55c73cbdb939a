#pragma once
#include <string>
#include <string_view>
#include <vector>

// How the macro processor reads a line: its three fields, and the comma lists of the MACRO line
// and of an invocation. Pass 1 reads the expanded lines again with its own reader; this one only
// has to find the operation, the label and the list, before any operand grammar applies.

/// A line's fields as the macro processor sees them; `op` in capitals.
struct MacroLineFields {
  bool statement = false;  ///< false for a blank or comment line
  std::string label;
  std::string op;
  std::string_view operand;  ///< the rest of the line after the operation, trimmed (comments included)
};

/// The macro-time statements, which the processor acts on and pass 1 never sees inside a macro.
enum class MacroOp { None, Macro, Mend, Set, If, Else, EndIf, While, EndW };

/// The statement an operation names (capitals), None for any other.
MacroOp MacroOpNamed(std::string_view op);
/// The name of a macro-time statement ("IF"); empty for None.
std::string_view MacroOpName(MacroOp op);

/// Splits a raw line. `known` tells whether a field names an operation (in capitals): the first
/// field is the operation when it is known, unless the line begins in column 1 and the second
/// field is known too, or the second field is MACRO or SET (which name what they define).
template <typename Known>
MacroLineFields SplitMacroLine(std::string_view raw, const Known& known);

/// The items of a comma list that ends at the first blank outside quotes and parentheses (what
/// follows it is a comment); a blank next to a comma belongs to the list. An empty list has no
/// items; "A,,B" has an empty second item.
std::vector<std::string> SplitMacroList(std::string_view text);

/// The items of a list argument "(00,03,04)"; any other text is a list of one item, the empty
/// text a list of none.
std::vector<std::string> ListItems(std::string_view value);

/// Whether a character may stand in the name of a parameter or SET symbol after its "&".
inline bool IsMacroNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

/// A name as macro names are compared: in capitals.
std::string UpperCase(std::string_view text);

// --- implementation of the template ---

namespace macro_detail {
std::string_view TrimmedText(std::string_view s);
std::string_view FirstField(std::string_view s, std::string_view& rest);
}  // namespace macro_detail

template <typename Known>
MacroLineFields SplitMacroLine(std::string_view raw, const Known& known) {
  MacroLineFields f;
  const std::string_view t = macro_detail::TrimmedText(raw);
  if (t.empty() || t[0] == '.') return f;
  f.statement = true;
  std::string_view rest;
  const std::string_view first = macro_detail::FirstField(t, rest);
  std::string_view afterSecond;
  const std::string_view second = macro_detail::FirstField(rest, afterSecond);
  const std::string firstUpper = UpperCase(first);
  const std::string secondUpper = UpperCase(second);
  const bool column1 = raw[0] != ' ' && raw[0] != '\t';
  const MacroOp secondOp = MacroOpNamed(secondUpper);
  const bool secondDefines = secondOp == MacroOp::Macro || secondOp == MacroOp::Set;
  const bool labelled = !second.empty() && (secondDefines || !known(firstUpper) || (column1 && known(secondUpper)));
  if (labelled) {
    f.label = std::string(first);
    f.op = secondUpper;
    f.operand = afterSecond;
  } else {
    f.op = firstUpper;
    f.operand = rest;
  }
  return f;
}
