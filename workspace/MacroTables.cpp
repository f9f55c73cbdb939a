/*
 * Returns the macro tables and the expanded source to their empty starting state, titles aside.
 */
#include "MacroTables.h"

#include "Texts.h"

void MacroTables::Reset() {
  NAMTAB.Clear();
  DEFTAB.Clear();
  ARGTAB.Clear();
  // The arguments are column, then row, so each title heads its own column.
  NAMTAB.SetCell(0, 0, Txt::MacroTitleName);
  NAMTAB.SetCell(1, 0, Txt::MacroTitleFirst);
  NAMTAB.SetCell(2, 0, Txt::MacroTitleLast);
  DEFTAB.SetCell(0, 0, Txt::MacroTitleDefinition);
  ARGTAB.SetCell(0, 0, Txt::MacroTitleIndex);
  ARGTAB.SetCell(1, 0, Txt::MacroTitleParameter);
  ARGTAB.SetCell(2, 0, Txt::MacroTitleArgument);
  Expanded.Clear();
  SourceLine.clear();
  Active = false;
}
