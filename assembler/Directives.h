#pragma once
#include <string_view>

struct Workspace;

// The directives that shape a program: ORG, USE, CSECT, EXTDEF and EXTREF. Each is one row here;
// pass 1 and pass 2 each handle a row in one place (Pass1Directives, Pass2's section walk).
// They are known only when the operation table lists them: a table without their rows reads the
// source as before, where such a line is an unknown operation.

enum class DirectiveKind { Org, Use, Csect, ExtDef, ExtRef };

struct DirectiveRow {
  std::string_view name;
  DirectiveKind kind;
  bool closesText;  ///< the next code does not follow on in memory: the pending text record ends
  bool needsOperand;
};

/// The row of a (canonical) operation, when it is one of these directives and OPtab lists it.
const DirectiveRow* FindStructureDirective(const Workspace& ws, std::string_view op);
