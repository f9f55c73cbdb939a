// Pass 2 of each directive: one function per directive (the table in Directives.cpp names them).
#include <string>

#include "Constants.h"
#include "ConversionError.h"
#include "DirectiveSteps.h"
#include "ExpressionNames.h"
#include "ExpressionSteps.h"
#include "HexText.h"
#include "Lookups.h"
#include "ObjectRecords.h"
#include "OperandLexer.h"
#include "Pass2State.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

constexpr std::int32_t kWordMin = -8388608;  // -2^23
constexpr std::int32_t kWordMax = 16777215;  // 2^24 - 1

Pass2Outcome AssembledIf(bool ok) { return ok ? Pass2Outcome::Assembled : Pass2Outcome::Dropped; }

bool IsLiteralLine(std::string_view trimmed) { return !trimmed.empty() && trimmed[0] == '*'; }

// Whether a statement (not a pooled literal, comment or blank line) stands in the intermediate text
// from line `from` on.
bool StatementFollows(const Workspace& ws, std::size_t from) {
  for (std::size_t i = from; i < ws.InterWindow.Count(); ++i) {
    const std::string_view t = TrimText(ws.InterWindow.Line(i));
    if (!t.empty() && t[0] != '.' && !IsLiteralLine(t)) return true;
  }
  return false;
}

}  // namespace

Pass2Outcome Pass2Start(Workspace& ws, Pass2Statement& s) {
  ws.ListWindow.Append(s.st.scratch.assign("0000 \t").append(s.raw));
  return Pass2Outcome::Listed;
}

Pass2Outcome Pass2End(Workspace& ws, Pass2Statement& s) {
  Pass2State& st = s.st;
  // With several sections the first one's E record has named it already.
  if (ws.Layout.active == 0) st.entry = EntryPoint(ws, CompactOperand(ws.CurOperand), st.ProgName);
  std::string& line = st.scratch;
  ws.ListWindow.Append(line.assign(st.listed).append("\t").append(s.raw));
  // A section that pass 1 let follow END (CSECT) is read on as if END came last.
  if (StatementFollows(ws, s.index + 1)) return Pass2Outcome::Listed;
  for (std::size_t i = s.index + 1; i < ws.InterWindow.Count(); ++i) {
    const std::string_view after = ws.InterWindow.Line(i);
    if (IsLiteralLine(TrimText(after))) {
      CollectLiteral(ws, st, after, i);
    } else {
      Located(ws, st, ws.LocSpace.Line(i));
    }
    ws.ListWindow.Append(line.assign(st.listed).append("\t").append(after));
  }
  return Pass2Outcome::Finished;
}

Pass2Outcome Pass2Byte(Workspace& ws, Pass2Statement&) {
  if (ReadConstant(ws.CurOperand, ws.CurObjCode)) return Pass2Outcome::Assembled;
  return AssembledIf(ByteNumber(ws, true, ws.CurObjCode));
}

Pass2Outcome Pass2Word(Workspace& ws, Pass2Statement&) {
  const std::string& operand = ws.CurOperand;
  std::int32_t value;
  try {
    if (!ReadWordConstant(operand, value)) value = TextToInt(operand);
  } catch (const ConversionError&) {
    // Names and expressions; anything else throws again.
    return AssembledIf(WordExpression(ws, ws.CurObjCode));
  }
  if (value < kWordMin || value > kWordMax) {
    ReportError(ws, Txt::WordOutOfRange, operand);
    return Pass2Outcome::Dropped;
  }
  ws.CurObjCode = ToHexText(value & 0xFFFFFF, 6);
  return Pass2Outcome::Assembled;
}

Pass2Outcome Pass2Nothing(Workspace&, Pass2Statement&) { return Pass2Outcome::Assembled; }

Pass2Outcome Pass2Base(Workspace& ws, Pass2Statement&) {
  const std::string& operand = ws.CurOperand;
  const int row = FindSymbol(ws, operand);
  std::string value;
  if (row == 0 && LooksLikeExpression(CompactOperand(operand))) {
    if (BaseExpression(ws, value)) ws.SYMtab.SetCell(2, FindRegister(ws, "B"), value);
  } else if (row == 0) {
    ReportError(ws, operand + std::string(Txt::UndefinedInBase));
  } else {
    const std::string address = ws.SYMtab.Cell(1, row);
    ws.SYMtab.SetCell(2, FindRegister(ws, "B"), address);
  }
  // An error here leaves the base as it was; the statement itself has no code to drop.
  return Pass2Outcome::Assembled;
}

Pass2Outcome Pass2NoBase(Workspace& ws, Pass2Statement&) {
  ws.SYMtab.SetCell(2, FindRegister(ws, "B"), "");
  return Pass2Outcome::Assembled;
}

Pass2Outcome Pass2Use(Workspace& ws, Pass2Statement& s) {
  const int block = ws.Layout.Current().FindBlock(CompactOperand(ws.CurOperand));
  if (block >= 0) s.st.block = block;
  ws.LocCtr = Located(ws, s.st, ws.LocSpace.Line(s.index));
  return Pass2Outcome::Assembled;
}

Pass2Outcome Pass2Csect(Workspace& ws, Pass2Statement& s) {
  Pass2State& st = s.st;
  EndSection(ws, st, false);
  ProgramLayout& layout = ws.Layout;
  if (static_cast<std::size_t>(layout.active) + 1 < layout.sections.size()) {
    ++layout.active;
    ControlSection& section = layout.Current();
    section.firstModRow = ws.ModCount;
    ScopeTo(ws, layout.active);
    st.block = 0;
    st.TextStart = "0000";  // the section counts from 0; its text records, even an empty one, too
    WriteHeaderRecord(ws, section.name, "0000", ToHexText(static_cast<std::int32_t>(section.Length()), 4));
    WriteLinkRecords(ws);
  }
  ws.LocCtr = Located(ws, st, ws.LocSpace.Line(s.index));
  return Pass2Outcome::Assembled;
}
