#include "MacroProcessor.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Fields.h"
#include "HexText.h"
#include "Lookups.h"
#include "MacroDefinition.h"
#include "MacroExpression.h"
#include "MacroFields.h"
#include "MacroSubstitution.h"
#include "PassStepping.h"
#include "SourceReader.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

constexpr int kMaxDepth = 100;          // expansions inside expansions
constexpr int kMaxWhileRounds = 65536;  // rounds of one WHILE
// Body rows one source line may run, however nested: a WHILE of 65 536 rounds over a body of 60
// rows fits; a macro that invokes itself twice per level, 100 levels deep, stops here.
constexpr long kMaxRowsPerLine = 1L << 22;

class Processor {
 public:
  explicit Processor(Workspace& ws) : ws_(ws), tables_(ws.Macro) {}

  void NoteInitial(char c) {
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    initials_[static_cast<unsigned char>(upper)] = true;
    initials_[static_cast<unsigned char>(upper >= 'A' && upper <= 'Z' ? upper - 'A' + 'a' : upper)] = true;
  }

  void Run() {
    NoteInitial('M');  // MACRO
    const std::size_t lines = ws_.EditWindow.Count();
    tables_.Expanded.Reserve(lines + lines / 4, ws_.EditWindow.ByteSize() + lines * 4);
    map_.reserve(lines + lines / 4);
    Watch(0);
    for (std::size_t i = 0; i < lines; ++i) {
      ws_.SrcLineNo = static_cast<std::int32_t>(i);
      rowsRun_ = 0;
      lineStopped_ = false;
      ProcessLine(ws_.EditWindow.Line(i), 0);
      Watch(static_cast<std::int32_t>(i) + 1);
    }
    if (collecting_) ReportAt(definitionLine_, Txt::MacroWithoutMend, current_.name);
    tables_.SourceLine = std::move(map_);
  }

 private:
  // A stepper watching: moment 0 before the first source line, moment `line` after that line. At
  // the moment it stops at, the expansion so far is left whole for the reader, its lines mapped.
  void Watch(std::int32_t line) {
    PassStepping* watch = ws_.Stepping;
    if (watch == nullptr || !watch->macroStep) return;
    try {
      if (line == 0)
        watch->BeginReading(ws_);
      else
        watch->ReachedLine(ws_, line, invocationsSeen_ != invocations_);
      invocationsSeen_ = invocations_;
    } catch (const StepReached&) {
      tables_.SourceLine = map_;
      throw;
    }
  }

  bool Known(const std::string& upper) const {
    return MacroOpNamed(upper) != MacroOp::None || byName_.count(upper) != 0 || IsOperationField(ws_, upper);
  }
  MacroLineFields Split(std::string_view raw) const {
    return SplitMacroLine(raw, [this](const std::string& upper) { return Known(upper); });
  }

  void ReportAt(std::int32_t line, std::string_view message, std::string_view subject) {
    const std::int32_t saved = ws_.SrcLineNo;
    ws_.SrcLineNo = line;
    ReportError(ws_, message, subject);
    ws_.SrcLineNo = saved;
  }
  void Report(std::string_view message, std::string_view subject) { ReportError(ws_, message, subject); }

  void Emit(std::string_view line) {
    if (stopped_) {
      lineStopped_ = true;
      return;
    }
    outBytes_ += line.size() + 1;
    if (outBytes_ > MaxSourceBytes) {
      // The expanded source is held to what the reader takes of a source file.
      stopped_ = true;
      lineStopped_ = true;
      Report(Txt::ExpansionTooLarge, ToDecText(static_cast<std::int32_t>(tables_.Expanded.Count())));
      return;
    }
    tables_.Expanded.Append(line);
    map_.push_back(ws_.SrcLineNo);
  }

  // Whether a field, in capitals, is MACRO, MEND or a macro's name.
  bool NamesMacro(std::string_view field) {
    // Most fields are ruled out by their first letter before any lookup.
    if (field.empty() || field.size() > 64 || !initials_[static_cast<unsigned char>(field[0])]) return false;
    scratch_.assign(field);
    for (char& c : scratch_)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return scratch_ == "MACRO" || scratch_ == "MEND" || byName_.count(scratch_) != 0;
  }

  // A line can concern the processor only when one of its first two fields is MACRO or a macro's
  // name: every other line outside a definition goes out as it is, without asking the operation
  // table how its fields split.
  bool PassesThrough(std::string_view raw) {
    if (collecting_) return false;
    const std::string_view t = macro_detail::TrimmedText(raw);
    if (t.empty() || t[0] == '.') return true;
    std::string_view rest, after;
    const std::string_view first = macro_detail::FirstField(t, rest);
    return !NamesMacro(first) && !NamesMacro(macro_detail::FirstField(rest, after));
  }

  // One line of the source, or one line an expansion generated, at the given depth of expansion.
  void ProcessLine(std::string_view raw, int depth) {
    if (PassesThrough(raw)) {
      Emit(raw);
      return;
    }
    const MacroLineFields f = Split(raw);
    if (collecting_) {
      Collect(raw, f);
      return;
    }
    if (f.statement && f.op == "MACRO") {
      BeginDefinition(raw, f);
      return;
    }
    if (f.statement && f.op == "MEND") {
      // It closes no definition: the processor, which pairs MACRO and MEND, says so on its line,
      // and pass 1 reads it as a comment rather than report it a second time.
      Report(Txt::MendWithoutMacro, "");
      Emit(std::string(".").append(raw));
      return;
    }
    if (f.statement) {
      if (const auto it = byName_.find(f.op); it != byName_.end()) {
        Expand(defs_[static_cast<std::size_t>(it->second)], raw, f, depth + 1);
        return;
      }
    }
    Emit(raw);
  }

  void BeginDefinition(std::string_view raw, const MacroLineFields& f) {
    collecting_ = true;
    nesting_ = 1;
    definitionLine_ = ws_.SrcLineNo;
    current_ = MacroDefinition{};
    current_.name = f.label;
    keep_ = true;
    if (f.label.empty()) {
      Report(Txt::MacroWithoutName, "");
      keep_ = false;
    } else if (byName_.count(UpperCase(f.label)) != 0) {
      Report(Txt::MacroDefinedTwice, f.label);
      keep_ = false;
    }
    for (const std::string& item : SplitMacroList(f.operand)) {
      MacroParameter p;
      const std::size_t eq = item.find('=');
      p.name = item.substr(0, eq);
      p.keyword = eq != std::string::npos;
      if (p.keyword) p.byDefault = item.substr(eq + 1);
      bool valid = p.name.size() > 1 && p.name[0] == '&';
      for (std::size_t i = 1; valid && i < p.name.size(); ++i) valid = IsMacroNameChar(p.name[i]);
      if (!valid) {
        Report(Txt::BadMacroParameter, item);
        keep_ = false;
      }
      current_.parameters.push_back(std::move(p));
    }
    if (keep_) current_.firstRow = AppendRow(macro_detail::TrimmedText(raw));
  }

  int AppendRow(std::string_view text) {
    const int row = ++deftabRows_;
    tables_.DEFTAB.SetCell(0, row, text);
    return row;
  }

  void Collect(std::string_view raw, const MacroLineFields& f) {
    if (f.statement && f.op == "MACRO") ++nesting_;
    if (f.statement && f.op == "MEND" && --nesting_ == 0) {
      EndDefinition(raw);
      return;
    }
    // Comment lines are not kept: they would not be part of any expansion.
    if (!keep_ || !f.statement) return;
    MacroBodyRow row;
    row.text = PositionalText(raw, current_.parameters);
    row.op = MacroOpNamed(f.op);
    if (row.op == MacroOp::Set) row.label = f.label;
    if (row.op == MacroOp::Set || row.op == MacroOp::If || row.op == MacroOp::While)
      row.operand = PositionalText(f.operand, current_.parameters);
    row.sourceLine = ws_.SrcLineNo;
    AppendRow(row.text);
    current_.body.push_back(std::move(row));
  }

  void EndDefinition(std::string_view raw) {
    collecting_ = false;
    if (!keep_) return;
    current_.lastRow = AppendRow(macro_detail::TrimmedText(raw));
    LinkMacroBody(ws_, current_);
    const int row = static_cast<int>(defs_.size()) + 1;
    tables_.NAMTAB.SetCell(0, row, current_.name);
    tables_.NAMTAB.SetCell(1, row, ToDecText(current_.firstRow));
    tables_.NAMTAB.SetCell(2, row, ToDecText(current_.lastRow));
    byName_.emplace(UpperCase(current_.name), static_cast<int>(defs_.size()));
    NoteInitial(current_.name[0]);
    defs_.push_back(std::move(current_));
  }

  // The arguments of an invocation, one per parameter: positional ones in order, keyword ones by
  // name (with or without "&"), the rest empty or their default. False after an error line.
  bool BindArguments(const MacroDefinition& macro, std::string_view operand, std::vector<std::string>& args) {
    const std::vector<MacroParameter>& params = macro.parameters;
    args.assign(params.size(), std::string());
    std::vector<bool> given(params.size(), false);
    bool anyKeyword = false;
    for (const MacroParameter& p : params) anyKeyword = anyKeyword || p.keyword;
    std::size_t positional = 0;
    for (const std::string& item : SplitMacroList(operand)) {
      std::size_t nameEnd = item[0] == '&' ? 1 : 0;
      while (nameEnd < item.size() && IsMacroNameChar(item[nameEnd])) ++nameEnd;
      const bool keyworded = nameEnd < item.size() && item[nameEnd] == '=' && nameEnd > (item[0] == '&' ? 1u : 0u) &&
                             (item[0] == '&' || anyKeyword);
      if (keyworded) {
        const std::string name = item[0] == '&' ? item.substr(0, nameEnd) : "&" + item.substr(0, nameEnd);
        std::size_t k = 0;
        while (k < params.size() && !(params[k].keyword && params[k].name == name)) ++k;
        if (k == params.size()) {
          Report(Txt::UnknownKeyword, item.substr(0, nameEnd));
          return false;
        }
        args[k] = item.substr(nameEnd + 1);
        given[k] = true;
        continue;
      }
      while (positional < params.size() && params[positional].keyword) ++positional;
      if (positional == params.size()) {
        Report(Txt::TooManyArguments, macro.name);
        return false;
      }
      args[positional] = item;
      given[positional++] = true;
    }
    for (std::size_t k = 0; k < params.size(); ++k)
      if (!given[k] && params[k].keyword) args[k] = params[k].byDefault;
    return true;
  }

  void ShowArguments(const MacroDefinition& macro, const std::vector<std::string>& args) {
    for (int row = static_cast<int>(args.size()) + 1; row <= argtabRows_; ++row)
      for (int col = 0; col < 3; ++col) tables_.ARGTAB.SetCell(col, row, "");
    for (std::size_t k = 0; k < args.size(); ++k) {
      const int row = static_cast<int>(k) + 1;
      tables_.ARGTAB.SetCell(0, row, "?" + std::to_string(row));
      tables_.ARGTAB.SetCell(1, row, macro.parameters[k].name);
      tables_.ARGTAB.SetCell(2, row, args[k]);
    }
    argtabRows_ = static_cast<int>(args.size());
    ++invocations_;
  }

  // "AA", "AB", … "ZZ", then "AAA" …: a fresh pair of letters for each expansion.
  std::string NextUnique() {
    int n = expansions_++;
    int width = 2, span = 26 * 26;
    while (n >= span) {
      n -= span;
      ++width;
      span *= 26;
    }
    std::string letters(static_cast<std::size_t>(width), 'A');
    for (int i = width - 1; i >= 0; --i, n /= 26)
      letters[static_cast<std::size_t>(i)] = static_cast<char>('A' + n % 26);
    return letters;
  }

  void Expand(const MacroDefinition& macro, std::string_view raw, const MacroLineFields& f, int depth) {
    Emit(std::string(".").append(raw));
    if (lineStopped_) return;
    if (depth > kMaxDepth) {
      Report(Txt::MacroTooDeep, macro.name);
      lineStopped_ = true;
      return;
    }
    MacroFrame frame{{}, {}, NextUnique()};
    if (!BindArguments(macro, f.operand, frame.args)) return;
    ShowArguments(macro, frame.args);
    if (!macro.usable) return;
    for (const std::string& name : macro.setSymbols) frame.sets.emplace_back(name, "0");
    std::string label = f.label;  // the invocation's label goes to the first statement generated
    std::vector<int> rounds(macro.body.size(), 0);
    const int rows = static_cast<int>(macro.body.size());
    for (int pc = 0; pc < rows && !lineStopped_;) {
      if (++rowsRun_ > kMaxRowsPerLine) {
        Report(Txt::ExpansionTooLarge, macro.name);
        lineStopped_ = true;
        return;
      }
      const MacroBodyRow& row = macro.body[static_cast<std::size_t>(pc)];
      if (row.nested) {
        ProcessLine(SubstituteMacroText(ws_, row.text, frame, false), depth);
        ++pc;
        continue;
      }
      switch (row.op) {
        case MacroOp::Set: {
          const std::string value = SetValue(SubstituteMacroText(ws_, row.operand, frame, true));
          for (auto& [name, held] : frame.sets)
            if (name == row.label) held = value;
          ++pc;
          break;
        }
        case MacroOp::If: pc = Holds(row, frame) ? pc + 1 : row.jump; break;
        case MacroOp::Else: pc = row.jump; break;
        case MacroOp::While: {
          std::size_t at = static_cast<std::size_t>(pc);
          if (!Holds(row, frame)) {
            rounds[at] = 0;
            pc = row.jump;
          } else if (++rounds[at] > kMaxWhileRounds) {
            Report(Txt::WhileTooLong, macro.name);
            rounds[at] = 0;
            pc = row.jump;
          } else {
            ++pc;
          }
          break;
        }
        case MacroOp::EndW: pc = row.jump; break;
        case MacroOp::EndIf: ++pc; break;
        default: {
          std::string text = SubstituteMacroText(ws_, row.text, frame, true);
          if (!label.empty()) AttachLabel(text, label, depth);
          ProcessLine(text, depth);
          ++pc;
        }
      }
    }
    if (!label.empty() && !lineStopped_) ProcessLine(label + "\tEQU\t*", depth);
  }

  // Puts the invocation's label on the first statement the expansion generates; a statement with
  // a label of its own gets the invocation's on an EQU * line of its own before it.
  void AttachLabel(std::string& text, std::string& label, int depth) {
    const MacroLineFields g = Split(text);
    if (!g.statement) return;
    if (!g.label.empty()) {
      ProcessLine(label + "\tEQU\t*", depth);
    } else {
      std::size_t blanks = 0;
      while (blanks < text.size() && (text[blanks] == ' ' || text[blanks] == '\t')) ++blanks;
      const std::string indent = blanks > label.size() ? text.substr(label.size(), blanks - label.size())
                                                       : std::string(1, blanks > 0 ? text[blanks - 1] : '\t');
      text = label + indent + text.substr(blanks);
    }
    label.clear();
  }

  bool Holds(const MacroBodyRow& row, MacroFrame& frame) {
    const MacroOperandValue value = [&](std::string_view written) {
      return SubstituteMacroText(ws_, written, frame, true);
    };
    const std::optional<bool> holds = ConditionHolds(row.operand, value);
    if (!holds) Report(Txt::BadExpression, SubstituteMacroText(ws_, row.operand, frame, false));
    return holds.value_or(false);
  }

  Workspace& ws_;
  MacroTables& tables_;
  // Built aside: while it is being built, error lines name source lines (SrcLineNo) directly.
  std::vector<std::int32_t> map_;
  // A deque: an expansion may define a macro while it runs on another, whose place must hold.
  std::deque<MacroDefinition> defs_;
  std::unordered_map<std::string, int> byName_;  // the name in capitals: its index in defs_
  // The definition being read.
  bool collecting_ = false;
  bool keep_ = false;  // false: it is read to its MEND but not kept (an error was reported)
  int nesting_ = 0;    // MACRO lines open, its own included
  std::int32_t definitionLine_ = 0;
  MacroDefinition current_;
  int deftabRows_ = 0;
  int argtabRows_ = 0;
  int expansions_ = 0;
  int invocations_ = 0;       // invocations whose arguments ARGTAB has shown
  int invocationsSeen_ = 0;   // of them, those before the source line a stepper last saw
  long rowsRun_ = 0;          // body rows run for the current source line
  bool lineStopped_ = false;  // a limit ended the current source line's expansion
  bool stopped_ = false;      // the expanded source reached its size limit
  std::size_t outBytes_ = 0;
  std::string scratch_;
  std::array<bool, 256> initials_{};  // the first letters (either case) of MACRO and the macros' names
};

// For each byte, one more than its place in "MACRO" (either case); 0 for a byte not in it.
constexpr std::array<std::uint8_t, 256> kMacroLetterPlace = [] {
  std::array<std::uint8_t, 256> places{};
  constexpr std::string_view word = "macro";
  for (int c = 0; c < 256; ++c)
    for (std::size_t k = 0; k < word.size(); ++k)
      if ((c | 0x20) == word[k]) places[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(k + 1);
  return places;
}();

// Case-insensitive search for "MACRO" in a line. Every line of every source is read here once,
// so it looks at every fifth byte only: five bytes in a row hold one of them, and as the word's
// letters differ, that byte tells where the word would begin.
bool SpellsMacro(std::string_view line) {
  const auto at = [&](std::size_t i) { return line[i] | 0x20; };
  for (std::size_t i = 4; i < line.size(); i += 5) {
    const std::uint8_t place = kMacroLetterPlace[static_cast<unsigned char>(line[i])];
    if (place == 0) continue;
    const std::size_t s = i - (place - 1u);
    if (s + 5 <= line.size() && at(s) == 'm' && at(s + 1) == 'a' && at(s + 2) == 'c' && at(s + 3) == 'r' &&
        at(s + 4) == 'o')
      return true;
  }
  return false;
}

}  // namespace

bool SourceDefinesMacros(const Workspace& ws) {
  if (FindOperation(ws, "MACRO") == 0) return false;
  for (std::size_t i = 0; i < ws.EditWindow.Count(); ++i)
    if (SpellsMacro(ws.EditWindow.Line(i))) return true;
  return false;
}

bool ExpandMacros(Workspace& ws) {
  ws.Macro.Reset();
  if (!SourceDefinesMacros(ws)) return false;
  ws.Macro.Active = true;  // already while it runs: a stepper may stop it part way
  Processor(ws).Run();
  ws.SrcLineNo = 0;
  return true;
}
