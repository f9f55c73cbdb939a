#include "Pass1Directives.h"

#include <string>

#include "ConversionError.h"
#include "Directives.h"
#include "ExpressionNames.h"
#include "HexText.h"
#include "Lookups.h"
#include "OperandLexer.h"
#include "SymbolValues.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

constexpr int kFlagColumn = 3;
constexpr std::size_t kExternalNameMax = 6;  // the columns a D or R record gives a name
constexpr std::int64_t kMemoryLast = 0xFFFFF;

std::uint32_t Hex(std::string_view text) {
  std::uint32_t v;
  if (!ParseHex32(text, v)) throw ConversionError("0x" + std::string(text));
  return v;
}

std::string Address(std::uint32_t v) { return ToHexText(static_cast<std::int32_t>(v), 4); }

bool Abandon(Workspace& ws, std::string_view message, std::string_view subject = {}) {
  ReportError(ws, std::string(message).append(subject));
  return false;
}

// Every name EXTDEF offers must be defined in its section.
void CheckDefinedNames(Workspace& ws) {
  for (const std::string& name : ws.Layout.Current().defined)
    if (FindSymbol(ws, name) == 0) ReportError(ws, name + std::string(Txt::Undefined));
}

bool OrgStep(Workspace& ws) {
  ReplaceLocationLine(ws, "");
  ControlSection& s = ws.Layout.Current();
  ProgramBlock& block = s.blocks[static_cast<std::size_t>(s.current)];
  const std::uint32_t counter = Hex(ws.LocCtr);
  if (ws.CurOperand.empty()) {
    if (!s.orgSaved) return Abandon(ws, Txt::OrgWithoutReturn);
    if (counter > block.high) block.high = counter;
    ws.LocCtr = Address(s.orgReturn);
    s.orgSaved = false;
    return true;
  }
  const std::string operand = CompactOperand(ws.CurOperand);
  const ExprResult r = EvaluateOperand(ws, operand, NameStage::Pass1);
  if (!r.Ok()) {
    ReportExpressionError(ws, r, operand, Txt::Undefined);
    return false;
  }
  // The counter can only be set to a place in the block being filled, or to a plain address.
  if (!r.value.externals.empty() || (r.value.relative && r.value.base != s.current))
    return Abandon(ws, Txt::NotRelocatable, operand);
  if (r.value.value < 0 || r.value.value > kMemoryLast) return Abandon(ws, Txt::OperandOutOfRange, operand);
  if (!s.orgSaved) {
    s.orgSaved = true;
    s.orgReturn = counter;
  }
  if (counter > block.high) block.high = counter;
  ws.LocCtr = Address(static_cast<std::uint32_t>(r.value.value));
  return true;
}

bool UseStep(Workspace& ws) {
  const std::string name = CompactOperand(ws.CurOperand);
  if (!name.empty() && !IsPlainName(name)) return Abandon(ws, Txt::BadBlockName, name);
  ws.LocCtr = Address(ws.Layout.Current().Use(name, Hex(ws.LocCtr)));
  ReplaceLocationLine(ws, ws.LocCtr);
  return true;
}

bool CsectStep(Workspace& ws) {
  if (ws.CurLabel.empty()) return Abandon(ws, Txt::CsectWithoutName);
  if (!IsPlainName(ws.CurLabel)) return Abandon(ws, Txt::InvalidLabel, ws.CurLabel);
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
  return true;
}

bool ExternalNames(Workspace& ws, std::vector<std::string>& names) {
  ReplaceLocationLine(ws, "");
  const std::string list = CompactOperand(ws.CurOperand);
  if (list.empty()) return Abandon(ws, ws.CurOpcode, Txt::MissingOperand);
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = list.find(',', from);
    const std::string name = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    if (!IsPlainName(name) || name.size() > kExternalNameMax) return Abandon(ws, Txt::BadExternalName, name);
    bool known = false;
    for (const std::string& n : names) known = known || n == name;
    if (!known) names.push_back(name);
    if (comma == std::string::npos) return true;
    from = comma + 1;
  }
}

}  // namespace

bool StructurePass1(Workspace& ws, const DirectiveRow& row) {
  switch (row.kind) {
    case DirectiveKind::Org: ws.Layout.structured = true; return OrgStep(ws);
    case DirectiveKind::Use: ws.Layout.structured = true; return UseStep(ws);
    case DirectiveKind::Csect: ws.Layout.structured = true; return CsectStep(ws);
    case DirectiveKind::ExtDef: return ExternalNames(ws, ws.Layout.Current().defined);
    case DirectiveKind::ExtRef: return ExternalNames(ws, ws.Layout.Current().referenced);
  }
  return false;
}

void PlaceLiteralPool(Workspace& ws) {
  const int first = ws.LitPoolStart;
  FlushLiteralPool(ws);
  const int block = ws.Layout.Current().current;
  if (block == 0) return;
  for (int row = first; row < ws.LitPoolStart; ++row) ws.LTtab.SetCell(kFlagColumn, row, BlockFlag(block));
}

void MarkLabelBlock(Workspace& ws, int row) {
  const int block = ws.Layout.Current().current;
  if (block > 0) ws.SYMtab.SetCell(kFlagColumn, row, BlockFlag(block));
}

void FinishLayout(Workspace& ws) {
  ProgramLayout& layout = ws.Layout;
  CheckDefinedNames(ws);
  if (!layout.structured) return;
  layout.Current().AssignBlockAddresses(Hex(ws.LocCtr));
  for (std::size_t i = 0; i < layout.sections.size(); ++i) {
    const ControlSection& s = layout.sections[i];
    if (!s.UsesBlocks()) continue;
    const bool last = i + 1 == layout.sections.size();
    const int symbolsEnd = last ? ws.SymCount : layout.sections[i + 1].firstSymbolRow;
    const int literalsEnd = last ? ws.LitCount : layout.sections[i + 1].firstLiteralRow;
    auto relocate = [&s](TextTable& table, int from, int to) {
      for (int row = from; row < to; ++row) {
        const int block = RowBlock(table.Cell(kFlagColumn, row));
        if (block <= 0 || static_cast<std::size_t>(block) >= s.blocks.size()) continue;
        table.SetCell(1, row, Address(s.blocks[static_cast<std::size_t>(block)].Locate(Hex(table.Cell(1, row)))));
      }
    };
    relocate(ws.SYMtab, s.firstSymbolRow, symbolsEnd);
    relocate(ws.LTtab, s.firstLiteralRow, literalsEnd);
  }
  ws.ProgLength = Address(layout.sections[0].Length());
  // Pass 2 walks the sections again from the first; until then every name is in view.
  layout.active = 0;
  ws.SymScopeStart = kFirstLabelRow;
  ws.SymScopeEnd = 0;
  ws.LitScopeStart = 1;
}
