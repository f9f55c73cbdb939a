#pragma once
#include <cstdint>
#include <vector>

#include "TextBuffer.h"
#include "TextTable.h"

/// What the macro processor leaves for pass 1 and for the reader: the textbook's three tables and
/// the expanded source, whose lines pass 1 reads in place of the editor's when a source defines
/// macros.
struct MacroTables {
  TextTable NAMTAB{3};  ///< 이름, DEFTAB 시작, DEFTAB 끝: one row per macro, in the order defined
  TextTable DEFTAB{1};  ///< the definitions as stored: prototype, body with ?1, ?2 …, MEND
  TextTable ARGTAB{3};  ///< 번호 (?1 …), 매개변수, 인자: the arguments of the last invocation
  TextBuffer Expanded;  ///< the expanded source
  /// For each line of Expanded, the index (from 0) of the source line it came from: a generated
  /// line names the invocation that made it, in the source as the user wrote it.
  std::vector<std::int32_t> SourceLine;
  /// Whether pass 1 reads Expanded (the source defines macros) rather than EditWindow.
  bool Active = false;

  /// Empties the three tables (writing their titles), Expanded and SourceLine; Active false.
  void Reset();
};
