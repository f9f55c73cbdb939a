#include <string>

#include "Assembler.h"
#include "Constants.h"
#include "ConversionError.h"
#include "Directives.h"
#include "Encode.h"
#include "ExpressionNames.h"
#include "ExpressionSteps.h"
#include "Fields.h"
#include "HexText.h"
#include "Lookups.h"
#include "ObjectRecords.h"
#include "OperandLexer.h"
#include "SymbolValues.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

constexpr std::size_t kTextRecordDigits = 60;
constexpr std::int32_t kWordMin = -8388608;  // -2^23
constexpr std::int32_t kWordMax = 16777215;  // 2^24 - 1

struct Pass2State {
  std::string ProgName;
  std::string TextStart;
  std::string TextCode;
  std::string scratch;
  std::string listed;   // the location as the listing shows it (with the block number, if any)
  bool blocks = false;  // the program uses blocks: locations count from their block
  int block = 0;        // the block being assembled
};

// A location line as an address of the program: block-relative locations are moved by their
// block's address. Empty lines (no location) stay empty.
std::string Located(const Workspace& ws, Pass2State& st, std::string_view location) {
  st.listed.assign(location);
  if (!st.blocks || location.empty()) return std::string(location);
  st.listed.append(" ").append(std::to_string(st.block));
  if (st.block == 0) return std::string(location);
  std::uint32_t v;
  if (!ParseHex32(location, v)) return std::string(location);
  const ControlSection& s = ws.Layout.Current();
  return ToHexText(static_cast<std::int32_t>(s.blocks[static_cast<std::size_t>(st.block)].Locate(v)), 4);
}

// Writes the pending text record, if any; the next code starts a new one at its own address.
void CloseText(Workspace& ws, Pass2State& st) {
  if (st.TextCode.empty()) return;
  WriteTextRecord(ws, st.TextStart, st.TextCode);
  st.TextCode.clear();
}

// Code longer than a whole record (a constant of more than 30 bytes): full records of its first
// bytes, each at its own address; what is left stays pending for the records after it.
void SplitLongCode(Workspace& ws, Pass2State& st) {
  std::uint32_t address;
  if (!ParseHex32(ws.LocCtr, address)) return;  // no location to count from: kept whole
  std::string_view code = ws.CurObjCode;
  const int width = static_cast<int>(ws.LocCtr.size());
  while (code.size() > kTextRecordDigits) {
    WriteTextRecord(ws, ToHexText(static_cast<std::int32_t>(address), width), code.substr(0, kTextRecordDigits));
    code.remove_prefix(kTextRecordDigits);
    address += kTextRecordDigits / 2;
  }
  st.TextStart = ToHexText(static_cast<std::int32_t>(address), width);
  st.TextCode.assign(code);
}

// Gathers object code into text records of at most 60 hex digits; RESW and RESB end a record.
void CollectText(Workspace& ws, Pass2State& st) {
  if (!ws.CurObjCode.empty()) {
    if (st.TextCode.empty()) st.TextStart = ws.LocCtr;
    if (st.TextCode.size() + ws.CurObjCode.size() > kTextRecordDigits) {
      CloseText(ws, st);
      st.TextStart = ws.LocCtr;
      if (ws.CurObjCode.size() > kTextRecordDigits) return SplitLongCode(ws, st);
    }
    st.TextCode += ws.CurObjCode;
  } else if (ws.CurOpcode == "RESW" || ws.CurOpcode == "RESB") {
    CloseText(ws, st);
  }
}

// A pooled literal line: its value (behind the last tab) joins the text record at its address.
void CollectLiteral(Workspace& ws, Pass2State& st, std::string_view raw, std::size_t index) {
  ws.LocCtr = Located(ws, st, ws.LocSpace.Line(index));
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
    std::int32_t value;
    try {
      value = TextToInt(operand);
    } catch (const ConversionError&) {
      return WordExpression(ws, ws.CurObjCode);  // names and expressions; anything else throws again
    }
    if (value < kWordMin || value > kWordMax) {
      ReportError(ws, std::string(Txt::WordOutOfRange) + operand);
      return false;
    }
    ws.CurObjCode = ToHexText(value & 0xFFFFFF, 6);
    return true;
  }
  if (op == "RESW" || op == "RESB" || op == "LTORG" || op == "EQU") return true;
  if (op == "BYTE") {
    if (!ReadConstant(operand, ws.CurObjCode)) return ByteNumber(ws, true, ws.CurObjCode);
    return true;
  }
  if (op == "NOBASE") {
    ws.SYMtab.SetCell(2, FindSymbol(ws, "B"), "");
    return true;
  }
  if (op == "BASE") {
    const int row = FindSymbol(ws, operand);
    std::string value;
    if (row == 0 && LooksLikeExpression(CompactOperand(operand))) {
      if (BaseExpression(ws, value)) ws.SYMtab.SetCell(2, FindSymbol(ws, "B"), value);
    } else if (row == 0) {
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

// The address the end record names: END's operand when it is a defined name or a (hexadecimal)
// number, the start address when END has none or names the program (whose label was defined
// before START set the counter). An undefined name is an error line.
std::string EntryPoint(Workspace& ws, const std::string& operand, std::string_view progName) {
  if (operand.empty() || operand == progName) return ws.StartAddr;
  if (const int row = FindSymbol(ws, operand); row != 0) return ws.SYMtab.Cell(1, row);
  std::string_view digits = operand;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
  std::uint32_t value;
  if (ParseHex32(digits, value) && value <= 0xFFFFF) return ToHexText(static_cast<std::int32_t>(value), 4);
  ReportError(ws, operand + std::string(Txt::Undefined));
  return ws.StartAddr;
}

// The D and R records of the section being assembled, right behind its header record: each name
// EXTDEF offers with its address, each name EXTREF takes.
void WriteLinkRecords(Workspace& ws) {
  const ControlSection& s = ws.Layout.Current();
  std::vector<DefinedName> defined;
  for (const std::string& name : s.defined)
    if (const int row = FindSymbol(ws, name); row != 0) defined.push_back({name, ws.SYMtab.Cell(1, row)});
  WriteDefineRecords(ws, defined);
  WriteReferRecords(ws, s.referenced);
}

// Puts the names and literals of section i in view, and only those.
void ScopeTo(Workspace& ws, int i) {
  const std::vector<ControlSection>& sections = ws.Layout.sections;
  const auto index = static_cast<std::size_t>(i);
  const bool last = index + 1 >= sections.size();
  ws.SymScopeStart = sections[index].firstSymbolRow;
  ws.SymScopeEnd = last ? 0 : sections[index + 1].firstSymbolRow;
  ws.LitScopeStart = sections[index].firstLiteralRow;
}

// The records that end a section: the pending text, its modification rows and its end record
// (the entry point for the first section, a bare E for the others).
void EndSection(Workspace& ws, Pass2State& st, bool always) {
  if (always || !st.TextCode.empty()) WriteTextRecord(ws, st.TextStart, st.TextCode);
  st.TextCode.clear();
  WriteModRecords(ws, ws.Layout.Current().firstModRow);
  if (ws.Layout.active == 0) {
    WriteEndRecord(ws, EntryPoint(ws, ws.Layout.entry, st.ProgName));
  } else {
    WriteSectionEndRecord(ws);
  }
}

// Pass 2 of ORG, USE, CSECT, EXTDEF and EXTREF: none has code; the first three end the pending
// text record, USE and CSECT change where the following lines belong.
void StructurePass2(Workspace& ws, Pass2State& st, const DirectiveRow& row) {
  if (row.kind == DirectiveKind::Csect) {
    EndSection(ws, st, false);
    ProgramLayout& layout = ws.Layout;
    if (static_cast<std::size_t>(layout.active) + 1 >= layout.sections.size()) return;
    ++layout.active;
    ControlSection& s = layout.Current();
    s.firstModRow = ws.ModCount;
    ScopeTo(ws, layout.active);
    st.block = 0;
    WriteHeaderRecord(ws, s.name, "0000", ToHexText(static_cast<std::int32_t>(s.Length()), 4));
    WriteLinkRecords(ws);
    return;
  }
  if (row.closesText) CloseText(ws, st);
  if (row.kind == DirectiveKind::Use) {
    const int block = ws.Layout.Current().FindBlock(CompactOperand(ws.CurOperand));
    if (block >= 0) st.block = block;
  }
}

// Writes the header record when the program's first statement is read: START names the program,
// a program without START starts at 0 with a blank name. True when the statement was START.
bool BeginProgram(Workspace& ws, Pass2State& st, std::string_view raw) {
  const bool start = ws.CurOpcode == "START";
  if (start) {
    st.ProgName = ws.CurLabel;
    ws.ListWindow.Append(st.scratch.assign("0000 \t").append(raw));
  }
  WriteHeaderRecord(ws, st.ProgName);
  WriteLinkRecords(ws);
  return start;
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

  Pass2State st;
  std::string& line = st.scratch;
  // The sections are walked again from the first, with the names of each in view in turn.
  st.blocks = ws.Layout.UsesBlocks();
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
  std::string entry = ws.StartAddr;
  ws.SrcLineNo = 0;
  try {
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
        CollectLiteral(ws, st, raw, index);
        ws.ListWindow.Append(line.assign(st.listed).append("\t").append(t));
      } else {
        SplitFields(ws, t, IsIndented(raw));
        if (!begun) {
          begun = true;
          if (BeginProgram(ws, st, raw)) {
            ++ws.InterLineNo;
            continue;  // the START statement: listed and turned into the header record
          }
        }
        const DirectiveRow* directive = FindStructureDirective(ws, ws.CurOpcode);
        if (directive) StructurePass2(ws, st, *directive);
        ws.LocCtr = Located(ws, st, ws.LocSpace.Line(index));
        const std::size_t operandLength = ws.CurOperand.size();
        const int tabs = operandLength == 0 ? 4 : operandLength < 8 ? 3 : 2;
        if (ws.CurOpcode == "END") {
          // With several sections the first one's E record has named it already.
          if (ws.Layout.active == 0) entry = EntryPoint(ws, CompactOperand(ws.CurOperand), st.ProgName);
          ws.ListWindow.Append(line.assign(st.listed).append("\t").append(raw));
          for (std::size_t i = index + 1; i < ws.InterWindow.Count(); ++i) {
            const std::string_view after = ws.InterWindow.Line(i);
            if (IsLiteralLine(TrimText(after))) {
              CollectLiteral(ws, st, after, i);
            } else {
              Located(ws, st, ws.LocSpace.Line(i));
            }
            ws.ListWindow.Append(line.assign(st.listed).append("\t").append(after));
          }
          break;
        }
        if (directive != nullptr || AssembleStatement(ws)) {
          line.assign(st.listed).append("\t").append(raw).append(static_cast<std::size_t>(tabs), '\t');
          ws.ListWindow.Append(line.append(ws.CurObjCode));
          if (ws.Monitoring) {
            line.assign("  ").append(ws.LocCtr).append("  ").append(ws.CurObjCode).append("\t").append(st.TextCode);
            ws.Memo2.Append(line);
          }
          CollectText(ws, st);
        } else {
          // The code after a dropped statement keeps its own address: the pending record ends here.
          CloseText(ws, st);
        }
        ws.CurObjCode.clear();
      }
      ++ws.InterLineNo;
    }
  } catch (ConversionError& e) {
    e.SetLine(ws.SrcLineNo + 1);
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
  WriteEndRecord(ws, entry);
}
