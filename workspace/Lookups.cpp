#include "Lookups.h"

#include <charconv>
#include <string>

#include "HexText.h"
#include "Texts.h"
#include "Workspace.h"

// The table index answers with the same row as a walk in row order comparing the names byte for
// byte, but for a label that takes a register's name (X WORD 7): that label is the symbol, and the
// register row answers only where no label has the name.
int FindSymbol(const Workspace& ws, std::string_view name) {
  const int end = ws.SymScopeEnd > 0 ? ws.SymScopeEnd : ws.SymCount;
  if (ws.SymScopeStart <= kFirstLabelRow) {
    const int row = ws.SYMtab.FirstRowNamed(name, 1, end);
    if (row == 0 || row >= kFirstLabelRow) return row;
    const int label = ws.SYMtab.FirstRowNamed(name, kFirstLabelRow, end);
    return label != 0 ? label : row;
  }
  // A later control section: its own names, then the registers (and the spare row).
  if (const int row = ws.SYMtab.FirstRowNamed(name, ws.SymScopeStart, end); row != 0) return row;
  return ws.SYMtab.FirstRowNamed(name, 1, kFirstLabelRow);
}

int FindRegister(const Workspace& ws, std::string_view name) {
  return name.empty() ? 0 : ws.SYMtab.FirstRowNamed(name, 1, kFirstLabelRow - 1);
}

void AddSymbol(Workspace& ws, std::string_view name) {
  if (const int row = FindSymbol(ws, name); row != 0 && FindRegister(ws, name) != row) {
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

int SourceLineNumber(const Workspace& ws) {
  const std::vector<std::int32_t>& map = ws.Macro.SourceLine;
  if (map.empty() || ws.SrcLineNo < 0) return ws.SrcLineNo + 1;
  const auto index = static_cast<std::size_t>(ws.SrcLineNo);
  if (index < map.size()) return map[index] + 1;
  // Past the expansion's last line (the end of a pass): as far past the source's last line.
  return static_cast<int>(ws.EditWindow.Count() + (index - map.size())) + 1;
}

bool IsGeneratedLine(const Workspace& ws, std::int32_t index) {
  const std::vector<std::int32_t>& map = ws.Macro.SourceLine;
  if (index <= 0 || static_cast<std::size_t>(index) >= map.size()) return false;
  return map[static_cast<std::size_t>(index)] == map[static_cast<std::size_t>(index) - 1];
}

void ReportError(Workspace& ws, std::string_view message, std::string_view subject) {
  // Ten million error lines are ten million of these: the line goes into the log piece by piece,
  // with no text built on the way, and the record keeps where its message begins.
  const std::int32_t line = SourceLineNumber(ws);
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, line);
  const std::string_view number(digits, ec == std::errc() ? static_cast<std::size_t>(end - digits) : 0);
  const std::size_t textAt = Txt::ErrorPrefix.size() + number.size() + Txt::LineSuffix.size();
  ws.Records.NoteError(line, ws.MessageWindow.Count(), textAt);
  if (message.size() + subject.size() <= kMaxMessageBytes) {
    ws.MessageWindow.AppendJoined({Txt::ErrorPrefix, number, Txt::LineSuffix, message, subject});
  } else {
    const std::string whole = std::string(message).append(subject);
    bool cut = false;
    ws.MessageWindow.AppendJoined(
        {Txt::ErrorPrefix, number, Txt::LineSuffix, ShortMessage(whole, cut), cut ? "..." : ""});
  }
  ++ws.ErrorCount;
}
