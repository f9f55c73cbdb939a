/*
 * Reports a macro statement that reaches pass 1 outside any definition, then goes on to the next
 * line.
 */
#include <string>

#include "DirectiveSteps.h"
#include "Lookups.h"
#include "Texts.h"
#include "Workspace.h"

Pass1Outcome Pass1MacroStatement(Workspace& ws, Pass1Statement&) {
  if (ws.CurOpcode == "MEND") {
    ReportError(ws, Txt::MendWithoutMacro);
  } else {
    ReportError(ws, Txt::OutsideMacro, ws.CurOpcode);
  }
  return Pass1Outcome::NextLine;
}
