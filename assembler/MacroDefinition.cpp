/*
 * Readies a macro definition for expansion by turning parameter names into numbers and block
 * statements into jumps. PositionalText rewrites each line while the definition is being read.
 * Once the closing MEND arrives, LinkMacroBody walks the collected rows in order with a stack of
 * open blocks, so each row needs its operation and source line set beforehand. An unpaired
 * statement does not end the walk; it is reported and clears `usable`.
 */
#include "MacroDefinition.h"

#include <algorithm>

#include "Lookups.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

// Linking runs when SrcLineNo already stands on the MEND line, so the row's own line is put in for
// the report and the old one restored.
void ReportAt(Workspace& ws, std::int32_t line, std::string_view message, std::string_view subject) {
  const std::int32_t saved = ws.SrcLineNo;
  ws.SrcLineNo = line;
  ReportError(ws, message, subject);
  ws.SrcLineNo = saved;
}

}  // namespace

std::string PositionalText(std::string_view line, const std::vector<MacroParameter>& parameters) {
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == '?') {
      out += "??";
      ++i;
      continue;
    }
    if (c == '&') {
      std::size_t end = i + 1;
      while (end < line.size() && IsMacroNameChar(line[end])) ++end;
      // The longest run of name characters is taken, so with a parameter &A the text &AB is not
      // read as &A followed by B. A name that matches no parameter, such as a SET symbol, is
      // copied unchanged.
      const std::string_view name = line.substr(i, end - i);
      const auto p =
          std::find_if(parameters.begin(), parameters.end(), [&](const MacroParameter& q) { return q.name == name; });
      if (end > i + 1 && p != parameters.end()) {
        out += '?';
        out += std::to_string(p - parameters.begin() + 1);
        i = end;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

void LinkMacroBody(Workspace& ws, MacroDefinition& macro) {
  std::vector<int> open;  // the IF and WHILE rows not yet closed, innermost last
  std::vector<int> elseOf(macro.body.size(), -1);
  int nesting = 0;
  for (int i = 0; i < static_cast<int>(macro.body.size()); ++i) {
    MacroBodyRow& row = macro.body[static_cast<std::size_t>(i)];
    if (row.op == MacroOp::Macro) ++nesting;
    // Set between the two counts, so that a nested MACRO and its matching MEND are both marked.
    row.nested = nesting > 0;
    if (row.op == MacroOp::Mend) --nesting;
    if (row.nested) continue;
    const auto unpaired = [&] {
      ReportAt(ws, row.sourceLine, Txt::UnbalancedMacroBlock, MacroOpName(row.op));
      macro.usable = false;
    };
    switch (row.op) {
      case MacroOp::If:
      case MacroOp::While: open.push_back(i); break;
      case MacroOp::Else:
        if (open.empty() || macro.body[static_cast<std::size_t>(open.back())].op != MacroOp::If ||
            elseOf[static_cast<std::size_t>(open.back())] >= 0) {
          unpaired();
        } else {
          elseOf[static_cast<std::size_t>(open.back())] = i;
          // With IF at row 0, ELSE at 2 and ENDIF at 4, IF jumps to 3 and ELSE to 5. A jump to the
          // ELSE row itself would skip the block it guards.
          macro.body[static_cast<std::size_t>(open.back())].jump = i + 1;
        }
        break;
      case MacroOp::EndIf:
      case MacroOp::EndW: {
        const MacroOp opener = row.op == MacroOp::EndIf ? MacroOp::If : MacroOp::While;
        if (open.empty() || macro.body[static_cast<std::size_t>(open.back())].op != opener) {
          unpaired();
          break;
        }
        const int start = open.back();
        open.pop_back();
        MacroBodyRow& head = macro.body[static_cast<std::size_t>(start)];
        if (opener == MacroOp::While) {
          head.jump = i + 1;
          row.jump = start;
        } else {
          const int otherwise = elseOf[static_cast<std::size_t>(start)];
          if (otherwise >= 0) {
            macro.body[static_cast<std::size_t>(otherwise)].jump = i + 1;
          } else {
            head.jump = i + 1;
          }
        }
        break;
      }
      case MacroOp::Set:
        if (std::find(macro.setSymbols.begin(), macro.setSymbols.end(), row.label) == macro.setSymbols.end())
          macro.setSymbols.push_back(row.label);
        break;
      default: break;
    }
  }
  // Openers still on the stack met no closer, and each is reported on its own line.
  for (const int i : open) {
    const MacroBodyRow& row = macro.body[static_cast<std::size_t>(i)];
    ReportAt(ws, row.sourceLine, Txt::UnbalancedMacroBlock, MacroOpName(row.op));
    macro.usable = false;
  }
}
