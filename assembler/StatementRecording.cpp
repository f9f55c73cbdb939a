#include "StatementRecording.h"

#include <string>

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

std::int64_t AddressOf(std::string_view location) {
  std::uint32_t v;
  return !location.empty() && ParseHex32(location, v) ? std::int64_t{v} : -1;
}

// The statement's line is known now: its location is what the location column says (EQU, BASE,
// USE and the like rewrite it), as long as the column has kept step with the intermediate text
// (a pass with errors may leave them apart; the location the statement began at stays then).
void TakeLine(Workspace& ws, StatementRecord& s, std::size_t interLine) {
  s.interLine = static_cast<std::int32_t>(interLine);
  if (ws.LocSpace.Count() == ws.InterWindow.Count()) s.location.assign(ws.LocSpace.Line(interLine));
  s.locationAfter = ws.LocCtr;
  TakePlace(ws, s);
  if (!s.operand.empty() && s.operand[0] == '=') s.literalRow = FindLiteral(ws, s.operand);
}

}  // namespace

void BeginLineRecord(Workspace& ws, bool blank, bool comment) {
  StatementRecords& r = ws.Records;
  r.current = static_cast<std::int32_t>(r.statements.size());
  StatementRecord& s = r.statements.emplace_back();
  s.kind = blank ? StatementKind::Blank : comment ? StatementKind::Comment : StatementKind::Instruction;
  s.line = ws.SrcLineNo + 1;
  TakePlace(ws, s);
  if (blank || comment) s.interLine = static_cast<std::int32_t>(ws.InterWindow.Count());
}

void RecordFields(Workspace& ws) {
  StatementRecord* s = Current(ws);
  if (s == nullptr) return;
  s->label = ws.CurLabel;
  s->operation = ws.CurOpcode;
  s->operand = ws.CurOperand;
  s->location = ws.LocCtr;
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
    s->locationAfter = ws.LocCtr;
    TakePlace(ws, *s);
  }
}

void RecordEndLine(Workspace& ws, std::size_t interLine) {
  if (StatementRecord* s = Current(ws)) TakeLine(ws, *s, interLine);
}

void RecordPooledLiteral(Workspace& ws, std::int32_t row) {
  StatementRecord& s = ws.Records.statements.emplace_back();
  s.kind = StatementKind::Literal;
  s.line = ws.SrcLineNo + 1;
  s.interLine = static_cast<std::int32_t>(ws.InterWindow.Count()) - 1;
  s.location = ws.LocCtr;
  s.operand = ws.LTtab.Cell(0, row);
  s.literalRow = row;
  TakePlace(ws, s);
}

void BeginPass2Records(Workspace& ws) {
  StatementRecords& r = ws.Records;
  r.errors.clear();
  for (StatementRecord& s : r.statements) {
    s.listingLine = -1;
    s.address = -1;
    s.objectCode.clear();
    s.modFirst = s.modEnd = 0;
    s.decision = AddressDecision{};
  }
  r.IndexInterLines(ws.InterWindow.Count());
  r.current = -1;
}

void EnterInterLine(Workspace& ws, std::size_t index) {
  ws.Records.current = ws.Records.OfInterLine(static_cast<std::int32_t>(index));
}

void FinishPass2Record(Workspace& ws, bool assembled, std::int32_t modBefore, std::size_t listBefore) {
  StatementRecord* s = Current(ws);
  if (s == nullptr) return;
  if (ws.ListWindow.Count() > listBefore) s->listingLine = static_cast<std::int32_t>(listBefore);
  if (s->kind != StatementKind::Instruction && s->kind != StatementKind::Directive) return;
  s->address = AddressOf(ws.LocCtr);
  if (!assembled) return;
  s->objectCode = ws.CurObjCode;
  s->modFirst = modBefore;
  s->modEnd = ws.ModCount;
}

void RecordLinesAfterEnd(Workspace& ws, std::size_t endIndex, std::size_t listFrom) {
  StatementRecords& r = ws.Records;
  for (std::size_t i = endIndex + 1; i < ws.InterWindow.Count(); ++i) {
    const std::int32_t at = r.OfInterLine(static_cast<std::int32_t>(i));
    if (at >= 0)
      r.statements[static_cast<std::size_t>(at)].listingLine = static_cast<std::int32_t>(listFrom + i - endIndex - 1);
  }
}

void RecordLiteralCode(Workspace& ws, std::size_t index, std::int32_t modBefore) {
  StatementRecords& r = ws.Records;
  const std::int32_t at = r.OfInterLine(static_cast<std::int32_t>(index));
  if (at < 0) return;
  StatementRecord& s = r.statements[static_cast<std::size_t>(at)];
  s.address = AddressOf(ws.LocCtr);
  s.objectCode = ws.CurObjCode;
  s.modFirst = modBefore;
  s.modEnd = ws.ModCount;
}

void RecordDecision(Workspace& ws, const AddressDecision& decision) {
  if (StatementRecord* s = Current(ws)) s->decision = decision;
}
