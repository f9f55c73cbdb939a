#include "StatementRecording.h"

#include <cstdint>
#include <string>

#include "Fields.h"
#include "HexText.h"
#include "Lookups.h"
#include "StatementRecord.h"
#include "Workspace.h"

namespace {

StatementRecord* Current(Workspace& ws) {
  StatementRecords& r = ws.Records;
  return r.current < 0 ? nullptr : &r.statements[static_cast<std::size_t>(r.current)];
}

void TakePlace(const Workspace& ws, StatementRecord& s) {
  s.section = ws.Layout.active;
  s.block = ws.Layout.Current().current;
}

std::int32_t AddressOf(std::string_view location) {
  std::uint32_t v;
  return !location.empty() && ParseHex32(location, v) ? static_cast<std::int32_t>(v) : -1;
}

// A location text as a number and its digits (no digits: empty, or no hexadecimal number).
void TakeLocation(std::string_view text, std::uint32_t& value, std::uint8_t& digits) {
  digits = 0;
  if (!text.empty() && text.size() < 256 && ParseHex32(text, value)) digits = static_cast<std::uint8_t>(text.size());
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Where a field split from the line stands in it: where the next field begins after `from`
// (the fields come in their order), the operation in any case; failing that, its first place
// after `from` byte for byte.
FieldSpan Place(std::string_view raw, std::string_view field, std::size_t& from, bool anyCase) {
  if (field.empty() || raw.size() > 0xFFFF) return {};
  // A plain loop over the blanks: find_first_not_of costs a library call per byte.
  std::size_t at = from;
  while (at < raw.size() && (raw[at] == ' ' || raw[at] == '\t')) ++at;
  const std::string_view there = at < raw.size() ? raw.substr(at, field.size()) : std::string_view();
  if (!(anyCase ? SameIgnoringCase(there, field) : there == field)) at = raw.find(field, from);
  if (at == std::string_view::npos) return {};
  from = at + field.size();
  return {static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(field.size())};
}

// Where a field stands in the line when the splitter found it as `text` (a view into `raw`), the
// field byte for byte: the span Place gives, without a search. Between two fields stand only bytes
// below 33 (the splitter trims them) and a field begins with none, so Place's search could not stop
// earlier. A view outside the line is left to Place.
FieldSpan PlaceFound(std::string_view raw, std::string_view field, std::string_view text, std::size_t& from) {
  if (field.empty() || raw.size() > 0xFFFF) return {};
  const auto begin = reinterpret_cast<std::uintptr_t>(raw.data());
  const auto where = reinterpret_cast<std::uintptr_t>(text.data());
  const std::size_t at = where - begin;
  if (text.size() != field.size() || where < begin || at < from || at + field.size() > raw.size())
    return Place(raw, field, from, false);
  from = at + field.size();
  return {static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(field.size())};
}

// The statement's line is known now: its location is what the location column says (EQU, BASE,
// USE and the like rewrite it), as long as the column has kept step with the intermediate text
// (a pass with errors may leave them apart; the location the statement began at stays then).
void TakeLine(Workspace& ws, StatementRecord& s, std::size_t interLine) {
  s.interLine = static_cast<std::int32_t>(interLine);
  if (ws.LocSpace.Count() == ws.InterWindow.Count())
    TakeLocation(ws.LocSpace.Line(interLine), s.location, s.locationDigits);
  TakeLocation(ws.LocCtr, s.locationAfter, s.afterDigits);
  TakePlace(ws, s);
  if (!ws.CurOperand.empty() && ws.CurOperand[0] == '=') s.literalRow = FindLiteral(ws, ws.CurOperand);
}

void ForgetPass2(StatementRecord& s) {
  s.listingLine = -1;
  s.address = -1;
  s.codeAt = s.codeLength = 0;
  s.modFirst = s.modEnd = 0;
  s.decision = AddressDecision{};
}

}  // namespace

void BeginLineRecord(Workspace& ws, bool blank, bool comment) {
  StatementRecords& r = ws.Records;
  if (!r.keepStatements) {
    r.current = -1;  // every later step of the record then finds none to fill
    return;
  }
  r.current = static_cast<std::int32_t>(r.statements.size());
  StatementRecord& s = r.statements.emplace_back();
  s.kind = blank ? StatementKind::Blank : comment ? StatementKind::Comment : StatementKind::Instruction;
  s.line = SourceLineNumber(ws);
  TakePlace(ws, s);
  if (blank || comment) s.interLine = static_cast<std::int32_t>(ws.InterWindow.Count());
}

void RecordFields(Workspace& ws, std::string_view raw, const FieldsFound& found) {
  StatementRecord* s = Current(ws);
  if (s == nullptr) return;
  std::size_t from = 0;
  // The label and the operand are the text the splitter found; the operation may be that text in
  // capitals, which Place then looks for in any case.
  s->label = PlaceFound(raw, ws.CurLabel, found.label, from);
  const bool asWritten = found.operation == ws.CurOpcode;
  s->operation =
      asWritten ? PlaceFound(raw, ws.CurOpcode, found.operation, from) : Place(raw, ws.CurOpcode, from, true);
  s->operationInCapitals =
      !asWritten && s->operation.length != 0 && raw.substr(s->operation.begin, s->operation.length) != ws.CurOpcode;
  s->operand = PlaceFound(raw, ws.CurOperand, found.operand, from);
}

void RecordForm(Workspace& ws, const OperationForm& form, bool directive) {
  StatementRecord* s = Current(ws);
  if (s == nullptr) return;
  if (directive || (!form.extended && IsDirectiveRow(ws, form.row))) {
    s->kind = StatementKind::Directive;
    return;
  }
  if (form.extended) {
    s->format = 4;
  } else if (form.row != 0) {
    const std::string& format = ws.OPtab.Cell(2, form.row);
    if (!format.empty() && format[0] >= '1' && format[0] <= '3') s->format = static_cast<std::int8_t>(format[0] - '0');
  }
}

void FinishStatementRecord(Workspace& ws, std::size_t interBefore) {
  StatementRecords& r = ws.Records;
  StatementRecord* s = Current(ws);
  if (s == nullptr) return;
  const auto index = static_cast<std::size_t>(r.current);
  const std::size_t after = ws.InterWindow.Count();
  const std::size_t pooled = r.statements.size() - 1 - index;  // pool lines it placed
  if (after - interBefore > pooled) {
    // LTORG writes its own line first and the pool behind it; CSECT places the ending section's
    // pool ahead of its line.
    const bool poolFirst = pooled > 0 && r.statements[index + 1].interLine == static_cast<std::int32_t>(interBefore);
    TakeLine(ws, *s, poolFirst ? after - 1 : interBefore);
  } else {
    // No line of its own (an error dropped it): the location it began at is the column's last line.
    if (ws.LocSpace.Count() > 0)
      TakeLocation(ws.LocSpace.Line(ws.LocSpace.Count() - 1), s->location, s->locationDigits);
    TakeLocation(ws.LocCtr, s->locationAfter, s->afterDigits);
    TakePlace(ws, *s);
  }
}

void RecordEndLine(Workspace& ws, std::size_t interLine) {
  if (StatementRecord* s = Current(ws)) TakeLine(ws, *s, interLine);
}

void RecordPooledLiteral(Workspace& ws, std::int32_t row) {
  if (!ws.Records.keepStatements) return;
  StatementRecord& s = ws.Records.statements.emplace_back();
  s.kind = StatementKind::Literal;
  s.line = SourceLineNumber(ws);
  s.interLine = static_cast<std::int32_t>(ws.InterWindow.Count()) - 1;
  TakeLocation(ws.LocCtr, s.location, s.locationDigits);
  s.literalRow = row;
  TakePlace(ws, s);
}

void BeginPass2Records(Workspace& ws) {
  StatementRecords& r = ws.Records;
  r.errors.clear();
  r.codes.clear();
  // Every record's code pointed into the codes just emptied: a pass stopped part way (a step, a
  // conversion error) must not leave the later records pointing past them. Records pass 1 has
  // just made hold nothing of a pass 2 yet (a walk through a million of them spared).
  if (r.pass2Written)
    for (StatementRecord& s : r.statements) ForgetPass2(s);
  r.pass2Written = true;
  r.IndexInterLines(r.keepStatements ? ws.InterWindow.Count() : 0);
  r.current = -1;
}

void EnterInterLine(Workspace& ws, std::size_t index) {
  ws.Records.current = ws.Records.OfInterLine(static_cast<std::int32_t>(index));
  // What an earlier pass 2 wrote goes; pass 2 meets every line pass 1 wrote, pool lines too.
  if (StatementRecord* s = Current(ws)) ForgetPass2(*s);
}

void FinishPass2Record(Workspace& ws, bool assembled, std::int32_t modBefore, std::size_t listBefore) {
  StatementRecord* s = Current(ws);
  if (s == nullptr) return;
  if (ws.ListWindow.Count() > listBefore) s->listingLine = static_cast<std::int32_t>(listBefore);
  if (s->kind != StatementKind::Instruction && s->kind != StatementKind::Directive) return;
  s->address = AddressOf(ws.LocCtr);
  if (!assembled) return;
  ws.Records.SetObjectCode(*s, ws.CurObjCode);
  s->modFirst = modBefore;
  s->modEnd = ws.ModCount;
}

void RecordEndListing(Workspace& ws, std::size_t endIndex, std::size_t listed) {
  StatementRecords& r = ws.Records;
  if (StatementRecord* end = Current(ws)) end->listingLine = static_cast<std::int32_t>(listed);
  for (std::size_t i = endIndex + 1; i < ws.InterWindow.Count(); ++i) {
    const std::int32_t at = r.OfInterLine(static_cast<std::int32_t>(i));
    if (at >= 0)
      r.statements[static_cast<std::size_t>(at)].listingLine = static_cast<std::int32_t>(listed + i - endIndex);
  }
}

void RecordLiteralCode(Workspace& ws, std::size_t index, std::int32_t modBefore) {
  StatementRecords& r = ws.Records;
  const std::int32_t at = r.OfInterLine(static_cast<std::int32_t>(index));
  if (at < 0) return;
  StatementRecord& s = r.statements[static_cast<std::size_t>(at)];
  s.address = AddressOf(ws.LocCtr);
  r.SetObjectCode(s, ws.CurObjCode);
  s.modFirst = modBefore;
  s.modEnd = ws.ModCount;
}

void RecordDecision(Workspace& ws, const AddressDecision& decision) {
  if (StatementRecord* s = Current(ws)) s->decision = decision;
}
