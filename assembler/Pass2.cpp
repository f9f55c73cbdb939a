#include <string>

#include "Assembler.h"
#include "Encode.h"
#include "Fields.h"
#include "HexText.h"
#include "Lookups.h"
#include "ObjectRecords.h"
#include "SymbolValues.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

constexpr std::size_t kTextRecordDigits = 60;
constexpr std::int32_t kWordMin = -8388608;    // -2^23
constexpr std::int32_t kWordMax = 16777215;    // 2^24 - 1

struct Pass2State {
  std::string ProgName;
  std::string TextStart;
  std::string TextCode;
  std::string scratch;
};

// Gathers object code into text records of at most 60 hex digits; RESW and RESB end a record.
void CollectText(Workspace& ws, Pass2State& st) {
  if (!ws.CurObjCode.empty()) {
    if (st.TextCode.empty()) st.TextStart = ws.LocCtr;
    if (st.TextCode.size() + ws.CurObjCode.size() > kTextRecordDigits) {
      WriteTextRecord(ws, st.TextStart, st.TextCode);
      st.TextCode.clear();
      st.TextStart = ws.LocCtr;
    }
    st.TextCode += ws.CurObjCode;
  } else if ((ws.CurOpcode == "RESW" || ws.CurOpcode == "RESB") && !st.TextCode.empty()) {
    WriteTextRecord(ws, st.TextStart, st.TextCode);
    st.TextCode.clear();
  }
}

// A pooled literal line: its value (behind the last tab) joins the text record at its address.
void CollectLiteral(Workspace& ws, Pass2State& st, std::string_view raw, std::size_t index) {
  ws.LocCtr = ws.LocSpace.Line(index);
  const std::size_t tab = raw.rfind('\t');
  ws.CurObjCode.assign(tab == std::string_view::npos ? std::string_view() : raw.substr(tab + 1));
  CollectText(ws, st);
  ws.CurObjCode.clear();
}

// Object code of the statement in CurOpcode/CurOperand; false when it is dropped.
bool AssembleStatement(Workspace& ws) {
  const std::string& op = ws.CurOpcode;
  const std::string& operand = ws.CurOperand;
  if (op == "WORD") {
    const std::int32_t value = TextToInt(operand);
    if (value < kWordMin || value > kWordMax) {
      ReportError(ws, std::string(Txt::WordOutOfRange) + operand);
      return false;
    }
    ws.CurObjCode = ToHexText(value & 0xFFFFFF, 6);
    return true;
  }
  if (op == "RESW" || op == "RESB" || op == "LTORG" || op == "EQU") return true;
  if (op == "BYTE") {
    const std::string_view kind = TextPart(operand, 1, 1);
    if (kind == "C") {
      ws.CurObjCode = CharsToHex(QuotedBody(operand));
    } else if (kind == "X") {
      ws.CurObjCode.assign(QuotedBody(operand));
    } else {
      ReportError(ws, Txt::ByteOperandError);
      return false;
    }
    return true;
  }
  if (op == "NOBASE") {
    ws.SYMtab.SetCell(2, FindSymbol(ws, "B"), "");
    return true;
  }
  if (op == "BASE") {
    const int row = FindSymbol(ws, operand);
    if (row == 0) {
      ReportError(ws, operand + std::string(Txt::UndefinedInBase));
    } else {
      const std::string address = ws.SYMtab.Cell(1, row);
      ws.SYMtab.SetCell(2, FindSymbol(ws, "B"), address);
    }
    return true;
  }
  return EncodeInstruction(ws);
}

bool IsLiteralLine(std::string_view trimmed) { return !trimmed.empty() && trimmed[0] == '*'; }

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

  Pass2State st;
  std::string& line = st.scratch;
  const std::size_t inter = ws.InterWindow.Count();
  ws.ListWindow.Reserve(inter, ws.InterWindow.ByteSize() + inter * 16);
  ws.Memo2.Reserve(inter, inter * 24);

  // Error lines name the source line: intermediate lines match source lines one to one, but for
  // the literal lines that pools add.
  int literalLinesBefore = 0;
  ws.SrcLineNo = 0;
  const std::string_view first = ws.InterWindow.Line(0);
  if (const int start = TextPos(first, "START"); start != 0) {
    st.ProgName.assign(TrimText(TextPart(first, 1, start - 1)));
    ws.ListWindow.Append(line.assign("0000 \t").append(first));
    WriteHeaderRecord(ws, st.ProgName);
  } else {
    ReportError(ws, Txt::NoStart);
    ws.LocCtr = "0000";
  }
  if (IsLiteralLine(TrimText(first))) ++literalLinesBefore;

  ws.InterLineNo = 1;
  while (static_cast<std::size_t>(ws.InterLineNo) < ws.InterWindow.Count()) {
    const auto index = static_cast<std::size_t>(ws.InterLineNo);
    const std::string_view raw = ws.InterWindow.Line(index);
    const std::string_view t = TrimText(raw);
    ws.SrcLineNo = ws.InterLineNo - literalLinesBefore;
    if (t.empty()) {
      // nothing to list
    } else if (t[0] == '.') {
      ws.ListWindow.Append(line.assign("\t").append(t));
    } else if (t[0] == '*') {
      ++literalLinesBefore;
      const std::string address(ws.LocSpace.Line(index));
      ws.ListWindow.Append(line.assign(address).append("\t").append(t));
      CollectLiteral(ws, st, raw, index);
    } else {
      SplitFields(ws, t);
      ws.LocCtr = ws.LocSpace.Line(index);
      const std::size_t operandLength = ws.CurOperand.size();
      const int tabs = operandLength == 0 ? 4 : operandLength < 8 ? 3 : 2;
      if (ws.CurOpcode == "END") {
        ws.ListWindow.Append(line.assign(ws.LocCtr).append("\t").append(raw));
        for (std::size_t i = index + 1; i < ws.InterWindow.Count(); ++i) {
          const std::string_view after = ws.InterWindow.Line(i);
          ws.ListWindow.Append(line.assign(ws.LocSpace.Line(i)).append("\t").append(after));
          if (IsLiteralLine(TrimText(after))) CollectLiteral(ws, st, after, i);
        }
        break;
      }
      if (AssembleStatement(ws)) {
        line.assign(ws.LocCtr).append("\t").append(raw).append(static_cast<std::size_t>(tabs), '\t');
        ws.ListWindow.Append(line.append(ws.CurObjCode));
        line.assign("  ").append(ws.LocCtr).append("  ").append(ws.CurObjCode).append("\t").append(st.TextCode);
        ws.Memo2.Append(line);
        CollectText(ws, st);
      }
      ws.CurObjCode.clear();
    }
    ++ws.InterLineNo;
  }
  ws.InterLineNo = static_cast<std::int32_t>(ws.InterWindow.Count());

  WriteTextRecord(ws, st.TextStart, st.TextCode);
  WriteModRecords(ws);
  WriteEndRecord(ws, ws.StartAddr);
}
