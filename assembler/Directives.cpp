#include "Directives.h"

#include <array>

#include "Lookups.h"

namespace {

constexpr std::array<DirectiveRow, 5> kRows = {{
    {"ORG", DirectiveKind::Org, true, false},
    {"USE", DirectiveKind::Use, true, false},
    {"CSECT", DirectiveKind::Csect, true, false},
    {"EXTDEF", DirectiveKind::ExtDef, false, true},
    {"EXTREF", DirectiveKind::ExtRef, false, true},
}};

}  // namespace

const DirectiveRow* FindStructureDirective(const Workspace& ws, std::string_view op) {
  // Three to six capitals: anything else is no directive, and the table is not asked.
  if (op.size() < 3 || op.size() > 6 || op[0] < 'C' || op[0] > 'U') return nullptr;
  for (const DirectiveRow& row : kRows)
    if (row.name == op) return FindOpcode(ws, op) != 0 ? &row : nullptr;
  return nullptr;
}
