/*
 * Turns EQU operands and literals into hex text in the symbol and literal tables, keeping the
 * location column in step with the intermediate text. EquStep settles a value first and only then
 * touches the tables and both texts, so its error returns leave them without the statement's line.
 * LiteralStep enters a literal with a provisional address, which FlushLiteralPool replaces when it
 * places the pool and moves LocCtr past it.
 */
#include "SymbolValues.h"

#include "Constants.h"
#include "ExpressionSteps.h"
#include "HexText.h"
#include "Lookups.h"
#include "StatementRecording.h"
#include "Texts.h"
#include "Workspace.h"

std::string CharsToHex(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 2);
  // Unsigned, because a negative char would index outside kDigits.
  for (unsigned char c : text) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0xF]);
  }
  return out;
}

void ReplaceLocationLine(Workspace& ws, std::string_view line) {
  // Deleting and appending amounts to replacing only while InterLineNo is the index of the last
  // line.
  ws.LocSpace.DeleteLine(static_cast<std::size_t>(ws.InterLineNo));
  ws.LocSpace.Append(line);
}

namespace {
constexpr int kFlagColumn = 3;
constexpr std::string_view kAbsoluteFlag = "A";
constexpr int kLastRegisterRow = 9;  // rows 1 to 9 hold the registers' numbers
}  // namespace

bool IsAbsoluteSymbol(const Workspace& ws, int row) {
  return (row >= 1 && row <= kLastRegisterRow) || ws.SYMtab.Cell(kFlagColumn, row) == kAbsoluteFlag;
}

bool SymbolDifference(Workspace& ws, std::string_view operand, std::string& value, std::string& undefined,
                      bool* absolute) {
  // Positions count from 1. In "BUFEND-BUFFER" the dash is at 7, so the names are the 6 characters
  // from 1 and the 13 - 7 = 6 characters from 8.
  const int dash = TextPos(operand, "-");
  std::string_view a = TrimText(TextPart(operand, 1, dash - 1));
  std::string_view b = TrimText(TextPart(operand, dash + 1, static_cast<long long>(operand.size()) - dash));
  const int ra = FindSymbol(ws, a);
  // With both names missing only the first is handed back; value and absolute are then left as
  // they were.
  if (ra == 0) {
    undefined.assign(a);
    return false;
  }
  const int rb = FindSymbol(ws, b);
  if (rb == 0) {
    undefined.assign(b);
    return false;
  }
  // Copies: HexCalc may write an error line, and the cells must not move under it.
  const std::string addrA = ws.SYMtab.Cell(1, ra);
  const std::string addrB = ws.SYMtab.Cell(1, rb);
  value = HexCalc(ws, addrA, addrB, '-');
  // Relative terms pair off (A-B of two labels); a relative name less an absolute one stays relative.
  if (absolute) *absolute = IsAbsoluteSymbol(ws, ra) == IsAbsoluteSymbol(ws, rb);
  return true;
}

void EquStep(Workspace& ws, std::string_view raw) {
  const std::string_view operand = ws.CurOperand;
  if (ws.CurLabel.empty()) {
    ReportError(ws, Txt::EquWithoutLabel);
    return;
  }
  const int row = FindSymbol(ws, ws.CurLabel);
  std::string value;
  bool absolute = false;
  std::int64_t number;
  if (operand == "*") {
    if (row == 0) {
      ReportError(ws, ws.CurLabel + std::string(Txt::NotFoundSuffix));
      return;
    }
    // The location counter moves with the program, so absolute stays false here.
    value = ws.LocCtr;
  } else if (!operand.empty() && operand[0] != '-' && TextPos(operand, "-") != 0) {
    // A leading minus never gets here, which lets "-5" be read as a number below.
    std::string undefined;
    if (!SymbolDifference(ws, operand, value, undefined, &absolute)) {
      ReportError(ws, undefined + std::string(Txt::UndefinedInEqu));
      return;
    }
  } else if (ReadNumber(operand, number) && number >= -2147483648LL && number <= 2147483647LL) {
    // The range test above keeps the cast from changing the number; 4096 becomes "1000".
    value = ToHexText(static_cast<std::int32_t>(number), 4);
    absolute = true;
  } else {
    const int source = FindSymbol(ws, operand);
    if (source == 0) {
      ReportError(ws, operand, Txt::UndefinedInEqu);
      return;
    }
    // Copies the value the other name has now, along with its kind, so a second name for an
    // absolute symbol is absolute too.
    value = ws.SYMtab.Cell(1, source);
    absolute = IsAbsoluteSymbol(ws, source);
  }
  ws.SYMtab.SetCell(1, row, value);
  ws.SYMtab.SetCell(kFlagColumn, row, absolute ? kAbsoluteFlag : "");
  ReplaceLocationLine(ws, value);
  ws.InterWindow.Append(raw);
}

bool LiteralStep(Workspace& ws) {
  const std::string_view operand = ws.CurOperand;
  std::string value;
  // Drops the "="; the operand must not be empty, since substr(1) would throw.
  if (!ReadConstant(operand.substr(1), value)) {
    bool reported = false;
    if (WordLiteralStep(ws, operand, reported)) return true;
    // WordLiteralStep sets reported once it has written its own error line, which avoids a second
    // one here.
    if (!reported) ReportError(ws, Txt::LiteralFormatError);
    return false;
  }
  AddLiteral(ws, operand, ws.LocCtr, value);
  return true;
}

void FlushLiteralPool(Workspace& ws) {
  if (ws.LitPoolStart >= ws.LitCount) {
    ws.LitPoolStart = ws.LitCount;
    return;
  }
  std::string line;
  // An empty name cell ends the pool. LitPoolStart advances with each row and so stops where the
  // next pool begins.
  while (!ws.LTtab.Cell(0, ws.LitPoolStart).empty()) {
    const int row = ws.LitPoolStart;
    const std::string& value = ws.LTtab.Cell(2, row);
    // Two hex digits make a byte: 454F46 has 6 digits, hence a length of 0003.
    const std::string length = ToHexText(static_cast<std::int32_t>(value.size() / 2), 4);
    line.assign("* \t").append(ws.LTtab.Cell(0, row)).append("\t\t\t\t").append(value);
    ws.InterWindow.Append(line);
    ws.LocSpace.Append(ws.LocCtr);
    // Has to follow the append to InterWindow, whose last line it records, and precede the advance
    // of LocCtr, whose value it takes as the literal's location.
    RecordPooledLiteral(ws, row);
    ws.LTtab.SetCell(1, row, ws.LocCtr);
    ws.LocCtr = HexCalc(ws, ws.LocCtr, length, '+');
    // Counts the pool's line too, because ReplaceLocationLine finds the last location line by this
    // number.
    ++ws.InterLineNo;
    ++ws.LitPoolStart;
  }
}
