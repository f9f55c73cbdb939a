#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct Workspace;

/// What one expansion knows: its arguments (one per parameter, ?1 first), its SET symbols with
/// their values, and the letters its $ labels take.
struct MacroFrame {
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> sets;
  std::string unique;
  bool undefinedReported = false;  ///< an undefined SET symbol is said once per expansion
};

/// A stored row with the parameters (?n, ?n[index]) replaced by their arguments and, when `full`,
/// also the SET symbols by their values, %NITEMS(list) by its count and $ labels made unique;
/// "->" right after a replaced name is dropped (concatenation), "??" gives "?". Rows of nested
/// definitions are not `full`: their own & names and $ labels belong to the expansion of the
/// macro they define. An & name that is no SET symbol of the frame is an error line.
std::string SubstituteMacroText(Workspace& ws, std::string_view text, MacroFrame& frame, bool full);
