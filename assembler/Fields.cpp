#include "Fields.h"

#include "HexText.h"
#include "Lookups.h"
#include "Workspace.h"

std::string_view QuotedBody(std::string_view operand) {
  return TextPart(operand, 3, static_cast<long long>(operand.size()) - 3);
}

bool IsOperationField(const Workspace& ws, std::string_view field) {
  if (FindOpcode(ws, field) != 0) return true;
  // Dropping the first character admits "+LDA". A one-character field has nothing left, and the
  // empty text would match any unused row of the table, turning one-letter labels into operations.
  std::string_view rest = TextPart(field, 2, static_cast<long long>(field.size()) - 1);
  return !rest.empty() && FindOpcode(ws, rest) != 0;
}

bool SplitFields(Workspace& ws, std::string_view t) {
  const int e = FieldEnd(t);
  const long long len = static_cast<long long>(t.size());
  std::string_view first = TextPart(t, 1, e - 1);
  std::string_view rest = TrimText(TextPart(t, e, len - e + 1));
  if (IsOperationField(ws, first)) {
    ws.CurLabel.clear();
    ws.CurOpcode.assign(first);
    ws.CurOperand.assign(rest);
    return false;
  }
  const int e2 = FieldEnd(rest);
  ws.CurLabel.assign(first);
  ws.CurOpcode.assign(TextPart(rest, 1, e2 - 1));
  ws.CurOperand.assign(TrimText(TextPart(rest, e2, static_cast<long long>(rest.size()) - e2 + 1)));
  return true;
}
