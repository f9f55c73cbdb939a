/*
 * Rebuilds a statement's texts from compact records and finds records by source line, interLine or
 * log line. A record holds spans and numbers: labels, operations and operands are cut from
 * EditWindow, a literal's operand comes from LTtab, object code from the shared codes string and
 * error texts from MessageWindow. The results are therefore right only while those texts still
 * match the pass that filled the records.
 */
#include "StatementRecord.h"

#include <algorithm>

#include "HexText.h"
#include "HugePages.h"
#include "Workspace.h"

namespace {

std::string_view Field(const Workspace& ws, const StatementRecord& r, FieldSpan f) {
  // A record counts lines from 1, EditWindow from 0. A line outside the text gives an empty view,
  // and so does a span that begins past the line's end, where substr could throw.
  if (f.length == 0 || r.line < 1 || static_cast<std::size_t>(r.line) > ws.EditWindow.Count()) return {};
  const std::string_view line = ws.EditWindow.Line(static_cast<std::size_t>(r.line - 1));
  return f.begin >= line.size() ? std::string_view() : line.substr(f.begin, f.length);
}

}  // namespace

std::string RecordLabel(const Workspace& ws, const StatementRecord& r) { return std::string(Field(ws, r, r.label)); }

std::string RecordOperation(const Workspace& ws, const StatementRecord& r) {
  std::string op(Field(ws, r, r.operation));
  if (r.operationInCapitals)
    for (char& c : op)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return op;
}

std::string RecordOperand(const Workspace& ws, const StatementRecord& r) {
  if (r.kind == StatementKind::Literal) return ws.LTtab.Cell(0, r.literalRow);
  return std::string(Field(ws, r, r.operand));
}

std::string RecordLocation(const StatementRecord& r) {
  // Zero digits marks a statement without a location, as distinct from location 0, which still
  // prints.
  return r.locationDigits == 0 ? std::string() : ToHexText(static_cast<std::int32_t>(r.location), r.locationDigits);
}

std::string RecordLocationAfter(const StatementRecord& r) {
  return r.afterDigits == 0 ? std::string() : ToHexText(static_cast<std::int32_t>(r.locationAfter), r.afterDigits);
}

void StatementRecords::Clear() {
  statements.clear();
  errors.clear();
  codes.clear();
  byInterLine_.clear();
  current = -1;
  pass2Written = false;
}

void StatementRecords::Reserve(std::size_t count) {
  if (!keepStatements || count <= statements.capacity()) return;
  statements.reserve(count);
  // Filled once front to back, like the text buffers: huge pages spare a page fault per 4 KB.
  AdviseHugePages(statements.data(), statements.capacity() * sizeof(StatementRecord));
}

const StatementRecord* StatementRecords::OfLine(std::int32_t line) const {
  // Pass 1 meets the lines in order, and a pool's lines take the line of the statement that placed
  // them, so the lines never go down.
  const auto it = std::lower_bound(statements.begin(), statements.end(), line,
                                   [](const StatementRecord& r, std::int32_t l) { return r.line < l; });
  // Several records may share a line, and lower_bound lands on the first of them. The pointer goes
  // into statements, so it lasts only until that vector reallocates or is cleared.
  return it != statements.end() && it->line == line ? &*it : nullptr;
}

std::int32_t StatementRecords::OfInterLine(std::int32_t interLine) const {
  if (interLine < 0 || static_cast<std::size_t>(interLine) >= byInterLine_.size()) return -1;
  return byInterLine_[static_cast<std::size_t>(interLine)];
}

void StatementRecords::IndexInterLines(std::size_t interLines) {
  byInterLine_.assign(interLines, -1);
  for (std::size_t i = 0; i < statements.size(); ++i) {
    const std::int32_t at = statements[i].interLine;
    // Records whose interLine is out of range are skipped; when two name the same one, the later
    // record wins.
    if (at >= 0 && static_cast<std::size_t>(at) < interLines)
      byInterLine_[static_cast<std::size_t>(at)] = static_cast<std::int32_t>(i);
  }
}

void StatementRecords::NoteError(std::int32_t line, std::size_t logLine, std::size_t textAt) {
  // current ties the error to the record being filled, or is -1 when there is none.
  errors.push_back({line, current, static_cast<std::int32_t>(logLine), static_cast<std::uint32_t>(textAt)});
}

const RecordedError* StatementRecords::ErrorAtLogLine(std::size_t logLine) const {
  // The log grows as the errors do, so their log lines go up.
  const auto it = std::lower_bound(errors.begin(), errors.end(), logLine, [](const RecordedError& e, std::size_t l) {
    return static_cast<std::size_t>(e.logLine) < l;
  });
  return it != errors.end() && static_cast<std::size_t>(it->logLine) == logLine ? &*it : nullptr;
}

std::string_view StatementRecords::ObjectCode(const StatementRecord& r) const {
  return r.codeLength == 0 ? std::string_view() : std::string_view(codes).substr(r.codeAt, r.codeLength);
}

void StatementRecords::SetObjectCode(StatementRecord& r, std::string_view code) {
  // The code is kept as offset and length because appending may move the shared string: with 6
  // characters already there, a code of 8 gets codeAt 6 and the string grows to 14.
  r.codeAt = static_cast<std::uint32_t>(codes.size());
  r.codeLength = static_cast<std::uint32_t>(code.size());
  codes.append(code);
}

std::string_view RecordedErrorText(const Workspace& ws, const RecordedError& e) {
  const std::string_view logged = e.logLine < 0 ? std::string_view() : ws.MessageWindow.FullLine(static_cast<std::size_t>(e.logLine));
  // A textAt equal to the size gives an empty text; beyond it substr would throw, hence the test.
  return e.textAt <= logged.size() ? logged.substr(e.textAt) : std::string_view();
}
