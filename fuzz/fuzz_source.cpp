// Any source through the workbench's start-up, pass 1 and pass 2, with the sample operation table.
// The conversion error is the one exception a pass may end with; anything else, a crash, a hang or
// a sanitizer report is a fault. So is a spoiled operand that the operand scan and a second walk of
// the grammar judge differently, and an operation's form that the splitter and a second reading of
// the field give differently.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Assembler.h"
#include "ConversionError.h"
#include "Fields.h"
#include "FuzzWorkspace.h"
#include "HexText.h"
#include "OperandLexer.h"

namespace {

// Pass 1 refuses a spoiled operand by what the scan of the operand found on its way
// (OperandSpan::spoiled); a second walk of the operand alone must say the same. Checked for the
// text after each of the first fields of every line.
void CheckSpoiledAnswers(std::string_view source) {
  while (!source.empty()) {
    const std::size_t end = source.find('\n');
    std::string_view rest = TrimText(source.substr(0, end));
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    for (int field = 0; field < 4 && !rest.empty(); ++field) {
      const OperandSpan span = ScanOperand(rest, OperandShape::Grammar);
      if (span.spoiled != IsSpoiledOperand(span.operand)) std::abort();
      rest = TrimText(rest.substr(static_cast<std::size_t>(FieldEnd(rest)) - 1));
    }
  }
}

// Pass 1 takes an operation's form from the rows the splitter found (FieldsFound::form); reading
// the canonical field again must give the same.
void CheckForms(Workspace& ws) {
  for (std::size_t i = 0; i < ws.EditWindow.Count(); ++i) {
    const std::string_view raw = ws.EditWindow.Line(i);
    const std::string_view t = TrimText(raw);
    if (t.empty() || t[0] == '.') continue;
    FieldsFound found;
    SplitFields(ws, t, IsIndented(raw), found);
    const OperationForm form = ReadOperationForm(ws, ws.CurOpcode);
    if (form.row != found.form.row || form.extended != found.form.extended) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckSpoiledAnswers(std::string_view(reinterpret_cast<const char*>(data), size));
  SilentPlatform platform;
  Workspace ws(platform);
  StartWithSource(ws, std::string_view(reinterpret_cast<const char*>(data), size));
  CheckForms(ws);
  try {
    AssemblePass1(ws);
  } catch (const ConversionError&) {
    return 0;
  }
  // Pass 2 reads the two intermediate texts by the same index: without an error they are in step.
  if (ws.Pass1Ok && ws.InterWindow.Count() != ws.LocSpace.Count()) std::abort();
  try {
    AssemblePass2(ws);
  } catch (const ConversionError&) {
  }
  return 0;
}
