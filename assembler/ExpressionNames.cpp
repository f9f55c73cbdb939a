/*
 * Lets the expression evaluator read the workspace: names become typed values from the symbol
 * table or the EXTREF names, and "*" becomes LocCtr. EvaluateOperand builds that context and runs
 * the evaluator, and ReportExpressionError turns a failed result into an error line. Pass 1 takes
 * a label's base from the block number in its FLAG cell; in pass 2 the labels share base 0.
 */
#include "ExpressionNames.h"

#include "ConversionError.h"
#include "HexText.h"
#include "Lookups.h"
#include "OperandLexer.h"
#include "SymbolValues.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

constexpr int kFlagColumn = 3;

std::uint32_t Hex(std::string_view text) {
  std::uint32_t v;
  if (!ParseHex32(text, v)) throw ConversionError("0x" + std::string(text));
  return v;
}

}  // namespace

int RowBlock(const std::string& flag) {
  // The length limit also keeps the sum below within an int; longer text counts as the default
  // block.
  if (flag.empty() || flag.size() > 6) return 0;  // no program has a million blocks
  int block = 0;
  for (char c : flag) {
    // Text that is no number, such as the "A" of an absolute symbol, gives 0.
    if (c < '0' || c > '9') return 0;
    block = block * 10 + (c - '0');
  }
  return block;
}

std::string BlockFlag(int block) { return block > 0 ? std::to_string(block) : std::string(); }

bool IsPlainName(std::string_view text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (char c : text)
    if (!OperandLexer::IsNameByte(c)) return false;
  return true;
}

NameValue WorkspaceNames::Find(std::string_view name) const {
  const int row = FindSymbol(ws_, name);
  // A register's name that EXTREF declares is the other section's name, as a label of that name
  // would be this section's.
  if ((row == 0 || row < kFirstLabelRow) && ws_.Layout.Current().IsReferenced(name)) return {NameValue::External, 0, 0};
  if (row == 0) return {};
  const std::int64_t value = Hex(ws_.SYMtab.Cell(1, row));
  if (IsAbsoluteSymbol(ws_, row)) return {NameValue::Absolute, value, 0};
  // With A in block 0 and B in block 1, A-B keeps two unpaired terms in pass 1 and is refused; in
  // pass 2 both have base 0 and cancel.
  const int base = stage_ == NameStage::Pass1 ? RowBlock(ws_.SYMtab.Cell(kFlagColumn, row)) : 0;
  return {NameValue::Relative, value, base};
}

ExprResult EvaluateOperand(const Workspace& ws, std::string_view text, NameStage stage) {
  return EvaluateOperand(ws, text, stage, WorkspaceNames(ws, stage));
}

ExprResult EvaluateOperand(const Workspace& ws, std::string_view text, NameStage stage, const NameLookup& names) {
  ExprContext context;
  context.location = Hex(ws.LocCtr);
  // Must follow the same rule as Find, or "*-LABEL" would not pair off within one block.
  context.locationBase = stage == NameStage::Pass1 ? ws.Layout.Current().current : 0;
  context.names = &names;
  return EvaluateExpression(text, context);
}

void ReportExpressionError(Workspace& ws, const ExprResult& result, std::string_view text,
                           std::string_view undefinedSuffix) {
  std::string message;
  switch (result.error) {
    case ExprError::None: return;
    case ExprError::Undefined: message = result.subject + std::string(undefinedSuffix); break;
    case ExprError::Syntax: message = std::string(Txt::BadExpression).append(text); break;
    case ExprError::DivideByZero: message = std::string(Txt::DivideByZero).append(text); break;
    case ExprError::NotRelocatable: message = std::string(Txt::NotRelocatable).append(text); break;
    case ExprError::Range: message = std::string(Txt::OperandOutOfRange).append(text); break;
  }
  ReportError(ws, message);
}
