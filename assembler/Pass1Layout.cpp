#include "Pass1Layout.h"

#include <string>

#include "ConversionError.h"
#include "ExpressionNames.h"
#include "HexText.h"
#include "Lookups.h"
#include "Machine.h"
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

std::string Address(std::uint32_t v) { return ToHexText(static_cast<std::int32_t>(v), 4); }

}  // namespace

bool CheckOfferedValue(Workspace& ws, const std::string& name) {
  const int row = FindSymbol(ws, name);
  std::uint32_t value;
  if (row < kFirstLabelRow || !ParseHex32(ws.SYMtab.Cell(1, row), value) || value < Machine::kMemorySize) return true;
  ReportError(ws, "EXTDEF" + std::string(Txt::SizeOutOfRange) + name);
  return false;
}

void CheckDefinedNames(Workspace& ws) {
  // A value past the memory is refused where the name gets it (CheckOfferedValue, after the label and after
  // EXTDEF), so that the error names that line; here only a name never defined is left. A
  // register's row is no definition: only a label or EQU gives a name a value to offer.
  for (const std::string& name : ws.Layout.Current().defined)
    if (FindSymbol(ws, name) < kFirstLabelRow) ReportError(ws, name + std::string(Txt::Undefined));
}

void PlaceLiteralPool(Workspace& ws) {
  const int first = ws.LitPoolStart;
  FlushLiteralPool(ws);
  const int block = ws.Layout.Current().current;
  if (block == 0) return;
  for (int row = first; row < ws.LitPoolStart; ++row) ws.LTtab.SetCell(kFlagColumn, row, BlockFlag(block));
}

void MarkLabelBlock(Workspace& ws, int row) {
  const int block = ws.Layout.Current().current;
  if (block > 0) ws.SYMtab.SetCell(kFlagColumn, row, BlockFlag(block));
}

void FinishLayout(Workspace& ws) {
  ProgramLayout& layout = ws.Layout;
  CheckDefinedNames(ws);
  if (!layout.structured) return;
  layout.Current().AssignBlockAddresses(Hex(ws.LocCtr));
  for (std::size_t i = 0; i < layout.sections.size(); ++i) {
    const ControlSection& s = layout.sections[i];
    if (!s.UsesBlocks()) continue;
    const bool last = i + 1 == layout.sections.size();
    const int symbolsEnd = last ? ws.SymCount : layout.sections[i + 1].firstSymbolRow;
    const int literalsEnd = last ? ws.LitCount : layout.sections[i + 1].firstLiteralRow;
    auto relocate = [&s](TextTable& table, int from, int to) {
      for (int row = from; row < to; ++row) {
        const int block = RowBlock(table.Cell(kFlagColumn, row));
        if (block <= 0 || static_cast<std::size_t>(block) >= s.blocks.size()) continue;
        table.SetCell(1, row, Address(s.blocks[static_cast<std::size_t>(block)].Locate(Hex(table.Cell(1, row)))));
      }
    };
    relocate(ws.SYMtab, s.firstSymbolRow, symbolsEnd);
    relocate(ws.LTtab, s.firstLiteralRow, literalsEnd);
  }
  ws.ProgLength = Address(layout.sections[0].Length());
  // Pass 2 walks the sections again from the first; until then every name is in view.
  layout.active = 0;
  ws.SymScopeStart = kFirstLabelRow;
  ws.SymScopeEnd = 0;
  ws.LitScopeStart = 1;
}
