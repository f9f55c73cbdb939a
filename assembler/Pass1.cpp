#include <optional>
#include <string>

#include "Assembler.h"
#include "Constants.h"
#include "ConversionError.h"
#include "DirectiveSteps.h"
#include "Directives.h"
#include "Encode.h"
#include "ExpressionSteps.h"
#include "Fields.h"
#include "HexText.h"
#include "Lookups.h"
#include "OperandLexer.h"
#include "OperationForm.h"
#include "Pass1Layout.h"
#include "SicMode.h"
#include "StatementRecording.h"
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

constexpr std::int64_t kMemoryEnd = 0x100000;  // one past the last byte of the 1 MB machine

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
// the directives whose row says so; BYTE reports its own error.
bool NeedsOperand(const Workspace& ws, std::string_view op) {
  if (const DirectiveRow* directive = DirectiveNamed(op)) return directive->needsOperand;
  const std::string_view name = !op.empty() && op[0] == '+' ? op.substr(1) : op;
  if (name.empty() || name == "RSUB") return false;
  const int row = FindOpcode(ws, name);
  if (row == 0 || IsDirectiveRow(ws, row)) return false;
  return ws.OPtab.Cell(2, row) != "1";
}

// The checks a statement passes before it is counted; false (after an error line) abandons it.
bool CheckStatement(Workspace& ws, const OperationForm& form) {
  const std::string& op = ws.CurOpcode;
  if (op == "+") return Abandon(ws, Txt::InvalidOpcode, op);
  if (form.extended && HasNoExtendedForm(ws, form.row)) return Abandon(ws, Txt::NoExtendedForm, op);
  if (ws.CurOperand.empty() && NeedsOperand(ws, op)) return Abandon(ws, op, Txt::MissingOperand);
  if (form.extended && !ExtendedNumberFits(ws.CurOperand)) return Abandon(ws, Txt::OperandOutOfRange, ws.CurOperand);
  return true;
}

// Decides what a statement is: a directive by its row, else an operation by its form.
Pass1Outcome Dispatch(Workspace& ws, Pass1State& st, const DirectiveRow* directive, Pass1Statement& s) {
  const std::string& op = ws.CurOpcode;
  s.first = !st.statementSeen;
  st.statementSeen = true;
  const OperationForm form = ReadOperationForm(ws, op);
  RecordForm(ws, form, directive != nullptr);
  if (!CheckStatement(ws, form)) return Pass1Outcome::NextLine;
  if (ws.SicMode && !CheckSicStatement(ws, form, directive)) return Pass1Outcome::NextLine;
  if (directive != nullptr) return directive->pass1(ws, s);
  // A label alone on its line has no operation at all, whatever rows the table leaves empty.
  if (!op.empty()) {
    if (!form.extended && IsDirectiveRow(ws, form.row)) {
      ReplaceLocationLine(ws, "");
      return Pass1Outcome::Size;  // a directive row of the table's own: no size, only the raw line
    }
    if (!ws.CurOperand.empty() && ws.CurOperand[0] == '=') {
      // A "+" operation stays format 4 when its operand is a literal.
      s.size = form.extended ? "4" : "3";
      return LiteralStep(ws) ? Pass1Outcome::Size : Pass1Outcome::NextLine;
    }
    if (form.row != 0) {
      s.size = form.extended ? "4" : std::string(TextPart(ws.OPtab.Cell(2, form.row), 1, 1));
      return Pass1Outcome::Size;
    }
  }
  ReportError(ws, std::string(Txt::InvalidOpcode) + op);
  return Pass1Outcome::NextLine;
}

// Nothing may be placed past the machine's last byte; said once, at the first statement that does.
void CheckMemoryEnd(Workspace& ws, Pass1State& st) {
  std::uint32_t end;
  if (st.overflowReported || !ParseHex32(ws.LocCtr, end) || end <= kMemoryEnd) return;
  st.overflowReported = true;
  ReportError(ws, std::string(Txt::MemoryOverflow) + ws.LocCtr);
}

// Defines the statement's label, unless it cannot be a name: it begins with a digit, or with the
// "*" that marks a pooled literal's line in the intermediate text (pass 2 would take the
// statement for one and put its text into the object code).
void DefineLabel(Workspace& ws) {
  const char c = ws.CurLabel[0];
  if ((c >= '0' && c <= '9') || c == '*') {
    ReportError(ws, std::string(Txt::InvalidLabel) + ws.CurLabel);
    return;
  }
  AddSymbol(ws, ws.CurLabel);
}

// With blocks, ORG or sections the counter alone does not see where the program ends: each
// section, laid out, must end inside the memory too.
void CheckSectionsEnd(Workspace& ws, Pass1State& st) {
  if (!ws.Layout.structured) return;
  for (const ControlSection& s : ws.Layout.sections) {
    const std::int64_t end = std::int64_t{s.start} + s.Length();
    if (st.overflowReported || end <= kMemoryEnd) continue;
    st.overflowReported = true;
    ReportError(ws, std::string(Txt::MemoryOverflow) + ToHexText(static_cast<std::int32_t>(end), 4));
  }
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
  ws.Records.Clear();

  const std::size_t lines = ws.EditWindow.Count();
  // Literal pools add lines of their own; locations past FFFF have five digits.
  ws.InterWindow.Reserve(lines + lines / 8, ws.EditWindow.ByteSize() + lines * 2);
  ws.LocSpace.Reserve(lines + lines / 8, lines * 6);
  ws.SYMtab.Reserve(ws.SymCount + static_cast<int>(lines / 2));
  // A statement leaves six monitor lines: its text and about sixty bytes of rules and prefixes.
  if (ws.Monitoring) ws.Memo2.Reserve(lines * 6, ws.EditWindow.ByteSize() + lines * 64);
  ws.Records.statements.reserve(lines + lines / 8);

  std::string scratch;
  std::string_view endRaw;
  bool sawEnd = false;
  Pass1State st;
  try {
    while (static_cast<std::size_t>(ws.SrcLineNo) < lines) {
      const std::string_view raw = ws.EditWindow.Line(static_cast<std::size_t>(ws.SrcLineNo));
      const std::string_view t = TrimText(raw);
      BeginLineRecord(ws, t.empty(), !t.empty() && t[0] == '.');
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
        RecordFields(ws);
        const DirectiveRow* directive = FindDirective(ws, ws.CurOpcode);
        // CSECT defines its label itself, as the first name of the section it opens.
        if (labelled && !(directive != nullptr && directive->kind == DirectiveKind::Csect)) {
          const int row = ws.SymCount;
          DefineLabel(ws);
          if (ws.SymCount > row) MarkLabelBlock(ws, row);
        }
        ws.LocSpace.Append(ws.LocCtr);
        Pass1Statement statement;
        statement.raw = raw;
        const std::size_t interBefore = ws.InterWindow.Count();
        const Pass1Outcome outcome = Dispatch(ws, st, directive, statement);
        if (outcome == Pass1Outcome::End) {
          sawEnd = true;
          endRaw = raw;
          break;
        }
        if (outcome == Pass1Outcome::Size) {
          if (statement.size) {
            ws.LocCtr = HexCalc(ws, ws.LocCtr, *statement.size, '+');
            CheckMemoryEnd(ws, st);
          }
          ws.InterWindow.Append(raw);
        }
        FinishStatementRecord(ws, interBefore);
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
    RecordEndLine(ws, ws.InterWindow.Count() - 1);
  } else {
    ws.Records.current = -1;  // what the end of the pass finds belongs to no statement
  }
  PlaceLiteralPool(ws);
  FinishLayout(ws);
  CheckMemoryEnd(ws, st);
  CheckSectionsEnd(ws, st);
  ws.MessageWindow.Append(std::string(Txt::ErrorTotal) + ToDecText(ws.ErrorCount) + std::string(Txt::ErrorTotalSuffix));
  if (ws.ErrorCount == 0) ws.Pass1Ok = true;
  // Blocks, ORG and sections: the layout has the length (FinishLayout); else the counter tells it.
  if (!ws.Layout.structured) ws.ProgLength = HexCalc(ws, ws.LocCtr, ws.StartAddr, '-');
  ws.MessageWindow.Append(std::string(Txt::ProgramLength) + ws.ProgLength);
}
