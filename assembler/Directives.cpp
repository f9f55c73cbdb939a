#include "Directives.h"

#include <array>
#include <cstdint>

#include "Lookups.h"

namespace {

// Columns: the name; the kind; the pass-1 and pass-2 steps; whether it closes the text record;
// whether pass 1 refuses it without an operand; whether it takes one; whether a first field in
// front of it is its label; whether the reader knows it without the table; whether the passes
// need the table's row to treat it as a directive.
// clang-format off
constexpr std::array<DirectiveRow, 24> kRows = {{
    // name    kind                   pass 1       pass 2        closes needs  takes  names  reader table
    {"START",  DirectiveKind::Start,  Pass1Start,  Pass2Start,   false, true,  true,  true,  true,  false},
    {"END",    DirectiveKind::End,    Pass1End,    Pass2End,     false, false, true,  false, true,  false},
    {"BYTE",   DirectiveKind::Byte,   Pass1Byte,   Pass2Byte,    false, false, true,  true,  true,  false},
    {"WORD",   DirectiveKind::Word,   Pass1Word,   Pass2Word,    false, true,  true,  true,  true,  false},
    {"RESB",   DirectiveKind::Resb,   Pass1Resb,   Pass2Nothing, true,  true,  true,  true,  true,  false},
    {"RESW",   DirectiveKind::Resw,   Pass1Resw,   Pass2Nothing, true,  true,  true,  true,  true,  false},
    {"EQU",    DirectiveKind::Equ,    Pass1Equ,    Pass2Nothing, false, true,  true,  true,  true,  false},
    {"BASE",   DirectiveKind::Base,   Pass1Base,   Pass2Base,    false, true,  true,  false, true,  true},
    {"NOBASE", DirectiveKind::NoBase, Pass1Base,   Pass2NoBase,  false, false, false, false, true,  true},
    {"LTORG",  DirectiveKind::Ltorg,  Pass1Ltorg,  Pass2Nothing, false, false, false, false, true,  false},
    {"ORG",    DirectiveKind::Org,    Pass1Org,    Pass2Nothing, true,  false, true,  false, false, true},
    {"USE",    DirectiveKind::Use,    Pass1Use,    Pass2Use,     true,  false, true,  false, false, true},
    {"CSECT",  DirectiveKind::Csect,  Pass1Csect,  Pass2Csect,   true,  false, true,  true,  false, true},
    {"EXTDEF", DirectiveKind::ExtDef, Pass1ExtDef, Pass2Nothing, false, false, true,  false, false, true},
    {"EXTREF", DirectiveKind::ExtRef, Pass1ExtRef, Pass2Nothing, false, false, true,  false, false, true},
    {"MACRO",  DirectiveKind::Macro,  Pass1MacroStatement, Pass2Nothing, false, false, true, true,  false, true},
    {"MEND",   DirectiveKind::Mend,   Pass1MacroStatement, Pass2Nothing, false, false, true, false, false, true},
    {"SET",    DirectiveKind::Set,    Pass1MacroStatement, Pass2Nothing, false, false, true, true,  false, true},
    {"IF",     DirectiveKind::If,     Pass1MacroStatement, Pass2Nothing, false, false, true, false, false, true},
    {"ELSE",   DirectiveKind::Else,   Pass1MacroStatement, Pass2Nothing, false, false, true, false, false, true},
    {"ENDIF",  DirectiveKind::EndIf,  Pass1MacroStatement, Pass2Nothing, false, false, true, false, false, true},
    {"WHILE",  DirectiveKind::While,  Pass1MacroStatement, Pass2Nothing, false, false, true, false, false, true},
    {"ENDW",   DirectiveKind::EndW,   Pass1MacroStatement, Pass2Nothing, false, false, true, false, false, true},
    {"RESF",   DirectiveKind::Resf,   Pass1Resf,   Pass2Nothing, true,  true,  true,  true,  false, true},
}};
// clang-format on

// The rows by the first letter of their names (at most eight a letter, -1 after the last): every
// statement asks several times whether its operation is a directive.
constexpr auto kRowsByLetter = [] {
  std::array<std::array<std::int8_t, 8>, 26> table{};
  for (auto& rows : table) rows.fill(-1);
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    auto& rows = table[static_cast<std::size_t>(kRows[i].name[0] - 'A')];
    std::size_t k = 0;
    while (rows[k] >= 0) ++k;
    rows[k] = static_cast<std::int8_t>(i);
  }
  return table;
}();

}  // namespace

const DirectiveRow* DirectiveNamed(std::string_view name) {
  // Two to six capitals: anything else is no directive.
  if (name.size() < 2 || name.size() > 6) return nullptr;
  const auto letter = static_cast<std::size_t>(static_cast<unsigned char>(name[0]) - 'A');
  if (letter >= kRowsByLetter.size()) return nullptr;
  for (const std::int8_t row : kRowsByLetter[letter]) {
    if (row < 0) break;
    if (kRows[static_cast<std::size_t>(row)].name == name) return &kRows[static_cast<std::size_t>(row)];
  }
  return nullptr;
}

const DirectiveRow* FindDirective(const Workspace& ws, std::string_view op) {
  const DirectiveRow* row = DirectiveNamed(op);
  if (row == nullptr || (row->needsTableRow && FindOpcode(ws, op) == 0)) return nullptr;
  return row;
}
