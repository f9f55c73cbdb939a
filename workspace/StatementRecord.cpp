#include "StatementRecord.h"

#include <algorithm>

void StatementRecords::Clear() {
  statements.clear();
  errors.clear();
  byInterLine_.clear();
  current = -1;
}

const StatementRecord* StatementRecords::OfLine(std::int32_t line) const {
  // Pass 1 meets the lines in order, and a pool's lines take the line of the statement that placed
  // them, so the lines never go down.
  const auto it = std::lower_bound(statements.begin(), statements.end(), line,
                                   [](const StatementRecord& r, std::int32_t l) { return r.line < l; });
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
    if (at >= 0 && static_cast<std::size_t>(at) < interLines)
      byInterLine_[static_cast<std::size_t>(at)] = static_cast<std::int32_t>(i);
  }
}

void StatementRecords::NoteError(std::int32_t line, std::string_view text) {
  errors.push_back({line, current, std::string(text)});
}
