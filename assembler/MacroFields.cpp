/*
 * Supplies the text-level pieces with which macro lines are read: trimming, cutting off a field,
 * naming statements and splitting comma lists. The line splitter in the header chains the field
 * helpers and looks operations up in capitals. The two list readers work at different levels:
 * SplitMacroList cuts a whole operand into items, and ListItems later opens one such item if it is
 * a parenthesised list.
 */
#include "MacroFields.h"

#include <array>

namespace {

bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

namespace macro_detail {

std::string_view TrimmedText(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

// `s` should start with a nonblank, or the field comes out empty. The remainder is trimmed so that
// it can be passed straight in for the next field.
std::string_view FirstField(std::string_view s, std::string_view& rest) {
  std::size_t end = 0;
  while (end < s.size() && !Blank(s[end])) ++end;
  rest = TrimmedText(s.substr(end));
  return s.substr(0, end);
}

}  // namespace macro_detail

namespace {

struct MacroOpRow {
  std::string_view name;
  MacroOp op;
};
// Both lookups read this table, so a name and its operation cannot drift apart.
constexpr std::array<MacroOpRow, 8> kRows = {{{"MACRO", MacroOp::Macro},
                                              {"MEND", MacroOp::Mend},
                                              {"SET", MacroOp::Set},
                                              {"IF", MacroOp::If},
                                              {"ELSE", MacroOp::Else},
                                              {"ENDIF", MacroOp::EndIf},
                                              {"WHILE", MacroOp::While},
                                              {"ENDW", MacroOp::EndW}}};

}  // namespace

std::string_view MacroOpName(MacroOp op) {
  for (const MacroOpRow& row : kRows)
    if (row.op == op) return row.name;
  return {};
}

MacroOp MacroOpNamed(std::string_view op) {
  // A quick way out for lengths no row has, from IF to MACRO; a longer name added to the table
  // needs a wider range here.
  if (op.size() < 2 || op.size() > 5) return MacroOp::None;
  for (const MacroOpRow& row : kRows)
    if (row.name == op) return row.op;
  return MacroOp::None;
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// "A, B ,C note" gives A, B and C. Blanks outside quotes are dropped, so "(00, 03)" becomes
// "(00,03)", while quoted text is kept exactly.
std::vector<std::string> SplitMacroList(std::string_view text) {
  std::vector<std::string> items;
  text = macro_detail::TrimmedText(text);
  if (text.empty()) return items;
  std::string item;
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      item += c;
      if (c == '\'') quoted = false;
      continue;
    }
    if (Blank(c)) {
      // A blank ends the list unless a comma stands on either side of it.
      std::size_t next = i;
      while (next < text.size() && Blank(text[next])) ++next;
      // An empty item after at least one finished item means that a comma was the last thing read.
      const bool commaBefore = !item.empty() ? false : !items.empty();
      const bool commaAfter = next < text.size() && text[next] == ',';
      if (depth == 0 && !commaBefore && !commaAfter) break;
      i = next - 1;
      continue;
    }
    if (c == '\'') quoted = true;
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (c == ',' && depth == 0) {
      items.push_back(std::move(item));
      item.clear();
      continue;
    }
    item += c;
  }
  // Added even when empty, so "A," has two items.
  items.push_back(std::move(item));
  return items;
}

std::vector<std::string> ListItems(std::string_view value) {
  if (value.size() >= 2 && value.front() == '(' && value.back() == ')') {
    // Only when the parentheses enclose the whole value: "(A)+(B)" is one item.
    int depth = 0;
    bool whole = true;
    // The last character is left out, so depth reaching zero here means the opening parenthesis
    // closed early.
    for (std::size_t i = 0; i + 1 < value.size(); ++i) {
      if (value[i] == '(') ++depth;
      if (value[i] == ')' && --depth == 0) whole = false;
    }
    if (whole) {
      const std::string_view inner = value.substr(1, value.size() - 2);
      if (macro_detail::TrimmedText(inner).empty()) return {};
      std::vector<std::string> items;
      std::string item;
      depth = 0;
      bool quoted = false;
      for (const char c : inner) {
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == '(') ++depth;
        if (!quoted && c == ')') --depth;
        // Only commas at the outer level separate: "(A,(B,C),'D,E')" has three items.
        if (!quoted && depth == 0 && c == ',') {
          items.emplace_back(macro_detail::TrimmedText(item));
          item.clear();
        } else {
          item += c;
        }
      }
      items.emplace_back(macro_detail::TrimmedText(item));
      return items;
    }
  }
  if (value.empty()) return {};
  return {std::string(value)};
}
