// The macro processor as a step of its own, ahead of pass 1: what the window's "매크로" runs.
#include "HexText.h"
#include "MacroProcessor.h"
#include "Texts.h"
#include "Workspace.h"

void AssembleMacros(Workspace& ws) {
  ws.ErrorCount = 0;
  ws.MessageWindow.Clear();
  // The records' errors are the log's: an error line leads to its source line through them.
  ws.Records.Clear();
  ws.Pass1Ok = false;
  ExpandMacros(ws);
  ws.MessageWindow.Append(std::string(Txt::ErrorTotal) + ToDecText(ws.ErrorCount) + std::string(Txt::ErrorTotalSuffix));
}
