#pragma once
#include <string_view>

#include "DirectiveSteps.h"

struct Workspace;

// Every directive of the language is one row here: its name, what pass 1 does with it, what pass 2
// does with it, and how the reader and the text records treat it. Each pass reaches a directive
// only through its row, so a directive is handled in one place per pass (DirectiveSteps.h).

enum class DirectiveKind {
  Start,
  End,
  Byte,
  Word,
  Resb,
  Resw,
  Equ,
  Base,
  NoBase,
  Ltorg,
  Org,
  Use,
  Csect,
  ExtDef,
  ExtRef,
  // The macro processor's statements: pass 1 meets them only outside a definition.
  Macro,
  Mend,
  Set,
  If,
  Else,
  EndIf,
  While,
  EndW,
  // Known by name only when the table lists it, as other assemblers write it.
  Resf
};

struct DirectiveRow {
  std::string_view name;
  DirectiveKind kind;
  Pass1Step pass1;  ///< what pass 1 does with the statement
  Pass2Step pass2;  ///< what pass 2 does with it
  bool closesText;  ///< the next code does not follow on in memory: the pending text record ends
  /// Pass 1 refuses the statement without an operand before its step runs (EXTDEF and EXTREF
  /// check their list of names themselves).
  bool needsOperand;
  bool takesOperand;  ///< false: whatever follows the name is a comment
  /// It names what it defines: a first field in front of it is its label, also when that field
  /// spells an operation (COMP START 1000, FIX RESW 1).
  bool namesLabel;
  /// The reader takes the name for an operation even when the operation table does not list it.
  bool readerKnows;
  /// The passes treat it as a directive only when the operation table lists it; without the row
  /// the source reads as it did before the directive existed.
  bool needsTableRow;
};

/// The row of a (canonical) operation when it is a directive the passes handle as one: its name
/// matches and, where the row asks for it, the operation table lists it. Null otherwise.
const DirectiveRow* FindDirective(const Workspace& ws, std::string_view op);

/// The row named so, whatever the operation table holds; null for any other name.
const DirectiveRow* DirectiveNamed(std::string_view name);
