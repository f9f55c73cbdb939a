#include "SymbolValues.h"

#include "HexText.h"
#include "Lookups.h"
#include "Texts.h"
#include "Workspace.h"

std::string CharsToHex(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 2);
  for (unsigned char c : text) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0xF]);
  }
  return out;
}

void ReplaceLocationLine(Workspace& ws, std::string_view line) {
  ws.LocSpace.DeleteLine(static_cast<std::size_t>(ws.InterLineNo));
  ws.LocSpace.Append(line);
}

bool SymbolDifference(Workspace& ws, std::string_view operand, std::string& value, std::string& undefined) {
  const int dash = TextPos(operand, "-");
  std::string_view a = TrimText(TextPart(operand, 1, dash - 1));
  std::string_view b = TrimText(TextPart(operand, dash + 1, static_cast<long long>(operand.size()) - dash));
  const int ra = FindSymbol(ws, a);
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
  if (operand == "*") {
    if (row == 0) {
      ReportError(ws, ws.CurLabel + std::string(Txt::NotFoundSuffix));
      return;
    }
    value = ws.LocCtr;
  } else if (TextPos(operand, "-") != 0) {
    std::string undefined;
    if (!SymbolDifference(ws, operand, value, undefined)) {
      ReportError(ws, undefined + std::string(Txt::UndefinedInEqu));
      return;
    }
  } else {
    std::int32_t number;
    if (ParseDec32(operand, number)) {
      value = ToHexText(number, 4);
    } else {
      const int source = FindSymbol(ws, operand);
      if (source == 0) {
        ReportError(ws, std::string(operand) + std::string(Txt::UndefinedInEqu));
        return;
      }
      value = ws.SYMtab.Cell(1, source);
    }
  }
  ws.SYMtab.SetCell(1, row, value);
  ReplaceLocationLine(ws, value);
  ws.InterWindow.Append(raw);
}

bool LiteralStep(Workspace& ws) {
  const std::string_view operand = ws.CurOperand;
  const std::string_view kind = TextPart(operand, 2, 1);
  const std::string_view body = TextPart(operand, 4, static_cast<long long>(operand.size()) - 4);
  std::string value;
  if (kind == "C") {
    value = CharsToHex(body);
  } else if (kind == "X") {
    value.assign(body);
  } else {
    ReportError(ws, Txt::LiteralFormatError);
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
  while (!ws.LTtab.Cell(0, ws.LitPoolStart).empty()) {
    const int row = ws.LitPoolStart;
    const std::string& value = ws.LTtab.Cell(2, row);
    const std::string length = ToHexText(static_cast<std::int32_t>(value.size() / 2), 4);
    line.assign("* \t").append(ws.LTtab.Cell(0, row)).append("\t\t\t\t").append(value);
    ws.InterWindow.Append(line);
    ws.LocSpace.Append(ws.LocCtr);
    ws.LTtab.SetCell(1, row, ws.LocCtr);
    ws.LocCtr = HexCalc(ws, ws.LocCtr, length, '+');
    ++ws.InterLineNo;
    ++ws.LitPoolStart;
  }
}
