#include "Workspace.h"

#include "Texts.h"

namespace {

// Empties each row from `first` whose name cell is filled, up to the first row whose name cell is
// empty. `skip` is a row passed over without being looked at (SYMtab's spare row 10).
void EmptyFilledRows(TextTable& table, int first, int skip) {
  int end = first;
  while (end == skip || !table.Cell(0, end).empty()) ++end;
  table.EmptyRows(first, end, skip);
}

}  // namespace

void SetOpTableTitles(TextTable& table) {
  table.SetCell(0, 0, Txt::OpTitleMnemonic);
  table.SetCell(1, 0, Txt::OpTitleOperands);
  table.SetCell(2, 0, Txt::OpTitleFormat);
  table.SetCell(3, 0, Txt::OpTitleOpcode);
  table.SetCell(4, 0, Txt::OpTitleEffect);
}

void InitOpTabHeader(Workspace& ws) { SetOpTableTitles(ws.OPtab); }

void ResetSymTab(Workspace& ws) {
  TextTable& t = ws.SYMtab;
  EmptyFilledRows(t, 0, 10);
  t.SetCell(0, 0, Txt::SymTitleLabel);
  t.SetCell(1, 0, Txt::TitleAddress);
  t.SetCell(2, 0, Txt::TitleValue);
  t.SetCell(3, 0, Txt::TitleFlag);
  static constexpr const char* kRegisters[9][2] = {{"A", "0"}, {"X", "1"}, {"L", "2"},  {"B", "3"}, {"S", "4"},
                                                   {"T", "5"}, {"F", "6"}, {"PC", "8"}, {"SW", "9"}};
  for (int i = 0; i < 9; ++i) {
    t.SetCell(0, i + 1, kRegisters[i][0]);
    t.SetCell(1, i + 1, kRegisters[i][1]);
  }
  ws.SymCount = kFirstLabelRow;
  ws.SymScopeStart = kFirstLabelRow;
  ws.SymScopeEnd = 0;
}

void ResetLitTab(Workspace& ws) {
  TextTable& t = ws.LTtab;
  EmptyFilledRows(t, 1, -1);
  t.SetCell(0, 0, Txt::LitTitleLiteral);
  t.SetCell(1, 0, Txt::TitleAddress);
  t.SetCell(2, 0, Txt::TitleValue);
  t.SetCell(3, 0, Txt::TitleFlag);
  ws.LitCount = 1;
  ws.LitPoolStart = 1;
  ws.LitScopeStart = 1;
}

void ResetModTab(Workspace& ws) {
  TextTable& t = ws.MRtab;
  EmptyFilledRows(t, 1, -1);
  t.SetCell(0, 0, Txt::ModTitleStart);
  t.SetCell(1, 0, Txt::ModTitleLength);
  t.SetCell(2, 0, Txt::ModTitleDisp);
  ws.ModCount = 1;
}

void ClearWorkspace(Workspace& ws) {
  ws.EditWindow.Clear();
  ws.ObjectWindow.Clear();
  ws.ListWindow.Clear();
  ws.MessageWindow.Clear();
  ws.InterWindow.Clear();
  ws.LocSpace.Clear();
  ws.Memo2.Clear();
  ws.Memo1.Clear();
  ResetSymTab(ws);
  ResetLitTab(ws);
  ResetModTab(ws);
  // The last expansion belongs to the source that was there: its line map must not outlive it.
  ws.Macro.Reset();
}

void PrepareWorkspace(Workspace& ws) {
  ClearWorkspace(ws);
  InitOpTabHeader(ws);
  ResetSymTab(ws);
  ResetLitTab(ws);
  ResetModTab(ws);
}
