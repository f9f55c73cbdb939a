#include <optional>
#include <string>

#include "Assembler.h"
#include "Fields.h"
#include "HexText.h"
#include "Lookups.h"
#include "SymbolValues.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

constexpr std::string_view kStatementRule = "==========================";
constexpr std::string_view kFieldsRule = "-----------------------";

void TraceFields(Workspace& ws, bool labelled, std::string& scratch) {
  ws.Memo2.Append(kFieldsRule);
  if (labelled) {
    ws.Memo2.Append(scratch.assign("# LABEL  = ").append(ws.CurLabel));
    ws.Memo2.Append(scratch.assign("# OPCODE = ").append(ws.CurOpcode));
    ws.Memo2.Append(scratch.assign("# OPERAND= ").append(ws.CurOperand));
  } else {
    ws.Memo2.Append("@ LABEL   = ");
    ws.Memo2.Append(scratch.assign("@ OPCODE  = ").append(ws.CurOpcode));
    ws.Memo2.Append(scratch.assign("@ OPERAND = ").append(ws.CurOperand));
  }
}

std::string SizeText(std::int32_t count) { return ToHexText(count, 4); }

enum class Outcome { Size, NextLine, End };

// Decides what a statement is; the first rule that applies wins.
Outcome Dispatch(Workspace& ws, std::string_view raw, std::optional<std::string>& size) {
  const std::string& op = ws.CurOpcode;
  const std::string& operand = ws.CurOperand;
  if (op == "START") {
    ws.StartAddr = HexCalc(ws, operand, "0000", '+');
    ws.LocCtr = ws.StartAddr;
    ws.InterWindow.Append(raw);
    return Outcome::NextLine;
  }
  if (op == "END") return Outcome::End;
  if (op == "WORD") {
    size = "3";
    return Outcome::Size;
  }
  if (op == "RESW") {
    size = SizeText(static_cast<std::int32_t>(3u * static_cast<std::uint32_t>(TextToInt(operand))));
    return Outcome::Size;
  }
  if (op == "RESB") {
    size = SizeText(TextToInt(operand));
    return Outcome::Size;
  }
  if (op == "BYTE") {
    const std::string_view kind = TextPart(operand, 1, 1);
    const auto chars = static_cast<std::int32_t>(QuotedBody(operand).size());
    if (kind == "C") {
      size = SizeText(chars);
    } else if (kind == "X") {
      size = SizeText(chars / 2);
    } else {
      ReportError(ws, Txt::ByteOperandError);
      return Outcome::NextLine;
    }
    return Outcome::Size;
  }
  if (op == "EQU") {
    EquStep(ws, raw);
    return Outcome::NextLine;
  }
  if (op == "LTORG") {
    ReplaceLocationLine(ws, "");
    ws.InterWindow.Append(raw);
    FlushLiteralPool(ws);
    return Outcome::NextLine;
  }
  // A label alone on its line has no operation at all, whatever rows the table leaves empty.
  if (!op.empty()) {
    const int row = FindOpcode(ws, op);
    if (row != 0 && ws.OPtab.Cell(3, row) == "--") {
      ReplaceLocationLine(ws, "");
      return Outcome::Size;  // no size: the common tail only writes the raw line
    }
    if (!operand.empty() && operand[0] == '=') {
      // A "+" operation stays format 4 when its operand is a literal.
      size = op[0] == '+' ? "4" : "3";
      return LiteralStep(ws) ? Outcome::Size : Outcome::NextLine;
    }
    if (row != 0) {
      size = std::string(TextPart(ws.OPtab.Cell(2, row), 1, 1));
      return Outcome::Size;
    }
    if (op[0] == '+' && FindOpcode(ws, std::string_view(op).substr(1)) != 0) {
      size = "4";
      return Outcome::Size;
    }
  }
  ReportError(ws, std::string(Txt::InvalidOpcode) + op);
  return Outcome::NextLine;
}

}  // namespace

void AssemblePass1(Workspace& ws) {
  ws.SrcLineNo = 0;
  ws.InterLineNo = 0;
  ws.ErrorCount = 0;
  ws.Pass1Ok = false;
  ws.ObjectWindow.Clear();
  ws.MessageWindow.Clear();
  ws.InterWindow.Clear();
  ws.ListWindow.Clear();
  ws.LocSpace.Clear();
  ws.Memo2.Clear();
  ws.LocCtr = "0000";
  ws.StartAddr = "0000";
  ResetSymTab(ws);
  ResetModTab(ws);
  ResetLitTab(ws);

  const std::size_t lines = ws.EditWindow.Count();
  ws.InterWindow.Reserve(lines, ws.EditWindow.ByteSize() + lines);
  ws.LocSpace.Reserve(lines, lines * 4);
  ws.SYMtab.Reserve(ws.SymCount + static_cast<int>(lines / 2));
  // A statement leaves six monitor lines: its text and about sixty bytes of rules and prefixes.
  ws.Memo2.Reserve(lines * 6, ws.EditWindow.ByteSize() + lines * 64);

  std::string scratch;
  std::string_view endRaw;
  bool sawEnd = false;
  while (static_cast<std::size_t>(ws.SrcLineNo) < lines) {
    const std::string_view raw = ws.EditWindow.Line(static_cast<std::size_t>(ws.SrcLineNo));
    const std::string_view t = TrimText(raw);
    if (t.empty()) {
      ws.LocSpace.Append("");
      ws.InterWindow.Append("\t");
    } else if (t[0] == '.') {
      ws.Memo2.Append(t);
      ws.LocSpace.Append("");
      ws.InterWindow.Append(scratch.assign("\t").append(raw));
    } else {
      ws.Memo2.Append(kStatementRule);
      ws.Memo2.Append(t);
      const bool labelled = SplitFields(ws, t);
      TraceFields(ws, labelled, scratch);
      if (labelled) AddSymbol(ws, ws.CurLabel);
      ws.LocSpace.Append(ws.LocCtr);
      std::optional<std::string> size;
      const Outcome outcome = Dispatch(ws, raw, size);
      if (outcome == Outcome::End) {
        sawEnd = true;
        endRaw = raw;
        break;
      }
      if (outcome == Outcome::Size) {
        if (size) ws.LocCtr = HexCalc(ws, ws.LocCtr, *size, '+');
        ws.InterWindow.Append(raw);
      }
    }
    ++ws.SrcLineNo;
    ++ws.InterLineNo;
  }

  // Without END there is no END line to write: the pending literals simply follow the last line.
  if (sawEnd) {
    ReplaceLocationLine(ws, "");
    ws.InterWindow.Append(endRaw);
  }
  FlushLiteralPool(ws);
  ws.MessageWindow.Append(std::string(Txt::ErrorTotal) + ToDecText(ws.ErrorCount) + std::string(Txt::ErrorTotalSuffix));
  if (ws.ErrorCount == 0) ws.Pass1Ok = true;
  ws.ProgLength = HexCalc(ws, ws.LocCtr, ws.StartAddr, '-');
  ws.MessageWindow.Append(std::string(Txt::ProgramLength) + ws.ProgLength);
}
