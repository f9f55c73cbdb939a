#include <optional>
#include <string>

#include "Assembler.h"
#include "Constants.h"
#include "ConversionError.h"
#include "Directives.h"
#include "Encode.h"
#include "ExpressionSteps.h"
#include "Fields.h"
#include "HexText.h"
#include "Lookups.h"
#include "OperandLexer.h"
#include "Pass1Directives.h"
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

constexpr std::int64_t kMemoryEnd = 0x100000;  // one past the last byte of the 1 MB machine

enum class Outcome { Size, NextLine, End };

// Run-wide facts pass 1 needs beyond the workspace.
struct Pass1State {
  bool statementSeen = false;  // a statement before this one (START must come first)
  bool overflowReported = false;
};

bool Abandon(Workspace& ws, std::string_view message, std::string_view subject = {}) {
  ReportError(ws, std::string(message).append(subject));
  return false;
}

// Operations that cannot go without an operand: instructions of format 2 and 3 (RSUB aside) and
// the directives that read theirs; BYTE reports its own error.
bool NeedsOperand(const Workspace& ws, std::string_view op) {
  if (op == "WORD" || op == "RESW" || op == "RESB" || op == "EQU" || op == "BASE" || op == "START") return true;
  const std::string_view name = !op.empty() && op[0] == '+' ? op.substr(1) : op;
  if (name.empty() || name == "RSUB") return false;
  const int row = FindOpcode(ws, name);
  if (row == 0 || ws.OPtab.Cell(3, row) == "--") return false;
  const std::string& format = ws.OPtab.Cell(2, row);
  return format != "1";
}

// The checks a statement passes before it is counted; false (after an error line) abandons it.
bool CheckStatement(Workspace& ws) {
  const std::string& op = ws.CurOpcode;
  if (op == "+") return Abandon(ws, Txt::InvalidOpcode, op);
  if (op.size() > 1 && op[0] == '+') {
    const int row = FindOpcode(ws, std::string_view(op).substr(1));
    if (row != 0 && ws.OPtab.Cell(3, row) != "--") {
      const std::string& format = ws.OPtab.Cell(2, row);
      if (format == "1" || format == "2") return Abandon(ws, Txt::NoExtendedForm, op);
    }
  }
  if (ws.CurOperand.empty() && NeedsOperand(ws, op)) return Abandon(ws, op, Txt::MissingOperand);
  if (op.size() > 1 && op[0] == '+' && !ExtendedNumberFits(ws.CurOperand))
    return Abandon(ws, Txt::OperandOutOfRange, ws.CurOperand);
  return true;
}

// The size of RESW n or RESB n; false (after an error line) for a negative or oversized n.
bool ReservationSize(Workspace& ws, std::int64_t unit, std::optional<std::string>& size) {
  std::int64_t count;
  if (!ReservationCount(ws, count)) return false;
  const std::int64_t bytes = unit * count;
  if (bytes < 0 || bytes > kMemoryEnd)
    return Abandon(ws, ws.CurOpcode + std::string(Txt::SizeOutOfRange), ws.CurOperand);
  size = SizeText(static_cast<std::int32_t>(bytes));
  return true;
}

// Decides what a statement is; the first rule that applies wins.
Outcome Dispatch(Workspace& ws, Pass1State& st, std::string_view raw, std::optional<std::string>& size) {
  const std::string& op = ws.CurOpcode;
  const std::string& operand = ws.CurOperand;
  const bool first = !st.statementSeen;
  st.statementSeen = true;
  if (!CheckStatement(ws)) return Outcome::NextLine;
  if (op == "START") {
    if (!first) {
      ReportError(ws, Txt::StartNotFirst);
      return Outcome::NextLine;
    }
    // The start address is hexadecimal; a C-style "0x" in front is allowed.
    std::string_view start = operand;
    if (start.size() > 2 && start[0] == '0' && (start[1] == 'x' || start[1] == 'X')) start.remove_prefix(2);
    ws.StartAddr = HexCalc(ws, start, "0000", '+');
    ws.LocCtr = ws.StartAddr;
    ws.Layout.Current().Begin(static_cast<std::uint32_t>(TextToInt("0x" + ws.StartAddr)));
    ws.InterWindow.Append(raw);
    return Outcome::NextLine;
  }
  if (op == "END") {
    ws.Layout.entry = CompactOperand(operand);
    return Outcome::End;
  }
  if (op == "WORD") {
    size = "3";
    return Outcome::Size;
  }
  if (op == "RESW") return ReservationSize(ws, 3, size) ? Outcome::Size : Outcome::NextLine;
  if (op == "RESB") return ReservationSize(ws, 1, size) ? Outcome::Size : Outcome::NextLine;
  if (op == "BYTE") {
    std::string bytes;
    if (ReadConstant(operand, bytes)) {
      size = SizeText(static_cast<std::int32_t>(bytes.size() / 2));
    } else if (ByteNumber(ws, false, bytes)) {
      size = SizeText(1);
    } else {
      return Outcome::NextLine;
    }
    return Outcome::Size;
  }
  if (op == "EQU") {
    if (IsExpressionEqu(ws, CompactOperand(operand))) {
      EquExpressionStep(ws, raw);
    } else {
      EquStep(ws, raw);
    }
    return Outcome::NextLine;
  }
  if (op == "LTORG") {
    ReplaceLocationLine(ws, "");
    ws.InterWindow.Append(raw);
    PlaceLiteralPool(ws);
    return Outcome::NextLine;
  }
  // A label alone on its line has no operation at all, whatever rows the table leaves empty.
  if (const DirectiveRow* directive = FindStructureDirective(ws, op)) {
    return StructurePass1(ws, *directive) ? Outcome::Size : Outcome::NextLine;  // no size
  }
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
    if (op.size() > 1 && op[0] == '+' && FindOpcode(ws, std::string_view(op).substr(1)) != 0) {
      size = "4";
      return Outcome::Size;
    }
  }
  ReportError(ws, std::string(Txt::InvalidOpcode) + op);
  return Outcome::NextLine;
}

// Nothing may be placed past the machine's last byte; said once, at the first statement that does.
void CheckMemoryEnd(Workspace& ws, Pass1State& st) {
  std::uint32_t end;
  if (st.overflowReported || !ParseHex32(ws.LocCtr, end) || end <= kMemoryEnd) return;
  st.overflowReported = true;
  ReportError(ws, std::string(Txt::MemoryOverflow) + ws.LocCtr);
}

// Defines the statement's label, unless it cannot be a name (it begins with a digit).
void DefineLabel(Workspace& ws) {
  const char c = ws.CurLabel[0];
  if (c >= '0' && c <= '9') {
    ReportError(ws, std::string(Txt::InvalidLabel) + ws.CurLabel);
    return;
  }
  AddSymbol(ws, ws.CurLabel);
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
  ws.Layout.Reset();

  const std::size_t lines = ws.EditWindow.Count();
  // Literal pools add lines of their own; locations past FFFF have five digits.
  ws.InterWindow.Reserve(lines + lines / 8, ws.EditWindow.ByteSize() + lines * 2);
  ws.LocSpace.Reserve(lines + lines / 8, lines * 6);
  ws.SYMtab.Reserve(ws.SymCount + static_cast<int>(lines / 2));
  // A statement leaves six monitor lines: its text and about sixty bytes of rules and prefixes.
  if (ws.Monitoring) ws.Memo2.Reserve(lines * 6, ws.EditWindow.ByteSize() + lines * 64);

  std::string scratch;
  std::string_view endRaw;
  bool sawEnd = false;
  Pass1State st;
  try {
    while (static_cast<std::size_t>(ws.SrcLineNo) < lines) {
      const std::string_view raw = ws.EditWindow.Line(static_cast<std::size_t>(ws.SrcLineNo));
      const std::string_view t = TrimText(raw);
      if (t.empty()) {
        ws.LocSpace.Append("");
        ws.InterWindow.Append("\t");
      } else if (t[0] == '.') {
        if (ws.Monitoring) ws.Memo2.Append(t);
        ws.LocSpace.Append("");
        ws.InterWindow.Append(scratch.assign("\t").append(raw));
      } else {
        if (ws.Monitoring) {
          ws.Memo2.Append(kStatementRule);
          ws.Memo2.Append(t);
        }
        const bool labelled = SplitFields(ws, t, IsIndented(raw));
        if (ws.Monitoring) TraceFields(ws, labelled, scratch);
        // CSECT defines its label itself, as the first name of the section it opens.
        if (labelled && !(ws.CurOpcode == "CSECT" && FindStructureDirective(ws, ws.CurOpcode))) {
          const int row = ws.SymCount;
          DefineLabel(ws);
          if (ws.SymCount > row) MarkLabelBlock(ws, row);
        }
        ws.LocSpace.Append(ws.LocCtr);
        std::optional<std::string> size;
        const Outcome outcome = Dispatch(ws, st, raw, size);
        if (outcome == Outcome::End) {
          sawEnd = true;
          endRaw = raw;
          break;
        }
        if (outcome == Outcome::Size) {
          if (size) {
            ws.LocCtr = HexCalc(ws, ws.LocCtr, *size, '+');
            CheckMemoryEnd(ws, st);
          }
          ws.InterWindow.Append(raw);
        }
      }
      ++ws.SrcLineNo;
      ++ws.InterLineNo;
    }
  } catch (ConversionError& e) {
    e.SetLine(ws.SrcLineNo + 1);
    throw;
  }

  // Without END there is no END line to write: the pending literals simply follow the last line.
  if (sawEnd) {
    ReplaceLocationLine(ws, "");
    ws.InterWindow.Append(endRaw);
  }
  PlaceLiteralPool(ws);
  FinishLayout(ws);
  CheckMemoryEnd(ws, st);
  ws.MessageWindow.Append(std::string(Txt::ErrorTotal) + ToDecText(ws.ErrorCount) + std::string(Txt::ErrorTotalSuffix));
  if (ws.ErrorCount == 0) ws.Pass1Ok = true;
  // Blocks, ORG and sections: the layout has the length (FinishLayout); else the counter tells it.
  if (!ws.Layout.structured) ws.ProgLength = HexCalc(ws, ws.LocCtr, ws.StartAddr, '-');
  ws.MessageWindow.Append(std::string(Txt::ProgramLength) + ws.ProgLength);
}
