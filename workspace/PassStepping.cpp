/*
 * Counts the moments of a running pass or macro step and ends it with an exception at the chosen
 * one. BeginReading, Reached and ReachedLine set the moment, then go through Note, which shifts
 * the last counts into the Before fields, takes new ones from the workspace and decides whether to
 * throw.
 */
#include "PassStepping.h"

#include "Workspace.h"

namespace {

// The filled rows of a table that only grows (its titles in row 0).
std::int32_t RowsOf(const TextTable& table) { return table.RowCount() > 1 ? table.RowCount() - 1 : 0; }

}  // namespace

void PassStepping::BeginReading(const Workspace& ws) {
  ++reading;
  moment = 0;
  invoked = false;
  lines.assign(1, 0);
  Note(ws, false, {}, {});
}

void PassStepping::Reached(const Workspace& ws, std::string_view start, std::string_view code) {
  ++moment;
  const std::int32_t r = ws.Records.current;
  // Without a valid current record the previous line is repeated, so that lines keeps one entry
  // per moment.
  lines.push_back(r >= 0 && static_cast<std::size_t>(r) < ws.Records.statements.size()
                      ? ws.Records.statements[static_cast<std::size_t>(r)].line
                      : lines.back());
  Note(ws, true, start, code);
}

void PassStepping::ReachedLine(const Workspace& ws, std::int32_t line, bool invokedHere) {
  ++moment;
  lines.push_back(line);
  invoked = invokedHere;
  Note(ws, false, {}, {});
}

// The rows a statement (or a source line) added are those past the counts of the moment before it.
void PassStepping::Note(const Workspace& ws, bool statement, std::string_view start, std::string_view code) {
  symBefore = symNow_;
  litBefore = litNow_;
  expandedBefore = expandedNow_;
  namtabBefore = namtabNow_;
  deftabBefore = deftabNow_;
  symNow_ = ws.SymCount;
  litNow_ = ws.LitCount;
  expandedNow_ = static_cast<std::int32_t>(ws.Macro.Expanded.Count());
  namtabNow_ = RowsOf(ws.Macro.NAMTAB);
  deftabNow_ = RowsOf(ws.Macro.DEFTAB);
  // A reading's first moment has nothing before it: without this, the counts from the end of the
  // previous reading would stand as Before.
  if (moment == 0) {
    symBefore = symNow_;
    litBefore = litNow_;
    expandedBefore = expandedNow_;
    namtabBefore = namtabNow_;
    deftabBefore = deftabNow_;
  }
  // BeginReading makes reading at least 1, so stopReading 0 never matches.
  if (reading != stopReading || moment != stopMoment) return;
  record = statement ? ws.Records.current : -1;
  textStart.assign(start);
  textCode.assign(code);
  throw StepReached{};
}
