#include "Pass2State.h"

#include <vector>

#include "HexText.h"
#include "Lookups.h"
#include "Machine.h"
#include "ObjectRecords.h"
#include "StatementRecording.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

constexpr std::size_t kTextRecordDigits = 60;
constexpr std::string_view kLocationLiteral = "=*";

// The literal a pool line places: the field after the "*" that marks the line (see
// FlushLiteralPool), up to the next tab.
std::string_view LiteralName(std::string_view raw) {
  const std::size_t start = raw.find('\t');
  if (start == std::string_view::npos) return {};
  const std::size_t end = raw.find('\t', start + 1);
  return raw.substr(start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
}

}  // namespace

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

void CloseText(Workspace& ws, Pass2State& st) {
  if (st.TextCode.empty()) return;
  WriteTextRecord(ws, st.TextStart, st.TextCode);
  st.TextCode.clear();
}

namespace {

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

}  // namespace

void CollectText(Workspace& ws, Pass2State& st) {
  if (ws.CurObjCode.empty()) return;
  if (st.TextCode.empty()) st.TextStart = ws.LocCtr;
  if (st.TextCode.size() + ws.CurObjCode.size() > kTextRecordDigits) {
    CloseText(ws, st);
    st.TextStart = ws.LocCtr;
    if (ws.CurObjCode.size() > kTextRecordDigits) return SplitLongCode(ws, st);
  }
  st.TextCode += ws.CurObjCode;
}

void CollectLiteral(Workspace& ws, Pass2State& st, std::string_view raw, std::size_t index) {
  ws.LocCtr = Located(ws, st, ws.LocSpace.Line(index));
  // The value is the line's last field, read from the whole line: a long literal's line is longer
  // than the part of a line that Line gives back.
  const std::string_view whole = ws.InterWindow.FullLine(index);
  const std::size_t tab = whole.rfind('\t');
  ws.CurObjCode.assign(tab == std::string_view::npos ? std::string_view() : whole.substr(tab + 1));
  // "=*" holds the address of the statement that used it: like a WORD of a label, the whole word
  // moves with the program.
  const std::int32_t modBefore = ws.ModCount;
  if (LiteralName(raw) == kLocationLiteral) AddModRecord(ws, ws.LocCtr, "06", "");
  RecordLiteralCode(ws, index, modBefore);
  CollectText(ws, st);
  ws.CurObjCode.clear();
}

std::string EntryPoint(Workspace& ws, const std::string& operand, std::string_view progName) {
  if (operand.empty() || operand == progName) return ws.StartAddr;
  if (const int row = FindSymbol(ws, operand); row != 0) {
    // A name of something else than a place in memory (EQU -1) cannot be where the program begins.
    const std::string& address = ws.SYMtab.Cell(1, row);
    std::uint32_t value;
    if (ParseHex32(address, value) && value < Machine::kMemorySize) return address;
    ReportError(ws, Txt::MemoryOverflow, address);
    return ws.StartAddr;
  }
  std::string_view digits = operand;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
  std::uint32_t value;
  if (ParseHex32(digits, value) && value < Machine::kMemorySize) return ToHexText(static_cast<std::int32_t>(value), 4);
  ReportError(ws, operand + std::string(Txt::Undefined));
  return ws.StartAddr;
}

void WriteLinkRecords(Workspace& ws) {
  const ControlSection& s = ws.Layout.Current();
  std::vector<DefinedName> defined;
  for (const std::string& name : s.defined)
    if (const int row = FindSymbol(ws, name); row >= kFirstLabelRow) defined.push_back({name, ws.SYMtab.Cell(1, row)});
  WriteDefineRecords(ws, defined);
  WriteReferRecords(ws, s.referenced);
}

void ScopeTo(Workspace& ws, int i) {
  const std::vector<ControlSection>& sections = ws.Layout.sections;
  const auto index = static_cast<std::size_t>(i);
  const bool last = index + 1 >= sections.size();
  ws.SymScopeStart = sections[index].firstSymbolRow;
  ws.SymScopeEnd = last ? 0 : sections[index + 1].firstSymbolRow;
  ws.LitScopeStart = sections[index].firstLiteralRow;
}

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
