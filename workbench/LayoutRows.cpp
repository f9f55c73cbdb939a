#include "LayoutRows.h"

#include "Cp949.h"
#include "WindowTexts.h"
#include "Workspace.h"

namespace {

QString Hex(std::uint32_t value) { return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper(); }

QString Names(const std::vector<std::string>& names) {
  QStringList shown;
  for (const std::string& name : names) shown << FromCp949(name);
  return shown.join(QStringLiteral(", "));
}

// A program without ORG, USE or CSECT keeps the one default block, which pass 1 does not lay
// out: it starts where the program does and is as long as the program.
bool LaidOut(const Workspace& ws) { return ws.Layout.structured; }

std::uint32_t ProgramLength(const Workspace& ws) { return FromCp949(ws.ProgLength).toUInt(nullptr, 16); }

}  // namespace

std::vector<QStringList> BlockRows(const Workspace& ws) {
  std::vector<QStringList> rows;
  for (const ControlSection& s : ws.Layout.sections) {
    for (std::size_t n = 0; n < s.blocks.size(); ++n) {
      const ProgramBlock& b = s.blocks[n];
      const std::uint32_t address = LaidOut(ws) ? b.address : s.start;
      const std::uint32_t length = LaidOut(ws) ? b.Length() : ProgramLength(ws);
      rows.push_back({FromCp949(s.name), b.name.empty() ? FromCp949(Txt::DefaultBlockName) : FromCp949(b.name),
                      QString::number(n), Hex(address), Hex(length)});
    }
  }
  return rows;
}

std::vector<QStringList> SectionRows(const Workspace& ws) {
  std::vector<QStringList> rows;
  for (const ControlSection& s : ws.Layout.sections) {
    const std::uint32_t length = LaidOut(ws) ? s.Length() : ProgramLength(ws);
    rows.push_back({FromCp949(s.name), Hex(s.start), Hex(length), Names(s.defined), Names(s.referenced)});
  }
  return rows;
}
