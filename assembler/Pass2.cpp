#include <string>

#include "Assembler.h"
#include "ConversionError.h"
#include "DirectiveSteps.h"
#include "Directives.h"
#include "Encode.h"
#include "Fields.h"
#include "HexText.h"
#include "Lookups.h"
#include "ObjectRecords.h"
#include "Pass2State.h"
#include "PassStepping.h"
#include "StatementRecording.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

// Writes the header record when the program's first statement is read: START names the program,
// a program without START starts at 0 with a blank name.
void BeginProgram(Workspace& ws, Pass2State& st) {
  if (ws.CurOpcode == "START") st.ProgName = ws.CurLabel;
  WriteHeaderRecord(ws, st.ProgName);
  WriteLinkRecords(ws);
}

}  // namespace

void AssemblePass2(Workspace& ws) {
  if (!ws.Pass1Ok) {
    ws.platform.ShowMessage(Txt::Pass1NotDone, Txt::AssemblerTitle);
    return;
  }
  ws.InterLineNo = 0;
  ws.ErrorCount = 0;
  ws.ListWindow.Clear();
  ws.MessageWindow.Clear();
  ws.ObjectWindow.Clear();
  ws.Memo2.Clear();
  ResetModTab(ws);
  BeginPass2Records(ws);

  Pass2State st;
  std::string& line = st.scratch;
  // The sections are walked again from the first, with the names of each in view in turn.
  st.blocks = ws.Layout.UsesBlocks();
  st.entry = ws.StartAddr;
  // A program of reservations only still ends with an (empty) text record: at its own start.
  st.TextStart = ws.StartAddr;
  ws.Layout.active = 0;
  ws.Layout.sections[0].firstModRow = 1;
  ScopeTo(ws, 0);
  const std::size_t inter = ws.InterWindow.Count();
  ws.ListWindow.Reserve(inter, ws.InterWindow.ByteSize() + inter * 16);
  ws.ObjectWindow.Reserve(inter / 8 + 16, inter * 8);  // at most 30 bytes of code per record
  if (ws.Monitoring) ws.Memo2.Reserve(inter, inter * 24);

  // Error lines name the source line: intermediate lines match source lines one to one, but for
  // the literal lines that pools add.
  int literalLinesBefore = 0;
  bool begun = false;
  bool finished = false;
  ws.SrcLineNo = 0;
  if (ws.Stepping) ws.Stepping->BeginReading(ws);
  try {
    while (!finished && static_cast<std::size_t>(ws.InterLineNo) < ws.InterWindow.Count()) {
      const auto index = static_cast<std::size_t>(ws.InterLineNo);
      const std::string_view raw = ws.InterWindow.Line(index);
      const std::string_view t = TrimText(raw);
      ws.SrcLineNo = ws.InterLineNo - literalLinesBefore;
      EnterInterLine(ws, index);
      const std::size_t listBefore = ws.ListWindow.Count();
      const std::int32_t modBefore = ws.ModCount;
      bool assembled = false;
      if (t.empty()) {
        // nothing to list
      } else if (t[0] == '.') {
        ws.ListWindow.Append(line.assign("\t").append(t));
        FinishPass2Record(ws, false, modBefore, listBefore);
      } else if (t[0] == '*') {
        ++literalLinesBefore;
        CollectLiteral(ws, st, raw, index);
        ws.ListWindow.Append(line.assign(st.listed).append("\t").append(t));
        FinishPass2Record(ws, false, modBefore, listBefore);
        if (ws.Stepping) ws.Stepping->Reached(ws, st.TextStart, st.TextCode);
      } else {
        SplitFields(ws, t, IsIndented(raw));
        if (!begun) {
          begun = true;
          BeginProgram(ws, st);
        }
        const DirectiveRow* directive = FindDirective(ws, ws.CurOpcode);
        ws.LocCtr = Located(ws, st, ws.LocSpace.Line(index));
        const std::size_t operandLength = ws.CurOperand.size();
        const int tabs = operandLength == 0 ? 4 : operandLength < 8 ? 3 : 2;
        Pass2Statement statement{st, raw, index};
        Pass2Outcome outcome;
        if (directive != nullptr) {
          outcome = directive->pass2(ws, statement);
        } else if (ws.CurOpcode.empty()) {
          outcome = Pass2Outcome::Assembled;  // a label alone: listed at its location, no code
        } else {
          outcome = EncodeInstruction(ws) ? Pass2Outcome::Assembled : Pass2Outcome::Dropped;
        }
        switch (outcome) {
          case Pass2Outcome::Assembled:
            assembled = true;
            line.assign(st.listed).append("\t").append(raw).append(static_cast<std::size_t>(tabs), '\t');
            line.append(ws.CurObjCode);
            // A line a macro generated names the source line of its invocation.
            if (IsGeneratedLine(ws, ws.SrcLineNo))
              line.append("\t").append(ToDecText(SourceLineNumber(ws))).append(Txt::GeneratedByLine);
            ws.ListWindow.Append(line);
            if (ws.Monitoring) {
              line.assign("  ").append(ws.LocCtr).append("  ").append(ws.CurObjCode).append("\t").append(st.TextCode);
              ws.Memo2.Append(line);
            }
            CollectText(ws, st);
            if (directive != nullptr && directive->closesText) CloseText(ws, st);
            break;
          case Pass2Outcome::Dropped:
            // The code after a dropped statement keeps its own address: the pending record ends here.
            CloseText(ws, st);
            break;
          case Pass2Outcome::Listed: break;
          case Pass2Outcome::Finished:
            RecordEndListing(ws, index, listBefore);
            finished = true;
            if (ws.Stepping) ws.Stepping->Reached(ws, st.TextStart, st.TextCode);
            continue;
        }
        FinishPass2Record(ws, assembled, modBefore, listBefore);
        if (ws.Stepping) ws.Stepping->Reached(ws, st.TextStart, st.TextCode);
        ws.CurObjCode.clear();
      }
      ++ws.InterLineNo;
    }
  } catch (ConversionError& e) {
    e.SetLine(SourceLineNumber(ws));
    throw;
  }
  ws.InterLineNo = static_cast<std::int32_t>(ws.InterWindow.Count());
  if (!begun) WriteHeaderRecord(ws, st.ProgName);

  if (ws.Layout.UsesSections()) {
    EndSection(ws, st, true);
    return;
  }
  WriteTextRecord(ws, st.TextStart, st.TextCode);
  WriteModRecords(ws);
  WriteEndRecord(ws, st.entry);
}
