#include "PassStepping.h"

#include "Workspace.h"

void PassStepping::BeginReading(const Workspace& ws) {
  ++reading;
  moment = 0;
  lines.assign(1, 0);
  Note(ws, {}, {});
}

void PassStepping::Reached(const Workspace& ws, std::string_view start, std::string_view code) {
  ++moment;
  const std::int32_t r = ws.Records.current;
  lines.push_back(r >= 0 && static_cast<std::size_t>(r) < ws.Records.statements.size()
                      ? ws.Records.statements[static_cast<std::size_t>(r)].line
                      : lines.back());
  Note(ws, start, code);
}

// The rows a statement added are those past the counts of the moment before it.
void PassStepping::Note(const Workspace& ws, std::string_view start, std::string_view code) {
  symBefore = symNow_;
  litBefore = litNow_;
  symNow_ = ws.SymCount;
  litNow_ = ws.LitCount;
  if (moment == 0) {
    symBefore = symNow_;
    litBefore = litNow_;
  }
  if (reading != stopReading || moment != stopMoment) return;
  record = moment == 0 ? -1 : ws.Records.current;
  textStart.assign(start);
  textCode.assign(code);
  throw StepReached{};
}
