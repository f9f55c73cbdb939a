#include "OperationForm.h"

#include "Lookups.h"
#include "Workspace.h"

OperationForm ReadOperationForm(const Workspace& ws, std::string_view op) {
  if (op.empty()) return {};
  // A name the table lists as written wins, so that a row spelled with "+" would still be found.
  if (const int row = FindOpcode(ws, op); row != 0) return {row, false};
  if (op.size() > 1 && op[0] == '+') return {FindOpcode(ws, op.substr(1)), true};
  return {};
}

bool IsDirectiveRow(const Workspace& ws, int row) { return row != 0 && ws.OPtab.Cell(3, row) == "--"; }

bool HasNoExtendedForm(const Workspace& ws, int row) {
  if (row == 0 || IsDirectiveRow(ws, row)) return false;
  const std::string& format = ws.OPtab.Cell(2, row);
  return format == "1" || format == "2";
}
