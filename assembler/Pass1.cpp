#include <optional>
#include <string>
#include <vector>

#include "Assembler.h"
#include "Constants.h"
#include "ConversionError.h"
#include "DirectiveSteps.h"
#include "Directives.h"
#include "Encode.h"
#include "ExpressionSteps.h"
#include "Fields.h"
#include "ForwardReferences.h"
#include "HexText.h"
#include "Lookups.h"
#include "Machine.h"
#include "MacroProcessor.h"
#include "OperandLexer.h"
#include "OperationForm.h"
#include "PassStepping.h"
#include "Pass1Layout.h"
#include "SicMode.h"
#include "SourceEncoding.h"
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

// Run-wide facts pass 1 needs beyond the workspace.
struct Pass1State {
  bool statementSeen = false;  // a statement before this one (START must come first)
  bool overflowReported = false;
};

bool Abandon(Workspace& ws, std::string_view message, std::string_view subject = {}) {
  ReportError(ws, message, subject);
  return false;
}

// The checks a statement passes before it is counted; false (after an error line) abandons it.
bool CheckStatement(Workspace& ws, const OperationForm& form, const Pass1Statement& s) {
  const std::string& op = ws.CurOpcode;
  if (s.spoiledOperand) return Abandon(ws, Txt::BadOperand, ws.CurOperand);
  if (op == "+") return Abandon(ws, Txt::InvalidOpcode, op);
  if (form.extended && HasNoExtendedForm(ws, form.row)) return Abandon(ws, Txt::NoExtendedForm, op);
  if (ws.CurOperand.empty() && NeedsOperand(ws, op)) return Abandon(ws, op, Txt::MissingOperand);
  if (form.extended && !ExtendedNumberFits(ws.CurOperand)) return Abandon(ws, Txt::OperandOutOfRange, ws.CurOperand);
  // An operand becomes object code or names what does: a character the code page lacks has no
  // place in it (a comment keeps one).
  if (HasCarried(ws.CurOperand)) return Abandon(ws, Txt::CharNotInCodePage, ws.CurOperand);
  return true;
}

// Decides what a statement is: a directive by its row, else an operation by its form.
// `form` is the operation's form as the splitter found it (ReadOperationForm of CurOpcode).
Pass1Outcome Dispatch(Workspace& ws, Pass1State& st, const DirectiveRow* directive, const OperationForm& form,
                      Pass1Statement& s) {
  const std::string& op = ws.CurOpcode;
  s.first = !st.statementSeen;
  st.statementSeen = true;
  RecordForm(ws, form, directive != nullptr);
  if (!CheckStatement(ws, form, s)) return Pass1Outcome::NextLine;
  if (ws.SicMode && !CheckSicStatement(ws, form, directive)) return Pass1Outcome::NextLine;
  if (directive != nullptr) return directive->pass1(ws, s);
  // A label alone on its line names the location; no row of the table, empty or not, is asked.
  if (op.empty()) return Pass1Outcome::Size;
  if (!form.extended && IsDirectiveRow(ws, form.row)) {
    ReplaceLocationLine(ws, "");
    return Pass1Outcome::Size;  // a directive row of the table's own: no size, only the raw line
  }
  // An operation written "*…" is no operation of any table, and its raw line in the intermediate
  // text would read as a pooled literal's line: pass 2 would place bytes where the listing and the
  // references do not. Other unknown operations before a literal are reported by pass 2.
  if (op[0] == '*') {
    ReportError(ws, Txt::InvalidOpcode, op);
    return Pass1Outcome::NextLine;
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
  ReportError(ws, Txt::InvalidOpcode, op);
  return Pass1Outcome::NextLine;
}

// Nothing may be placed past the machine's last byte; said once, at the first statement that does.
void CheckMemoryEnd(Workspace& ws, Pass1State& st) {
  std::uint32_t end;
  if (st.overflowReported || !ParseHex32(ws.LocCtr, end) || end <= Machine::kMemorySize) return;
  st.overflowReported = true;
  ReportError(ws, Txt::MemoryOverflow, ws.LocCtr);
}

// Defines the statement's label, unless it cannot be a name: it begins with a digit, or with the
// "*" that marks a pooled literal's line in the intermediate text (pass 2 would take the
// statement for one and put its text into the object code).
void DefineLabel(Workspace& ws) {
  const char c = ws.CurLabel[0];
  if ((c >= '0' && c <= '9') || c == '*') {
    ReportError(ws, Txt::InvalidLabel, ws.CurLabel);
    return;
  }
  // A name the section takes from another by EXTREF cannot be its own as well.
  if (ws.Layout.Current().IsReferenced(ws.CurLabel)) {
    ReportError(ws, Txt::ReferencedAndDefined, ws.CurLabel);
    return;
  }
  // A label may go into a D record, and every symbol is a name of the code page.
  if (HasCarried(ws.CurLabel)) {
    ReportError(ws, Txt::CharNotInCodePage, ws.CurLabel);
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
    if (st.overflowReported || end <= Machine::kMemorySize) continue;
    st.overflowReported = true;
    ReportError(ws, Txt::MemoryOverflow, ToHexText(static_cast<std::int32_t>(end), 4));
  }
}

bool IsStatementLine(std::string_view t) { return !t.empty() && t[0] != '.'; }

bool IsCsect(const DirectiveRow* directive) { return directive != nullptr && directive->kind == DirectiveKind::Csect; }

// Whether a CSECT statement stands anywhere on the source lines from `from` on. Splits the lines
// it reads into the current statement's fields.
bool CsectFollows(Workspace& ws, const TextBuffer& source, std::size_t from) {
  for (std::size_t i = from; i < source.Count(); ++i) {
    const std::string_view raw = source.Line(i);
    const std::string_view t = TrimText(raw);
    if (!IsStatementLine(t)) continue;
    SplitFields(ws, t, IsIndented(raw));
    if (IsCsect(FindDirective(ws, ws.CurOpcode))) return true;
  }
  return false;
}

// The error line of a statement after END: the statement, its blanks and tabs one space each.
void RefuseAfterEnd(Workspace& ws, std::string_view statement) {
  std::string message(Txt::StatementAfterEnd);
  for (std::size_t i = 0; i < statement.size(); ++i) {
    const bool blank = statement[i] == ' ' || statement[i] == '\t';
    if (!blank)
      message += statement[i];
    else if (i == 0 || !(statement[i - 1] == ' ' || statement[i - 1] == '\t'))
      message += ' ';
  }
  ReportError(ws, message);
}

// Nothing after the program's END is dropped unseen: every statement there is an error on its own
// line (comments and blank lines may follow END).
void RefuseLinesAfterEnd(Workspace& ws, const TextBuffer& source, std::size_t from) {
  const std::int32_t endLine = ws.SrcLineNo;
  // These lines make no statement: their errors belong to no record (END's is not theirs).
  const std::int32_t endRecord = ws.Records.current;
  ws.Records.current = -1;
  for (std::size_t i = from; i < source.Count(); ++i) {
    const std::string_view t = TrimText(source.Line(i));
    if (!IsStatementLine(t)) continue;
    ws.SrcLineNo = static_cast<std::int32_t>(i);
    RefuseAfterEnd(ws, t);
  }
  ws.SrcLineNo = endLine;
  ws.Records.current = endRecord;
}


// What the macro processor reported: the lines that open every run's log, with their errors.
struct MacroErrors {
  TextBuffer lines;
  std::vector<RecordedError> errors;
  std::int32_t count = 0;
};

// Expands the macros of the source, once for all the runs of pass 1 (a source that defines none is
// read as it stands), and keeps what the processor reported.
const TextBuffer& ExpandSource(Workspace& ws, MacroErrors& reported) {
  ws.SrcLineNo = 0;
  ws.ErrorCount = 0;
  ws.MessageWindow.Clear();
  ws.Records.Clear();
  const TextBuffer& source = ExpandMacros(ws) ? ws.Macro.Expanded : ws.EditWindow;
  for (std::size_t i = 0; i < ws.MessageWindow.Count(); ++i) reported.lines.Append(ws.MessageWindow.FullLine(i));
  reported.errors = ws.Records.errors;
  reported.count = ws.ErrorCount;
  return source;
}

// One reading of the source (the expansion, when it defines macros); the names used ahead of their
// definition take the values `forward` holds from the run before. The log begins with what the
// macro processor reported.
void RunPass1(Workspace& ws, ForwardState& forward, const TextBuffer& source, const MacroErrors& macro) {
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
  for (std::size_t i = 0; i < macro.lines.Count(); ++i) ws.MessageWindow.Append(macro.lines.FullLine(i));
  ws.Records.errors = macro.errors;  // the same log lines: the log began empty both times
  ws.ErrorCount = macro.count;
  ws.SrcLineNo = 0;

  const std::size_t lines = source.Count();
  // Literal pools add lines of their own; locations past FFFF have five digits.
  ws.InterWindow.Reserve(lines + lines / 8, source.ByteSize() + lines * 2);
  ws.LocSpace.Reserve(lines + lines / 8, lines * 6);
  ws.SYMtab.Reserve(ws.SymCount + static_cast<int>(lines / 2));
  // A statement leaves six monitor lines: its text and about sixty bytes of rules and prefixes.
  if (ws.Monitoring) ws.Memo2.Reserve(lines * 6, source.ByteSize() + lines * 64);
  ws.Records.Reserve(lines + lines / 8);
  if (ws.Stepping) ws.Stepping->BeginReading(ws);

  std::string scratch;
  std::string_view endRaw;
  bool sawEnd = false;
  // END with a CSECT behind it: the program goes on into that section, as if END came last, and
  // the statements between END and the CSECT are refused.
  bool afterEnd = false;
  std::string entry;  // the operand of that END, which names the program's entry
  Pass1State st;
  try {
    while (static_cast<std::size_t>(ws.SrcLineNo) < lines) {
      const std::string_view raw = source.Line(static_cast<std::size_t>(ws.SrcLineNo));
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
        FieldsFound found;
        const bool labelled = SplitFields(ws, t, IsIndented(raw), found);
        if (ws.Monitoring) TraceFields(ws, labelled, scratch);
        RecordFields(ws, raw, found);
        const DirectiveRow* directive = FindDirective(ws, ws.CurOpcode);
        if (afterEnd && !IsCsect(directive)) {
          RefuseAfterEnd(ws, t);
          ws.LocSpace.Append(ws.LocCtr);
          ++ws.SrcLineNo;
          ++ws.InterLineNo;
          if (ws.Stepping) ws.Stepping->Reached(ws);
          continue;
        }
        afterEnd = false;
        // CSECT defines its label itself, as the first name of the section it opens.
        if (labelled && !IsCsect(directive)) {
          const int row = ws.SymCount;
          DefineLabel(ws);
          if (ws.SymCount > row) MarkLabelBlock(ws, row);
        }
        ws.LocSpace.Append(ws.LocCtr);
        Pass1Statement statement;
        statement.raw = raw;
        statement.spoiledOperand = found.spoiled;
        statement.forward = &forward;
        const std::size_t interBefore = ws.InterWindow.Count();
        const Pass1Outcome outcome = Dispatch(ws, st, directive, found.form, statement);
        if (labelled && ws.Layout.Current().IsDefined(ws.CurLabel)) CheckOfferedValue(ws, ws.CurLabel);
        if (outcome == Pass1Outcome::End) {
          if (!entry.empty()) ws.Layout.entry = entry;  // a later END: the first one named the entry
          if (!CsectFollows(ws, source, static_cast<std::size_t>(ws.SrcLineNo) + 1)) {
            sawEnd = true;
            endRaw = raw;
            break;
          }
          entry = ws.Layout.entry;
          afterEnd = true;
          ReplaceLocationLine(ws, "");
          ws.InterWindow.Append(raw);
        }
        if (outcome == Pass1Outcome::Size) {
          if (statement.size) {
            ws.LocCtr = HexCalc(ws, ws.LocCtr, *statement.size, '+');
            CheckMemoryEnd(ws, st);
          }
          ws.InterWindow.Append(raw);
        }
        FinishStatementRecord(ws, interBefore);
        if (ws.Stepping) ws.Stepping->Reached(ws);
      }
      ++ws.SrcLineNo;
      ++ws.InterLineNo;
    }
  } catch (ConversionError& e) {
    e.SetLine(SourceLineNumber(ws));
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
  if (sawEnd && ws.Stepping) ws.Stepping->Reached(ws);  // END, and the pool it placed
  forward.EndRun(ws);  // before the layout: the values as the statements above counted them
  FinishLayout(ws);
  CheckMemoryEnd(ws, st);
  CheckSectionsEnd(ws, st);
  if (sawEnd) RefuseLinesAfterEnd(ws, source, static_cast<std::size_t>(ws.SrcLineNo) + 1);
  ws.MessageWindow.Append(std::string(Txt::ErrorTotal) + ToDecText(ws.ErrorCount) + std::string(Txt::ErrorTotalSuffix));
  if (ws.ErrorCount == 0) ws.Pass1Ok = true;
  // Blocks, ORG and sections: the layout has the length (FinishLayout); else the counter tells it.
  if (!ws.Layout.structured) ws.ProgLength = HexCalc(ws, ws.LocCtr, ws.StartAddr, '-');
  ws.MessageWindow.Append(std::string(Txt::ProgramLength) + ws.ProgLength);
}

}  // namespace

void AssemblePass1(Workspace& ws) {
  // A run that learns nothing new of the names used ahead is followed by the last, which reports
  // what is still lacking; so is the run after many, when values keep moving.
  constexpr int kMostRuns = 16;
  ForwardState forward;
  MacroErrors macro;
  const TextBuffer& source = ExpandSource(ws, macro);
  bool last = false;
  for (int run = 1;; ++run) {
    forward.BeginRun(last);
    RunPass1(ws, forward, source, macro);
    if (last || forward.Settled()) return;
    last = !forward.Learned() || run + 1 >= kMostRuns;
  }
}
