#include "Lookups.h"

#include <string>

#include "HexText.h"
#include "Texts.h"
#include "Workspace.h"

// The table index answers with the same row as a walk in row order comparing the names byte for byte.
int FindSymbol(const Workspace& ws, std::string_view name) {
  const int end = ws.SymScopeEnd > 0 ? ws.SymScopeEnd : ws.SymCount;
  if (ws.SymScopeStart <= kFirstLabelRow) return ws.SYMtab.FirstRowNamed(name, 1, end);
  // A later control section: the registers (and the spare row), then its own names.
  if (const int row = ws.SYMtab.FirstRowNamed(name, 1, kFirstLabelRow); row != 0) return row;
  return ws.SYMtab.FirstRowNamed(name, ws.SymScopeStart, end);
}

void AddSymbol(Workspace& ws, std::string_view name) {
  if (FindSymbol(ws, name) != 0) {
    std::string message(Txt::DuplicateLabel);
    message.append(name);
    ReportError(ws, message);
    return;
  }
  ws.SYMtab.SetCell(0, ws.SymCount, name);
  ws.SYMtab.SetCell(1, ws.SymCount, ws.LocCtr);
  ++ws.SymCount;
}

int FindOpcode(const Workspace& ws, std::string_view mnemonic) {
  // Row 0 is searched too, but a match there reads the same as no match.
  return ws.OPtab.FirstRowNamed(mnemonic, 0, ws.OpTabRows);
}

int FindLiteral(const Workspace& ws, std::string_view literal) {
  return ws.LTtab.FirstRowNamed(literal, ws.LitScopeStart, ws.LitCount);
}

void AddLiteral(Workspace& ws, std::string_view literal, std::string_view address, std::string_view value) {
  if (FindLiteral(ws, literal) != 0) return;
  ws.LTtab.SetCell(0, ws.LitCount, literal);
  ws.LTtab.SetCell(1, ws.LitCount, address);
  ws.LTtab.SetCell(2, ws.LitCount, value);
  ++ws.LitCount;
}

void AddModRecord(Workspace& ws, std::string_view start, std::string_view length, std::string_view third) {
  ws.MRtab.SetCell(0, ws.ModCount, start);
  ws.MRtab.SetCell(1, ws.ModCount, length);
  ws.MRtab.SetCell(2, ws.ModCount, third);
  ++ws.ModCount;
}

namespace {

// A message quotes the operand it is about; a line of megabytes would make a log line of
// megabytes. The cut falls where a code page 949 character ends.
constexpr std::size_t kMaxMessageBytes = 200;

std::string_view ShortMessage(std::string_view message, bool& cut) {
  cut = message.size() > kMaxMessageBytes;
  if (!cut) return message;
  std::size_t end = 0;
  while (true) {
    const std::size_t next = end + (static_cast<unsigned char>(message[end]) >= 0x81 ? 2 : 1);
    if (next > kMaxMessageBytes) break;
    end = next;
  }
  return message.substr(0, end);
}

}  // namespace

void ReportError(Workspace& ws, std::string_view message) {
  bool cut = false;
  std::string line(Txt::ErrorPrefix);
  line.append(ToDecText(ws.SrcLineNo + 1)).append(Txt::LineSuffix);
  const std::size_t prefix = line.size();
  line.append(ShortMessage(message, cut));
  if (cut) line.append("...");
  ws.Records.NoteError(ws.SrcLineNo + 1, std::string_view(line).substr(prefix));
  ws.MessageWindow.Append(line);
  ++ws.ErrorCount;
}
