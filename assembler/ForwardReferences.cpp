/*
 * Evaluates operands that use names defined further down the source, by letting each run of pass 1
 * hand its symbol values to the next. During a run a name missing above is looked up in
 * ForwardState, which notes the request and any value it gives; a statement still lacking a value
 * is put off, or reported in the last run. EndRun then reads the finished symbol table, checks the
 * values taken and keeps the new ones. BeginRun must therefore precede the run's statements, and
 * Settled and Learned have meaning only after EndRun.
 */
#include "ForwardReferences.h"

#include "ConversionError.h"
#include "ExpressionNames.h"
#include "ExpressionSteps.h"
#include "HexText.h"
#include "Lookups.h"
#include "OperandLexer.h"
#include "SymbolValues.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

constexpr int kFlagColumn = 3;

// The type counts too: a name that keeps its number but turns from relative to absolute, or
// changes block, has moved.
bool Same(const NameValue& a, const NameValue& b) { return a.kind == b.kind && a.value == b.value && a.base == b.base; }

// A name defined above, or else the value the run before found for it.
class AheadNames : public NameLookup {
 public:
  AheadNames(const Workspace& ws, ForwardState& forward) : ws_(ws), here_(ws, NameStage::Pass1), forward_(forward) {}
  NameValue Find(std::string_view name) const override {
    // A definition above wins, and such a name is never recorded in the state.
    const NameValue v = here_.Find(name);
    return v.kind != NameValue::Undefined ? v : forward_.Find(ws_, name);
  }

 private:
  const Workspace& ws_;
  WorkspaceNames here_;
  ForwardState& forward_;
};

// A few names read as numbers where a count may be written ("$10", "X1F"), and keep that reading.
bool ReadsAsNumber(std::string_view text) {
  try {
    TextToInt(text);
    return true;
  } catch (const ConversionError&) {
    return false;
  }
}

}  // namespace

ForwardState::Key ForwardState::KeyOf(const Workspace& ws, std::string_view name) {
  // The NUL keeps section 1 with "2A" apart from section 12 with "A".
  Key key = std::to_string(ws.Layout.active);
  key.push_back('\0');
  return key.append(name);
}

// known_ is left alone here, because it carries the last run's values into this one.
void ForwardState::BeginRun(bool last) {
  last_ = last;
  putOffBefore_ = std::move(putOff_);
  putOff_.clear();
  asked_.clear();
  taken_.clear();
  held_ = true;
  learned_ = false;
}

NameValue ForwardState::Find(const Workspace& ws, std::string_view name) {
  Key key = KeyOf(ws, name);
  const auto it = known_.find(key);
  if (it == known_.end()) {
    asked_.insert(std::move(key));
    return {};
  }
  // The key is copied here before the next statement moves it away.
  taken_.push_back({key, it->second, ws.SrcLineNo});
  asked_.insert(std::move(key));
  return it->second;
}

void ForwardState::PutOff(const Workspace& ws, std::string_view label) {
  // A statement without a label still needs an entry, or Settled would miss it; its line number
  // makes the key.
  putOff_.insert(label.empty() ? KeyOf(ws, "#" + std::to_string(ws.SrcLineNo)) : KeyOf(ws, label));
}

bool ForwardState::WasPutOff(const Workspace& ws, std::string_view name) const {
  return putOffBefore_.count(KeyOf(ws, name)) != 0;
}

void ForwardState::EndRun(Workspace& ws) {
  // Each name asked for, as pass 1 counts it, in the rows of its own section.
  const std::vector<ControlSection>& sections = ws.Layout.sections;
  std::unordered_map<Key, NameValue> found;
  auto look = [&](const Key& key) {
    const std::size_t nul = key.find('\0');
    const auto section = static_cast<std::size_t>(std::stoi(key.substr(0, nul)));
    if (section >= sections.size()) return;
    const int first = sections[section].firstSymbolRow;
    const int end = section + 1 < sections.size() ? sections[section + 1].firstSymbolRow : ws.SymCount;
    const int row = ws.SYMtab.FirstRowNamed(std::string_view(key).substr(nul + 1), first, end);
    std::uint32_t value;
    // A name left out of `found` counts as lost, so a value taken for it does not hold.
    if (row == 0 || !ParseHex32(ws.SYMtab.Cell(1, row), value)) return;
    if (IsAbsoluteSymbol(ws, row)) {
      found[key] = {NameValue::Absolute, value, 0};
    } else {
      found[key] = {NameValue::Relative, value, RowBlock(ws.SYMtab.Cell(kFlagColumn, row))};
    }
  };
  for (const Key& key : asked_) look(key);
  // Names known earlier but not asked for this time are looked up again, so that their values are
  // not dropped.
  for (const auto& [key, value] : known_)
    if (!asked_.count(key)) look(key);

  const std::int32_t line = ws.SrcLineNo;
  for (const Taken& t : taken_) {
    const auto it = found.find(t.key);
    if (it != found.end() && Same(it->second, t.value)) continue;
    held_ = false;
    // ReportError works on the current line, so SrcLineNo is moved to the taking line and restored
    // after the loop.
    if (!last_) continue;
    // The value moved with the statements that used it: it goes round through itself.
    ws.SrcLineNo = t.line;
    ReportError(ws, t.key.substr(t.key.find('\0') + 1) + std::string(Txt::CircularDefinition));
  }
  ws.SrcLineNo = line;

  // The size shows names gained or lost; the loop catches a changed value, or one name replacing
  // another.
  learned_ = found.size() != known_.size();
  for (const auto& [key, value] : found) {
    const auto it = known_.find(key);
    learned_ = learned_ || it == known_.end() || !Same(it->second, value);
  }
  known_ = std::move(found);
}

// The answer depends on the symbols entered so far, so the same operand can give true early in a
// run and false later.
bool NamesSomethingUndefined(const Workspace& ws, std::string_view operand) {
  OperandLexer lexer(operand);
  for (OperandToken t = lexer.Next(); t.kind != OperandToken::End; t = lexer.Next()) {
    if (t.kind != OperandToken::Name || (t.text[0] >= '0' && t.text[0] <= '9')) continue;
    if (FindSymbol(ws, t.text) != 0 || ws.Layout.Current().IsReferenced(t.text) || ReadsAsNumber(t.text)) continue;
    return true;
  }
  return false;
}

ExprResult EvaluateAhead(const Workspace& ws, std::string_view operand, ForwardState& forward) {
  const AheadNames names(ws, forward);
  return EvaluateOperand(ws, operand, NameStage::Pass1, names);
}

bool PutOffOrReport(Workspace& ws, ForwardState& forward, const ExprResult& result, std::string_view label,
                    std::string_view undefinedSuffix) {
  if (!forward.Last()) {
    forward.PutOff(ws, label);
    return true;
  }
  // With A EQU B+1 and B EQU A+1 both are put off and neither gets a value; in the last run A
  // lacks B, which was put off before, so the message is the circular one.
  const bool round = forward.WasPutOff(ws, result.subject);
  ReportError(ws, result.subject + std::string(round ? Txt::CircularDefinition : undefinedSuffix));
  return false;
}

void EquAheadStep(Workspace& ws, ForwardState& forward, std::string_view raw) {
  const std::string operand = CompactOperand(ws.CurOperand);
  const ExprResult r = EvaluateAhead(ws, operand, forward);
  if (r.error == ExprError::Undefined) {
    if (!PutOffOrReport(ws, forward, r, ws.CurLabel, Txt::UndefinedInEqu)) return;
    // Until a later run the label has no value: nothing may take the location it was entered with.
    if (const int row = FindSymbol(ws, ws.CurLabel); row >= ws.SymScopeStart) ws.SYMtab.SetCell(0, row, "");
    ws.InterWindow.Append(raw);
    return;
  }
  ApplyEquValue(ws, r, operand, raw);
}

bool CountAhead(Workspace& ws, ForwardState& forward, std::int64_t& count) {
  const std::string operand = CompactOperand(ws.CurOperand);
  const ExprResult r = EvaluateAhead(ws, operand, forward);
  if (r.error == ExprError::Undefined) {
    count = 0;
    // No label is passed, since only an EQU's label loses its value when put off. For RESB LEN
    // above LEN EQU 4096 the first run counts 0, EndRun finds 4096, and the next run reserves
    // that.
    return PutOffOrReport(ws, forward, r, {}, Txt::Undefined);
  }
  if (!r.Ok()) {
    ReportExpressionError(ws, r, operand, Txt::Undefined);
    return false;
  }
  if (!r.value.IsAbsolute()) {
    ReportError(ws, Txt::NotAbsolute, operand);
    return false;
  }
  count = r.value.value;
  return true;
}
