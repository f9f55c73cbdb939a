// Pass 1 of each directive: one function per directive (the table in Directives.cpp names them).
#include <string>
#include <vector>

#include "Constants.h"
#include "ConversionError.h"
#include "DirectiveSteps.h"
#include "ExpressionNames.h"
#include "ExpressionSteps.h"
#include "ForwardReferences.h"
#include "HexText.h"
#include "Lookups.h"
#include "Machine.h"
#include "ObjectRecords.h"
#include "OperandLexer.h"
#include "Pass1Layout.h"
#include "SymbolValues.h"
#include "Texts.h"
#include "Workspace.h"

namespace {


std::uint32_t Hex(std::string_view text) {
  std::uint32_t v;
  if (!ParseHex32(text, v)) throw ConversionError("0x" + std::string(text));
  return v;
}

std::string Address(std::uint32_t v) { return ToHexText(static_cast<std::int32_t>(v), 4); }

std::string SizeText(std::int64_t count) { return ToHexText(static_cast<std::int32_t>(count), 4); }

bool Abandon(Workspace& ws, std::string_view message, std::string_view subject = {}) {
  ReportError(ws, message, subject);
  return false;
}

Pass1Outcome SizedIf(bool ok) { return ok ? Pass1Outcome::Size : Pass1Outcome::NextLine; }

// RESW n, RESB n or RESF n: n units; false (after an error line) for a negative or oversized n.
bool Reserve(Workspace& ws, Pass1Statement& s, std::int64_t unit) {
  std::optional<std::string>& size = s.size;
  std::int64_t count;
  if (s.forward && NamesSomethingUndefined(ws, ws.CurOperand)) {
    if (!CountAhead(ws, *s.forward, count)) return false;
  } else if (!ReservationCount(ws, count)) {
    return false;
  }
  const std::int64_t bytes = unit * count;
  if (bytes < 0 || bytes > Machine::kMemorySize)
    return Abandon(ws, ws.CurOpcode + std::string(Txt::SizeOutOfRange), ws.CurOperand);
  size = SizeText(bytes);
  return true;
}

// A name of this section that has a value already (the registers aside), or 0.
int SectionSymbol(const Workspace& ws, std::string_view name) {
  const int row = FindSymbol(ws, name);
  return row >= kFirstLabelRow ? row : 0;
}

// What the loader could not take: a name this section both takes from another (EXTREF) and defines
// or offers (a label, EXTDEF), or an offered value outside the memory. False after the error line.
bool CheckExternalName(Workspace& ws, const std::string& name) {
  const ControlSection& s = ws.Layout.Current();
  if (ws.CurOpcode == "EXTREF") {
    if (SectionSymbol(ws, name) != 0 || s.IsDefined(name)) return Abandon(ws, Txt::ReferencedAndDefined, name);
    return true;
  }
  if (s.IsReferenced(name)) return Abandon(ws, Txt::ReferencedAndDefined, name);
  return CheckOfferedValue(ws, name);
}

// The list of names after EXTDEF or EXTREF, each entered once.
bool ExternalNames(Workspace& ws, void (ControlSection::*add)(const std::string&)) {
  ReplaceLocationLine(ws, "");
  const std::string list = CompactOperand(ws.CurOperand);
  if (list.empty()) return Abandon(ws, ws.CurOpcode, Txt::MissingOperand);
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = list.find(',', from);
    const std::string name = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    if (!IsPlainName(name)) return Abandon(ws, Txt::BadExternalName, name);
    if (name.size() > kRecordNameColumns) return Abandon(ws, Txt::ExternalNameTooLong, name);
    if (!CheckExternalName(ws, name)) return false;
    (ws.Layout.Current().*add)(name);
    if (comma == std::string::npos) return true;
    from = comma + 1;
  }
}

}  // namespace

Pass1Outcome Pass1Start(Workspace& ws, Pass1Statement& s) {
  if (!s.first) {
    ReportError(ws, Txt::StartNotFirst);
    return Pass1Outcome::NextLine;
  }
  // The start address is hexadecimal; a C-style "0x" in front is allowed.
  std::string_view start = ws.CurOperand;
  if (start.size() > 2 && start[0] == '0' && (start[1] == 'x' || start[1] == 'X')) start.remove_prefix(2);
  // Leading zeros past six digits say nothing, and every address field after them would take
  // their width.
  while (start.size() > 6 && start[0] == '0') start.remove_prefix(1);
  ws.StartAddr = HexCalc(ws, start, "0000", '+');
  // A program cannot begin past the machine's last byte; the rest of the pass counts from 0 so
  // that this one cause gives one error.
  if (std::uint32_t first; ParseHex32(ws.StartAddr, first) && first >= Machine::kMemorySize) {
    ReportError(ws, Txt::MemoryOverflow, ws.StartAddr);
    ws.StartAddr = "0000";
  }
  ws.LocCtr = ws.StartAddr;
  ws.Layout.Current().Begin(static_cast<std::uint32_t>(TextToInt("0x" + ws.StartAddr)));
  ws.Layout.Current().name = ws.CurLabel;  // the first section is the program START names
  ws.InterWindow.Append(s.raw);
  return Pass1Outcome::NextLine;
}

Pass1Outcome Pass1End(Workspace& ws, Pass1Statement&) {
  ws.Layout.entry = CompactOperand(ws.CurOperand);
  return Pass1Outcome::End;
}

Pass1Outcome Pass1Byte(Workspace& ws, Pass1Statement& s) {
  std::string bytes;
  if (ReadConstant(ws.CurOperand, bytes)) {
    s.size = SizeText(static_cast<std::int64_t>(bytes.size() / 2));
    return Pass1Outcome::Size;
  }
  if (!ByteNumber(ws, false, bytes)) return Pass1Outcome::NextLine;
  s.size = SizeText(1);
  return Pass1Outcome::Size;
}

Pass1Outcome Pass1Word(Workspace&, Pass1Statement& s) {
  s.size = "3";
  return Pass1Outcome::Size;
}

Pass1Outcome Pass1Resb(Workspace& ws, Pass1Statement& s) { return SizedIf(Reserve(ws, s, 1)); }

Pass1Outcome Pass1Resw(Workspace& ws, Pass1Statement& s) { return SizedIf(Reserve(ws, s, 3)); }

Pass1Outcome Pass1Resf(Workspace& ws, Pass1Statement& s) { return SizedIf(Reserve(ws, s, 6)); }

Pass1Outcome Pass1Equ(Workspace& ws, Pass1Statement& s) {
  if (s.forward && !ws.CurLabel.empty() && NamesSomethingUndefined(ws, ws.CurOperand)) {
    EquAheadStep(ws, *s.forward, s.raw);
  } else if (IsExpressionEqu(ws, CompactOperand(ws.CurOperand))) {
    EquExpressionStep(ws, s.raw);
  } else {
    EquStep(ws, s.raw);
  }
  return Pass1Outcome::NextLine;
}

Pass1Outcome Pass1Base(Workspace& ws, Pass1Statement&) {
  ReplaceLocationLine(ws, "");
  return Pass1Outcome::Size;  // no size: only the raw line is written
}

Pass1Outcome Pass1Ltorg(Workspace& ws, Pass1Statement& s) {
  ReplaceLocationLine(ws, "");
  ws.InterWindow.Append(s.raw);
  PlaceLiteralPool(ws);
  return Pass1Outcome::NextLine;
}

Pass1Outcome Pass1Org(Workspace& ws, Pass1Statement& statement) {
  ws.Layout.structured = true;
  ReplaceLocationLine(ws, "");
  ControlSection& s = ws.Layout.Current();
  ProgramBlock& block = s.blocks[static_cast<std::size_t>(s.current)];
  const std::uint32_t counter = Hex(ws.LocCtr);
  if (ws.CurOperand.empty()) {
    if (!s.orgSaved) return SizedIf(Abandon(ws, Txt::OrgWithoutReturn));
    if (counter > block.high) block.high = counter;
    ws.LocCtr = Address(s.orgReturn);
    s.orgSaved = false;
    return Pass1Outcome::Size;
  }
  const std::string operand = CompactOperand(ws.CurOperand);
  ForwardState* forward = statement.forward;
  const bool ahead = forward && NamesSomethingUndefined(ws, operand);
  const ExprResult r = ahead ? EvaluateAhead(ws, operand, *forward) : EvaluateOperand(ws, operand, NameStage::Pass1);
  if (ahead && r.error == ExprError::Undefined) {
    // Put off, the counter stays where it is for this run.
    return PutOffOrReport(ws, *forward, r, {}, Txt::Undefined) ? Pass1Outcome::Size : Pass1Outcome::NextLine;
  }
  if (!r.Ok()) {
    ReportExpressionError(ws, r, operand, Txt::Undefined);
    return Pass1Outcome::NextLine;
  }
  // The counter can only be set to a place in the block being filled, or to a plain address.
  if (!r.value.externals.empty() || (r.value.relative && r.value.base != s.current))
    return SizedIf(Abandon(ws, Txt::NotRelocatable, operand));
  if (r.value.value < 0 || r.value.value >= Machine::kMemorySize)
    return SizedIf(Abandon(ws, Txt::OperandOutOfRange, operand));
  // The default block counts from the section's start: nothing may be placed in front of it, where
  // the header record's range does not reach.
  if (s.current == 0 && r.value.value < std::int64_t{s.start})
    return SizedIf(Abandon(ws, Txt::OrgBeforeStart, operand));
  if (!s.orgSaved) {
    s.orgSaved = true;
    s.orgReturn = counter;
  }
  if (counter > block.high) block.high = counter;
  ws.LocCtr = Address(static_cast<std::uint32_t>(r.value.value));
  return Pass1Outcome::Size;
}

Pass1Outcome Pass1Use(Workspace& ws, Pass1Statement&) {
  ws.Layout.structured = true;
  const std::string name = CompactOperand(ws.CurOperand);
  if (!name.empty() && !IsPlainName(name)) return SizedIf(Abandon(ws, Txt::BadBlockName, name));
  ws.LocCtr = Address(ws.Layout.Current().Use(name, Hex(ws.LocCtr)));
  ReplaceLocationLine(ws, ws.LocCtr);
  return Pass1Outcome::Size;
}

Pass1Outcome Pass1Csect(Workspace& ws, Pass1Statement&) {
  ws.Layout.structured = true;
  if (ws.CurLabel.empty()) return SizedIf(Abandon(ws, Txt::CsectWithoutName));
  if (!IsPlainName(ws.CurLabel)) return SizedIf(Abandon(ws, Txt::InvalidLabel, ws.CurLabel));
  for (const ControlSection& other : ws.Layout.sections)
    if (other.name == ws.CurLabel) return SizedIf(Abandon(ws, Txt::DuplicateSection, ws.CurLabel));
  CheckDefinedNames(ws);
  // The literals the ending section used are placed in it, ahead of the CSECT line.
  ws.LocSpace.DeleteLine(static_cast<std::size_t>(ws.InterLineNo));
  PlaceLiteralPool(ws);
  ControlSection& s = ws.Layout.BeginSection(ws.CurLabel, Hex(ws.LocCtr));
  s.firstSymbolRow = ws.SymCount;
  s.firstLiteralRow = ws.LitCount;
  ws.SymScopeStart = ws.SymCount;
  ws.LitScopeStart = ws.LitCount;
  ws.LitPoolStart = ws.LitCount;
  ws.LocCtr = "0000";
  AddSymbol(ws, ws.CurLabel);
  ws.LocSpace.Append(ws.LocCtr);
  return Pass1Outcome::Size;
}

Pass1Outcome Pass1ExtDef(Workspace& ws, Pass1Statement&) {
  return SizedIf(ExternalNames(ws, &ControlSection::AddDefined));
}

Pass1Outcome Pass1ExtRef(Workspace& ws, Pass1Statement&) {
  return SizedIf(ExternalNames(ws, &ControlSection::AddReferenced));
}
