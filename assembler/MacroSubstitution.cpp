/*
 * Turns one stored macro row into its expanded text in a single left-to-right scan, using the
 * arguments, SET symbols and label letters held in the frame. Inserted values go straight to the
 * output and are not scanned again, so a ?1 inside an argument stays as it is. A list index and
 * the list of %NITEMS first go through the same function, sharing the frame and so its once-only
 * error flag.
 */
#include "MacroSubstitution.h"

#include "Lookups.h"
#include "MacroExpression.h"
#include "MacroFields.h"
#include "Texts.h"

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// The position of the bracket that closes the one at `open`; the text's length when none does.
std::size_t Matching(std::string_view text, std::size_t open, char opening, char closing) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == opening) ++depth;
    if (text[i] == closing && --depth == 0) return i;
  }
  return text.size();
}

}  // namespace

std::string SubstituteMacroText(Workspace& ws, std::string_view text, MacroFrame& frame, bool full) {
  std::string out;
  out.reserve(text.size() + 16);
  bool quoted = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    bool replaced = false;
    if (c == '?' && i + 1 < text.size() && text[i + 1] == '?') {
      out += '?';
      i += 2;
      continue;
    }
    if (c == '?' && i + 1 < text.size() && Digit(text[i + 1])) {
      std::size_t end = i + 1;
      std::size_t n = 0;
      while (end < text.size() && Digit(text[end])) n = n * 10 + static_cast<std::size_t>(text[end++] - '0');
      // The digits after ? are read as one number, so ?12 is parameter 12; ?0 or a number past the
      // last argument gives empty text.
      std::string value = n >= 1 && n <= frame.args.size() ? frame.args[n - 1] : std::string();
      i = end;
      if (full && i < text.size() && text[i] == '[') {
        const std::size_t close = Matching(text, i, '[', ']');
        const std::string index = SubstituteMacroText(ws, text.substr(i + 1, close - i - 1), frame, true);
        const std::vector<std::string> items = ListItems(value);
        // The index counts from 1, so 2 picks items[1]; an index without a value or past the list
        // gives empty text.
        const std::optional<std::int64_t> k = ArithmeticValue(index);
        value = k && *k >= 1 && static_cast<std::size_t>(*k) <= items.size() ? items[static_cast<std::size_t>(*k - 1)]
                                                                             : std::string();
        i = close < text.size() ? close + 1 : close;
      }
      out += value;
      replaced = true;
    } else if (full && c == '&' && i + 1 < text.size() && IsMacroNameChar(text[i + 1])) {
      std::size_t end = i + 1;
      while (end < text.size() && IsMacroNameChar(text[end])) ++end;
      // The name keeps its &, so a symbol in frame.sets matches only when stored with it.
      const std::string_view name = text.substr(i, end - i);
      bool found = false;
      for (const auto& [symbol, held] : frame.sets)
        if (symbol == name) {
          out += held;
          found = true;
          break;
        }
      if (!found && !frame.undefinedReported) {
        frame.undefinedReported = true;
        ReportError(ws, Txt::UndefinedSetSymbol, name);
      }
      i = end;
      replaced = true;
    } else if (full && c == '%' && UpperCase(text.substr(i, 8)) == "%NITEMS(") {
      const std::size_t open = i + 7;
      const std::size_t close = Matching(text, open, '(', ')');
      const std::string list = SubstituteMacroText(ws, text.substr(open + 1, close - open - 1), frame, true);
      out += std::to_string(ListItems(macro_detail::TrimmedText(list)).size());
      i = close < text.size() ? close + 1 : close;
      replaced = true;
    } else if (full && !quoted && c == '$' && i + 1 < text.size() && IsMacroNameChar(text[i + 1])) {
      out += '$';
      out += frame.unique;
      ++i;
      continue;
    }
    if (replaced) {
      // With BUF as first argument, ?1->X becomes BUFX; a -> anywhere else is copied.
      if (text.substr(i, 2) == "->") i += 2;
      continue;
    }
    // Only quotes copied from the row count; those in inserted values leave the state alone.
    if (c == '\'') quoted = !quoted;
    out += c;
    ++i;
  }
  return out;
}
